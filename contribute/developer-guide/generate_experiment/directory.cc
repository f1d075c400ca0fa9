/*
 * Makes a directory only when the status query reports ENOENT; other results return no error.
 */
#include "generate_experiment/directory.h"

#include <cerrno>

#include "sys/path.h"

namespace generate_experiment {

errors::Error createDirectoryIfNotPresent(std::string_view path) {
  if (sys::StatErrno(path) != ENOENT) return {};
  return sys::MakeDirectory(path);
}

}  // namespace generate_experiment
