/*
 * Reads whole files and directory listings into memory, and supplies the open and write loops that
 * repeat interrupted calls. Failures come back as errors worded by PathError or TooLarge, and the
 * two readers leave their output empty when they fail. A path holding a NUL byte is refused before
 * any system call, because the C string would end there and name another file.
 */
#include "sys/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "sys/descriptor.h"
#include "sys/system_text.h"

namespace sys {
namespace {

errors::Error TooLarge(std::string_view path) {
  static_assert(kReadLimit == std::size_t{64} << 20, "the message names the limit");
  return errors::Error::New("read " + std::string(path) + ": file too large (limit 64 MiB)");
}

// Reads `fd` to its end into *contents, refusing to hold more than kReadLimit.
errors::Error ReadAll(int fd, std::string_view path, std::string* contents) {
  struct stat st;
  // The reported size only allows an early refusal and a single allocation. It may be 0 or change
  // during the read, so the loop below enforces the limit itself.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<std::size_t>(st.st_size) > kReadLimit) return TooLarge(path);
    contents->reserve(static_cast<std::size_t>(st.st_size) + 1);
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      // Subtracting from the limit cannot wrap, as the size never passes it; `contents` must
      // therefore arrive empty. A file of exactly kReadLimit bytes is accepted.
      if (static_cast<std::size_t>(n) > kReadLimit - contents->size()) return TooLarge(path);
      contents->append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return {};
    } else if (errno != EINTR) {
      return PathError("read", path, errno);
    }
  }
}

}  // namespace

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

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
  errors::Error err = ReadAll(fd, path, contents);
  ::close(fd);
  if (err) {
    contents->clear();
    contents->shrink_to_fit();
  }
  return err;
}

errors::Error ListDirectory(std::string_view path, std::vector<std::string>* names) {
  names->clear();
  if (HoldsNul(path)) return PathError("open", path, EINVAL);
  DIR* dir = ::opendir(std::string(path).c_str());
  if (dir == nullptr) return PathError("open", path, errno);
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names->emplace_back(name);
  }
  // Taken before closedir, which may set errno itself.
  const int err = errno;
  ::closedir(dir);
  if (err != 0) {
    names->clear();
    return PathError("readdirent", path, err);
  }
  // readdir promises no order; sorting by bytes makes the result repeatable.
  std::sort(names->begin(), names->end());
  return {};
}

int OpenRetrying(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int WriteAllErrno(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part of the bytes, so the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace sys
