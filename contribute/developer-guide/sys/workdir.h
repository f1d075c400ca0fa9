#ifndef QUELM_SYS_WORKDIR_H_
#define QUELM_SYS_WORKDIR_H_

#include <string>

#include "errors/error.h"

namespace sys {

// The absolute path of the working directory. PWD is taken when it is
// absolute and names the same file as "." (device and inode), so a directory
// reached through a symbolic link keeps the link's path; otherwise the
// system's answer. Fails with "stat .: REASON" when "." cannot be queried and
// "getwd: REASON" when the system cannot name it (it was removed).
errors::Error WorkingDirectory(std::string* dir);

}  // namespace sys

#endif  // QUELM_SYS_WORKDIR_H_
