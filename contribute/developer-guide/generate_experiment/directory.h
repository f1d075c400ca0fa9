#ifndef QUELM_GENERATE_EXPERIMENT_DIRECTORY_H_
#define QUELM_GENERATE_EXPERIMENT_DIRECTORY_H_

#include <string_view>

#include "errors/error.h"

namespace generate_experiment {

// Makes the one directory `path` (mode 0755 less the umask) when nothing is
// there, and fails with the system's refusal, "mkdir PATH: REASON" (no write
// permission, a read-only file system, a missing parent, a dangling symbolic
// link). Anything already at the path, directory or not, is left alone, also
// when it turns up between the status query and the make (another run making
// the same tree at the same time); a status query that fails for another
// reason than a missing path (a parent that is a regular file, no search
// permission) makes nothing and is no failure: the first write below the
// directory shows it.
errors::Error createDirectoryIfNotPresent(std::string_view path);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_DIRECTORY_H_
