#ifndef QUELM_GENERATE_EXPERIMENT_GENERATE_H_
#define QUELM_GENERATE_EXPERIMENT_GENERATE_H_

#include <string_view>

#include "errors/error.h"

namespace generate_experiment {

// The generator's single entry: decodes `attributeFile`, finds the repository
// root two levels above the working directory and writes the experiment's
// sources (`generationType` other than "chart" in any letter case) or its
// chart metadata for `chartType` ("all", "category", "experiment").
// Once the root is found, and before anything is made, it refuses what
// refuseBeforeMaking (refusals.h) refuses.
// Returns the first failure unchanged.
errors::Error GenerateExperiment(std::string_view attributeFile, std::string_view chartType,
                                 std::string_view generationType);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_GENERATE_H_
