#ifndef QUELM_SYS_RESOLVE_H_
#define QUELM_SYS_RESOLVE_H_

// Where a path leads on the file system, for checks that must see through
// symbolic links before anything is written: whether a destination is a
// regular file, and whether it stays below a given folder.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"

namespace sys {

struct ResolvedPath {
  // The path with every symbolic link on it followed, as far as the links
  // and the elements they name exist; from the first element that does not
  // exist (or cannot be looked at) on, the rest is appended as text. "."
  // and ".." are taken where they stand, after the links before them, as
  // the system takes them. Absolute, without "." or ".." elements.
  std::string path;
  // Whether the whole path exists; `mode` is then its type and mode bits.
  bool exists = false;
  mode_t mode = 0;
};

// The most symbolic links one path may pass through, as the system allows.
inline constexpr int kMaxSymbolicLinks = 40;

// The text of the symbolic link at `path` into *target: 0, or the errno
// value of the failure (ENAMETOOLONG past PATH_MAX).
int ReadLinkErrno(const std::string& path, std::string* target);

// Resolves `path`; a relative one starts at the working directory. More
// than kMaxSymbolicLinks links on the way stop the walk there as a missing
// element would. A path holding a NUL byte resolves to its text.
ResolvedPath ResolvePath(std::string_view path);

// Resolves many paths that share folders, as ResolvePath does, looking at
// each folder once: the folders met on the way are remembered by the text
// that led to them. For one moment of the file system (a check before
// anything is made), not for a tree that changes meanwhile.
class PathResolver {
 public:
  ResolvedPath Resolve(std::string_view path);

 private:
  struct Folder {
    std::string text;  // a prefix of a path resolved before, whole elements as written
    std::string path;  // the existing folder it leads to
    mode_t mode;
  };
  const Folder* Known(std::string_view text) const;
  std::vector<Folder> folders_;
};

// True when `path` is `folder` or lies below it, by text alone: both are
// paths as ResolvePath gives them.
bool IsWithin(std::string_view path, std::string_view folder);

// What a file of type `mode` is, for messages: "a directory", "a named
// pipe", "a socket", "a device", or "a regular file".
std::string_view DescribeFileType(mode_t mode);

// "refusing to write PATH: it is a directory, not a regular file" (or a
// named pipe, a socket, a device) for a destination of type `mode`.
errors::Error RefuseNonRegularFile(std::string_view path, mode_t mode);

}  // namespace sys

#endif  // QUELM_SYS_RESOLVE_H_
