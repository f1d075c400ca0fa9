/*
 * Turns a program name into a path that can be run. A name with a slash is checked once and its
 * failure explained, while a bare name is tried in each PATH entry until one passes the same
 * check, the reasons for refusing earlier candidates being dropped. *path is written on success
 * only.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "format/format.h"
#include "sys/file.h"
#include "sys/system_text.h"
#include "sys/path.h"
#include "sys/process.h"

namespace sys {
namespace {

// 0 when `file` can be run, else the reason it cannot (EACCES for a
// directory or a file without execute bits).
int ExecutableErrno(const std::string& file) {
  if (HoldsNul(file)) return EINVAL;
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode) || (st.st_mode & 0111) == 0) return EACCES;
  return 0;
}

errors::Error ExecError(std::string_view program, std::string_view reason) {
  return errors::Error::New(format::Sprintf("exec: %q: %s", program, reason));
}

}  // namespace

errors::Error LookPath(std::string_view program, std::string* path) {
  if (program.find('/') != std::string_view::npos) {
    const std::string file(program);
    const int err = ExecutableErrno(file);
    if (err == 0) {
      *path = file;
      return {};
    }
    // EACCES is worded without "stat", since it can come from the mode bits after stat itself
    // succeeded.
    const std::string reason = err == EACCES ? ErrnoText(err) : PathError("stat", program, err).message();
    return ExecError(program, reason);
  }
  const char* search = std::getenv("PATH");
  if (search == nullptr || *search == '\0') return ExecError(program, "executable file not found in $PATH");
  const std::string_view entries = search;
  for (std::size_t start = 0;;) {
    const std::size_t colon = entries.find(':', start);
    // At the last entry colon is npos, which as a count takes the rest. For ":/bin" the first pass
    // has start 0 and colon 0, an empty entry.
    const std::string_view dir = entries.substr(start, colon == std::string_view::npos ? colon : colon - start);
    std::string candidate = CleanPath(std::string(dir.empty() ? "." : dir) + "/" + std::string(program));
    if (ExecutableErrno(candidate) == 0) {
      *path = std::move(candidate);
      return {};
    }
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return ExecError(program, "executable file not found in $PATH");
}

}  // namespace sys
