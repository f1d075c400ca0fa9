#include "sys/resolve.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "sys/file.h"

namespace sys {
namespace {

constexpr int kMaxLinks = 40;

// The elements still to walk, last element first, so that the next one is
// at the back and a link's target can be pushed in its place.
class PendingElements {
 public:
  explicit PendingElements(std::string_view path) { PushPath(path); }

  void PushPath(std::string_view path) {
    std::size_t end = path.size();
    while (end > 0) {
      const std::size_t slash = path.rfind('/', end - 1);
      const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
      if (end > start) elements_.emplace_back(path.substr(start, end - start));
      if (slash == std::string_view::npos) break;
      end = slash;
    }
  }
  bool empty() const { return elements_.empty(); }
  std::string Pop() {
    std::string element = std::move(elements_.back());
    elements_.pop_back();
    return element;
  }
  // The rest, joined below `base`, as text.
  std::string AppendTo(std::string base) {
    while (!empty()) {
      if (base.size() > 1) base.push_back('/');
      base.append(Pop());
    }
    return base;
  }

 private:
  std::vector<std::string> elements_;
};

void DropLastElement(std::string* path) {
  const std::size_t slash = path->rfind('/');
  path->resize(slash == 0 ? 1 : slash);
}

std::string Below(const std::string& folder, std::string_view element) {
  std::string path = folder;
  if (path.size() > 1) path.push_back('/');
  path.append(element);
  return path;
}

bool ReadLink(const std::string& path, std::string* target) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) return false;
  target->assign(buffer, static_cast<std::size_t>(n));
  return true;
}

std::string StartingFolder(std::string_view path) {
  if (!path.empty() && path[0] == '/') return "/";
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

}  // namespace

ResolvedPath ResolvePath(std::string_view path) {
  ResolvedPath result;
  if (HoldsNul(path)) {
    result.path = std::string(path);
    return result;
  }
  std::string resolved = StartingFolder(path);
  PendingElements pending(path);
  // From an element that is not there on, the rest is text.
  const auto stopAt = [&](std::string base) {
    result.path = pending.AppendTo(std::move(base));
    return result;
  };
  struct stat st;
  if (::lstat(resolved.c_str(), &st) != 0) return stopAt(std::move(resolved));
  int links = 0;
  while (!pending.empty()) {
    const std::string element = pending.Pop();
    if (element == ".") continue;
    std::string next = resolved;
    if (element == "..") {
      DropLastElement(&next);
    } else {
      next = Below(resolved, element);
    }
    if (::lstat(next.c_str(), &st) != 0) return stopAt(std::move(next));
    if (S_ISLNK(st.st_mode)) {
      std::string target;
      if (++links > kMaxLinks || !ReadLink(next, &target)) return stopAt(std::move(next));
      if (!target.empty() && target[0] == '/') resolved = "/";
      pending.PushPath(target);
      // The link may stand for the folder it is in ("." or "/" alone).
      if (::lstat(resolved.c_str(), &st) != 0) return stopAt(std::move(resolved));
      continue;
    }
    resolved = std::move(next);
    if (!S_ISDIR(st.st_mode) && !pending.empty()) return stopAt(std::move(resolved));
  }
  result.path = std::move(resolved);
  result.exists = true;
  result.mode = st.st_mode;
  return result;
}

bool IsWithin(std::string_view path, std::string_view folder) {
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string_view DescribeFileType(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a regular file";
}

errors::Error RefuseNonRegularFile(std::string_view path, mode_t mode) {
  std::string message = "refusing to write ";
  message.append(path).append(": it is ").append(DescribeFileType(mode)).append(", not a regular file");
  return errors::Error::New(std::move(message));
}

}  // namespace sys
