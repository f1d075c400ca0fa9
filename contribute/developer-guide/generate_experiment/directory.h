#ifndef QUELM_GENERATE_EXPERIMENT_DIRECTORY_H_
#define QUELM_GENERATE_EXPERIMENT_DIRECTORY_H_

#include <string_view>

namespace generate_experiment {

// Makes the one directory `path` (mode 0755 less the umask) when nothing is
// there. Anything in the way, a missing parent or any other failure is left
// unreported: the first write below the directory shows it.
void createDirectoryIfNotPresent(std::string_view path);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_DIRECTORY_H_
