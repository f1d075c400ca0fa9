#include "generate_experiment/directory.h"

#include <cerrno>

#include "sys/path.h"

namespace generate_experiment {

void createDirectoryIfNotPresent(std::string_view path) {
  if (sys::StatErrno(path) != ENOENT) return;
  // A failure here surfaces as the error of the first file written below.
  (void)sys::MakeDirectory(path);
}

}  // namespace generate_experiment
