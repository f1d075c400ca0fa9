#ifndef QUELM_TESTS_PLATFORM_PLATFORM_H_
#define QUELM_TESTS_PLATFORM_PLATFORM_H_

// What the end-to-end tests need of the system beyond POSIX, and which
// systems have it: the tests' own platform seam, as sys/ is the tool's.
// CMake builds platform_linux.cc on Linux and platform_other.cc elsewhere;
// the tests compile unchanged on every system and skip, with the reason
// given here, what theirs cannot do.

#include <string>
#include <vector>

namespace e2e::platform {

// In a child about to run the tool: a mount namespace of its own, with each
// of `paths` bound read-only onto itself, so that the tool meets a read-only
// file system that the rest of the machine does not see. Only system calls,
// so that it may run between fork and exec. False when the system refuses
// (no privilege to unshare) or has no mount namespaces.
bool BindReadOnlyInPrivateMountNamespace(const std::vector<std::string>& paths);

// Empty when this system has private mount namespaces; otherwise why not,
// for a test to skip with. Whether this machine lets the tests make one is
// a separate question, which only trying answers.
std::string WhyNoPrivateMountNamespaces();

// Empty when this system's kernel refuses an allocation past the
// address-space limit (RLIMIT_AS), so that a test can run the tool with too
// little memory; otherwise why not.
std::string WhyAddressSpaceLimitIsNotEnforced();

}  // namespace e2e::platform

#endif  // QUELM_TESTS_PLATFORM_PLATFORM_H_
