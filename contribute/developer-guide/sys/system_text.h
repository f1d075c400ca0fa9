#ifndef QUELM_SYS_SYSTEM_TEXT_H_
#define QUELM_SYS_SYSTEM_TEXT_H_

// The words of the system's numbers as Go prints them on the system the tool
// is built for, from Go's own tables: the same on every C library and in
// every locale.

#include <string>

namespace sys {

// The text of errno value `err`: "no such file or directory", "file name too
// long"; "errno 1234" for a value without one.
std::string ErrnoText(int err);

// The name of signal `signal`, as the process's outcome shows it: "killed",
// "terminated", "aborted", ...; "signal 34" for one without a name.
std::string SignalName(int signal);

}  // namespace sys

#endif  // QUELM_SYS_SYSTEM_TEXT_H_
