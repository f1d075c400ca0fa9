/*
 * Finds the working directory's path from PWD when that checks out against ".", and from getcwd
 * otherwise.
 */
#include "sys/workdir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "sys/file.h"
#include "sys/system_text.h"

namespace sys {
namespace {

// An inode number is unique only within its device, so both must match.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool PwdNames(const struct stat& dot) {
  const char* pwd = std::getenv("PWD");
  if (pwd == nullptr || pwd[0] != '/') return false;
  struct stat st;
  return ::stat(pwd, &st) == 0 && SameFile(st, dot);
}

}  // namespace

errors::Error WorkingDirectory(std::string* dir) {
  struct stat dot;
  if (::stat(".", &dot) != 0) return PathError("stat", ".", errno);
  if (PwdNames(dot)) {
    *dir = std::getenv("PWD");
    return {};
  }
  for (;;) {
    // Given a null buffer, getcwd allocates the result with malloc, hence the free deleter. Only
    // EINTR goes round again.
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (cwd != nullptr) {
      *dir = cwd.get();
      return {};
    }
    if (errno != EINTR) return errors::Error::New("getwd: " + ErrnoText(errno));
  }
}

}  // namespace sys
