/*
 * Each step calls makeRows with its own Step value and returns the error unchanged. The braces
 * hold repository root, experiment root and record in that order; a step is given just one of the
 * two directories, and putting it in the wrong slot would still compile.
 */
#include "generate_experiment/experiment_steps.h"

#include "generate_experiment/tree.h"

namespace generate_experiment {

errors::Error createExperiment(std::string_view experimentRootDIR, const types::Experiment& experimentDetails) {
  return makeRows(Step::kCreateExperiment, {"", experimentRootDIR, experimentDetails});
}

errors::Error createChaosLib(std::string_view quelmRootDir, const types::Experiment& experimentDetails) {
  return makeRows(Step::kCreateChaosLib, {quelmRootDir, "", experimentDetails});
}

errors::Error createENV(std::string_view quelmRootDir, const types::Experiment& experimentDetails) {
  return makeRows(Step::kCreateENV, {quelmRootDir, "", experimentDetails});
}

errors::Error createOkteto(std::string_view experimentRootDIR, const types::Experiment& experimentDetails) {
  return makeRows(Step::kCreateOkteto, {"", experimentRootDIR, experimentDetails});
}

}  // namespace generate_experiment
