#ifndef QUELM_SYS_PATH_H_
#define QUELM_SYS_PATH_H_

// Slash-separated path texts and the two directory operations the generator
// needs. The text functions never look at the file system.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace sys {

// The shortest path naming the same file by text alone: runs of slashes
// become one, "." elements go, each ".." goes with the element before it,
// ".." directly below the root goes, no trailing slash stays ("/" stays "/").
// An empty result is ".".  CleanPath("/a//b/./c/..") == "/a/b".
std::string CleanPath(std::string_view path);

// Everything up to the last "/", cleaned: DirPath("/a/b/") == "/a/b",
// DirPath("/a/b") == "/a", DirPath("/") == "/", DirPath("x") == ".".
std::string DirPath(std::string_view path);

// The errno value of asking for the status of `path`, following symbolic
// links: 0 when the query succeeds, ENOENT when nothing is there. A path
// holding a NUL byte gives EINVAL.
int StatErrno(std::string_view path);

// True when `path` names a directory, following symbolic links.
bool IsDirectory(std::string_view path);

// The permission bits (rwx for user, group and others) of the file at
// `path`, following symbolic links, or `otherwise` when it cannot be queried.
mode_t PermissionBitsOf(std::string_view path, mode_t otherwise);

// True when `a` and `b` name one existing file (same device and inode),
// following symbolic links.
bool SameFile(std::string_view a, std::string_view b);

// Makes the one directory `path` with mode 0755 (less the umask) and gives
// the errno value of the attempt: 0 when it is made, EEXIST when anything,
// even a dangling symbolic link, is already there. A path holding a NUL byte
// gives EINVAL.
int MakeDirectoryErrno(std::string_view path);

}  // namespace sys

#endif  // QUELM_SYS_PATH_H_
