/*
 * Normalises path text in one pass over the input, and asks the system about files through stat
 * and mkdir. The system calls get the path as given, not cleaned. Each is preceded by a NUL check
 * and gets a string copy, since a view need not end in the NUL that a C interface reads up to.
 */
#include "sys/path.h"

#include <sys/stat.h>

#include <cerrno>

#include "sys/file.h"

namespace sys {
namespace {

bool ElementEndsAt(std::string_view path, std::size_t i) { return i == path.size() || path[i] == '/'; }

}  // namespace

std::string CleanPath(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = path[0] == '/';
  std::string out;
  out.reserve(path.size());
  std::size_t read = 0;
  std::size_t floor = 0;  // out[0, floor) is never undone by ".."
  if (rooted) {
    out.push_back('/');
    read = floor = 1;
  }
  while (read < path.size()) {
    // When this fails on a ".", read + 1 is still inside the path, so the next test may look at
    // path[read + 1].
    if (path[read] == '/' || (path[read] == '.' && ElementEndsAt(path, read + 1))) {
      ++read;  // a separator, or a "." element: nothing of it is kept
    } else if (path[read] == '.' && path[read + 1] == '.' && ElementEndsAt(path, read + 2)) {
      read += 2;
      if (out.size() > floor) {
        // Cuts the last element with its slash: "/a/b" has end go from 3 to 2 and leaves "/a". For
        // "/a" end starts at the floor, 1, and "/" stays.
        std::size_t end = out.size() - 1;
        while (end > floor && out[end] != '/') --end;
        out.resize(end);
      } else if (!rooted) {
        if (!out.empty()) out.push_back('/');
        out.append("..");
        // A kept ".." must survive the next one: "../.." moves the floor to 2, then to 5.
        floor = out.size();
      }
    } else {
      if (out.size() != (rooted ? 1u : 0u)) out.push_back('/');
      while (read < path.size() && path[read] != '/') out.push_back(path[read++]);
    }
  }
  if (out.empty()) return ".";
  return out;
}

std::string DirPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // The slash is kept so that "/a" gives "/" and not an empty text, which would clean to ".".
  return CleanPath(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
}

int StatErrno(std::string_view path) {
  if (HoldsNul(path)) return EINVAL;
  struct stat st;
  return ::stat(std::string(path).c_str(), &st) == 0 ? 0 : errno;
}

bool IsDirectory(std::string_view path) {
  struct stat st;
  return !HoldsNul(path) && ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

mode_t PermissionBitsOf(std::string_view path, mode_t otherwise) {
  struct stat st;
  if (HoldsNul(path) || ::stat(std::string(path).c_str(), &st) != 0) return otherwise;
  return st.st_mode & 0777;
}

bool SameFile(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  if (HoldsNul(a) || HoldsNul(b)) return false;
  if (::stat(std::string(a).c_str(), &sa) != 0 || ::stat(std::string(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int MakeDirectoryErrno(std::string_view path) {
  if (HoldsNul(path)) return EINVAL;
  return ::mkdir(std::string(path).c_str(), 0755) == 0 ? 0 : errno;
}

}  // namespace sys
