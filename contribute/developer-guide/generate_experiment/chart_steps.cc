/*
 * Both steps pass makeRows a Step value with the repository root, the experiment root and the
 * decoded record, in that order, and return its error as it is; the Step value is all that differs
 * between them.
 */
#include "generate_experiment/chart_steps.h"

#include "generate_experiment/tree.h"

namespace generate_experiment {

errors::Error createCategoryCharts(std::string_view quelmRootDir, std::string_view experimentRootDIR,
                                   const types::Experiment& experimentDetails) {
  return makeRows(Step::kCreateCategoryCharts, {quelmRootDir, experimentRootDIR, experimentDetails});
}

errors::Error createExperimentCharts(std::string_view quelmRootDir, std::string_view experimentRootDIR,
                                     const types::Experiment& experimentDetails) {
  return makeRows(Step::kCreateExperimentCharts, {quelmRootDir, experimentRootDIR, experimentDetails});
}

}  // namespace generate_experiment
