#ifndef QUELM_GENERATE_EXPERIMENT_COPY_H_
#define QUELM_GENERATE_EXPERIMENT_COPY_H_

#include <string_view>

#include "errors/error.h"

namespace generate_experiment {

// Copies `src` to `dest` with the system's "cp", found on PATH and run
// without a shell, so both paths reach it whole. On any failure writes the
// informational line "Error String: " + what cp wrote to standard error, and
// returns "unable to copy file, err: " + why it failed: "exit status 1",
// "signal: killed", "fork/exec PATH: REASON",
// "exec: \"cp\": executable file not found in $PATH".
errors::Error copy(std::string_view src, std::string_view dest);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_COPY_H_
