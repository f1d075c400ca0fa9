#ifndef QUELM_GENERATE_EXPERIMENT_CONFIG_H_
#define QUELM_GENERATE_EXPERIMENT_CONFIG_H_

#include <string_view>

#include "errors/error.h"
#include "types/experiment.h"

namespace generate_experiment {

// Reads the attribute file at `attributeFile` (as the user wrote it; relative
// to the working directory) and decodes it into `experimentDetails` in place.
// Fails with "Unable to read the yaml file, err: open PATH: no such file or
// directory" (or "read PATH: is a directory", ...), leaving the record as it
// was, or with "Unable to unmarshal, err: yaml: ..." (see yaml/decode.h).
errors::Error getConfig(types::Experiment& experimentDetails, std::string_view attributeFile);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_CONFIG_H_
