// Linux: mount namespaces and an enforced address-space limit.
#include <sched.h>
#include <sys/mount.h>

#include "platform/platform.h"

namespace e2e::platform {

bool BindReadOnlyInPrivateMountNamespace(const std::vector<std::string>& paths) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Nothing of this namespace may reach the parent's mounts.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  for (const std::string& path : paths) {
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      return false;
    }
  }
  return true;
}

std::string WhyNoPrivateMountNamespaces() { return ""; }

std::string WhyAddressSpaceLimitIsNotEnforced() { return ""; }

}  // namespace e2e::platform
