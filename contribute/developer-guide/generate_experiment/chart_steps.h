#ifndef QUELM_GENERATE_EXPERIMENT_CHART_STEPS_H_
#define QUELM_GENERATE_EXPERIMENT_CHART_STEPS_H_

// The two steps that write chart metadata into {exp}/charts: the category's
// and the experiment's. Each renders its YAML files, then makes the icon
// directory {exp}/charts/icons/ and copies the default icon
// {root}/contribute/developer-guide/icons/k8s.png into it last. Directories
// are made one level each; the first failure to make a directory, render or
// copy is returned unchanged.

#include <string_view>

#include "errors/error.h"
#include "types/experiment.h"

namespace generate_experiment {

// {category}.chartserviceversion.yaml, {category}.package.yaml and
// icons/{category}.png.
errors::Error createCategoryCharts(std::string_view quelmRootDir, std::string_view experimentRootDIR,
                                   const types::Experiment& experimentDetails);

// {name}.chartserviceversion.yaml, experiment.yaml, rbac.yaml, engine.yaml
// and icons/{name}.png.
errors::Error createExperimentCharts(std::string_view quelmRootDir, std::string_view experimentRootDIR,
                                     const types::Experiment& experimentDetails);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_CHART_STEPS_H_
