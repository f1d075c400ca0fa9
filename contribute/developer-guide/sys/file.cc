#include "sys/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace sys {
namespace {

int OpenRetrying(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string ErrnoText(int err) {
  std::string text = ::strerror(err);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

errors::Error PathError(std::string_view op, std::string_view path, int err) {
  std::string message;
  message.reserve(op.size() + path.size() + 40);
  message.append(op).append(" ").append(path).append(": ").append(ErrnoText(err));
  return errors::Error::New(std::move(message));
}

errors::Error ReadFile(std::string_view path, std::string* contents) {
  contents->clear();
  if (HoldsNul(path)) return PathError("open", path, EINVAL);
  const int fd = OpenRetrying(std::string(path), O_RDONLY, 0);
  if (fd < 0) return PathError("open", path, errno);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    contents->reserve(static_cast<std::size_t>(st.st_size) + 1);
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      contents->append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int err = errno;
      ::close(fd);
      contents->clear();
      return PathError("read", path, err);
    }
  }
  ::close(fd);
  return {};
}

errors::Error WriteFile(std::string_view path, std::string_view contents) {
  if (HoldsNul(path)) return PathError("open", path, EINVAL);
  const int fd = OpenRetrying(std::string(path), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return PathError("open", path, errno);
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return PathError("write", path, err);
    }
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::close(fd) != 0 && errno != EINTR) return PathError("close", path, errno);
  return {};
}

}  // namespace sys
