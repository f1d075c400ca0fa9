// Every system but Linux (macOS among them): no mount namespaces, and an
// address-space limit that the kernel accepts but does not enforce.
#include "platform/platform.h"

namespace e2e::platform {

bool BindReadOnlyInPrivateMountNamespace(const std::vector<std::string>&) { return false; }

std::string WhyNoPrivateMountNamespaces() { return "needs a private mount namespace, which only Linux has"; }

std::string WhyAddressSpaceLimitIsNotEnforced() {
  return "the limit is set with RLIMIT_AS, which only Linux enforces";
}

}  // namespace e2e::platform
