#ifndef QUELM_GENERATE_EXPERIMENT_PATH_GUARD_H_
#define QUELM_GENERATE_EXPERIMENT_PATH_GUARD_H_

#include "errors/error.h"
#include "types/experiment.h"

namespace generate_experiment {

// Name and Category come from the attribute file and go into paths as they
// are; a ".." element in either would put generated files outside the
// repository. Fails with
//   invalid name "../x": a ".." path element would leave the repository
// (or "invalid category ..."); every other value passes, slashes included.
errors::Error refuseEscapingPaths(const types::Experiment& experimentDetails);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_PATH_GUARD_H_
