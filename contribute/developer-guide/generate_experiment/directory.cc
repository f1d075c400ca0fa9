#include "generate_experiment/directory.h"

#include <cerrno>

#include "sys/file.h"
#include "sys/path.h"

namespace generate_experiment {

errors::Error createDirectoryIfNotPresent(std::string_view path) {
  if (sys::StatErrno(path) != ENOENT) return {};
  const int made = sys::MakeDirectoryErrno(path);
  // Another run at the same time may make it between the query and the make.
  // A dangling link is there for mkdir and not for stat: it stays a failure.
  if (made == 0 || (made == EEXIST && sys::StatErrno(path) == 0)) return {};
  return sys::PathError("mkdir", path, made);
}

}  // namespace generate_experiment
