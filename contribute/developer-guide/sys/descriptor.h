#ifndef QUELM_SYS_DESCRIPTOR_H_
#define QUELM_SYS_DESCRIPTOR_H_

// File-descriptor calls that see an interrupted call through, shared by the
// file operations of this folder.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace sys {

// open(2) with close-on-exec, repeated while interrupted: the descriptor,
// or -1 with errno set.
int OpenRetrying(const std::string& path, int flags, mode_t mode);

// Writes all of `bytes` to `fd`: 0, or the errno value of the failing write.
int WriteAllErrno(int fd, std::string_view bytes);

}  // namespace sys

#endif  // QUELM_SYS_DESCRIPTOR_H_
