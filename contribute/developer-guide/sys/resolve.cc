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

std::string Below(const std::string& folder, std::string_view element) {
  std::string path = folder;
  if (path.size() > 1) path.push_back('/');
  path.append(element);
  return path;
}

// The elements still to walk, last element first, so that the next one is
// at the back and a link's target can be pushed in its place.
class PendingElements {
 public:
  explicit PendingElements(std::string_view path) { PushPath(path); }
  // The elements of `written` from `first` on.
  PendingElements(const std::vector<std::string>& written, std::size_t first)
      : elements_(written.rbegin(), written.rend() - static_cast<std::ptrdiff_t>(first)) {}

  // The elements in path order.
  std::vector<std::string> InPathOrder() const { return {elements_.rbegin(), elements_.rend()}; }
  std::size_t size() const { return elements_.size(); }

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
    while (!empty()) base = Below(base, Pop());
    return base;
  }

 private:
  std::vector<std::string> elements_;
};

void DropLastElement(std::string* path) {
  const std::size_t slash = path->rfind('/');
  path->resize(slash == 0 ? 1 : slash);
}

std::string StartingFolder(std::string_view path) {
  if (!path.empty() && path[0] == '/') return "/";
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

}  // namespace

int ReadLinkErrno(const std::string& path, std::string* target) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
  if (n < 0) return errno;
  if (static_cast<std::size_t>(n) >= sizeof buffer) return ENAMETOOLONG;
  target->assign(buffer, static_cast<std::size_t>(n));
  return 0;
}

ResolvedPath ResolvePath(std::string_view path) { return PathResolver().Resolve(path); }

const PathResolver::Folder* PathResolver::Known(std::string_view text) const {
  for (const Folder& folder : folders_) {
    if (folder.text == text) return &folder;
  }
  return nullptr;
}

ResolvedPath PathResolver::Resolve(std::string_view path) {
  ResolvedPath result;
  if (HoldsNul(path)) {
    result.path = std::string(path);
    return result;
  }
  // The path's elements as written, and the text of the first k of them.
  const std::vector<std::string> written = PendingElements(path).InPathOrder();
  const auto textOf = [&](std::size_t k) {
    std::string text = !path.empty() && path[0] == '/' ? "/" : "";
    for (std::size_t i = 0; i < k; ++i) text.append(written[i]).append("/");
    return text;
  };
  // Start from the longest prefix whose folder is known.
  std::size_t start = written.size();
  const Folder* known = nullptr;
  while (start > 0 && (known = Known(textOf(start))) == nullptr) --start;
  std::string resolved = known != nullptr ? known->path : StartingFolder(path);
  PendingElements pending(written, start);
  // From an element that is not there on, the rest is text.
  const auto stopAt = [&](std::string base) {
    result.path = pending.AppendTo(std::move(base));
    return result;
  };
  struct stat st;
  if (known != nullptr) {
    st.st_mode = known->mode;
  } else if (::lstat(resolved.c_str(), &st) != 0) {
    return stopAt(std::move(resolved));
  }
  std::size_t writtenLeft = pending.size();  // the bottom of `pending` is the path's own
  // Between two of the path's own elements, the folder reached is the one
  // its text so far leads to.
  const auto remember = [&] {
    if (pending.size() != writtenLeft || !S_ISDIR(st.st_mode)) return;
    std::string text = textOf(written.size() - writtenLeft);
    if (Known(text) == nullptr) folders_.push_back({std::move(text), resolved, st.st_mode});
  };
  int links = 0;
  while (!pending.empty()) {
    remember();
    if (pending.size() == writtenLeft) --writtenLeft;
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
      if (++links > kMaxSymbolicLinks || ReadLinkErrno(next, &target) != 0) return stopAt(std::move(next));
      if (!target.empty() && target[0] == '/') resolved = "/";
      pending.PushPath(target);
      // The link may stand for the folder it is in ("." or "/" alone).
      if (::lstat(resolved.c_str(), &st) != 0) return stopAt(std::move(resolved));
      continue;
    }
    resolved = std::move(next);
    if (!S_ISDIR(st.st_mode) && !pending.empty()) return stopAt(std::move(resolved));
  }
  remember();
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
