#ifndef QUELM_GENERATE_EXPERIMENT_EXPERIMENT_STEPS_H_
#define QUELM_GENERATE_EXPERIMENT_EXPERIMENT_STEPS_H_

// The four steps that write an experiment's sources, run in this order. Each
// makes its own directories (one level each) and renders each file from a
// template of ./templates/; paths are the base directory and fixed fragments
// put together as they are, Name and Category inserted byte for byte. The
// first failure to make a directory or to render is returned unchanged.

#include <string_view>

#include "errors/error.h"
#include "types/experiment.h"

namespace generate_experiment {

// {exp}/experiment/{name}.go from experiment.tmpl.
errors::Error createExperiment(std::string_view experimentRootDIR, const types::Experiment& experimentDetails);

// {root}/chaoslib/quelm/{name}/lib/{name}.go from chaoslib.tmpl.
errors::Error createChaosLib(std::string_view quelmRootDir, const types::Experiment& experimentDetails);

// {root}/pkg/{category}/{name}/environment/environment.go from
// environment.tmpl, then .../types/types.go from types.tmpl; all four
// directories are made before the first file.
errors::Error createENV(std::string_view quelmRootDir, const types::Experiment& experimentDetails);

// {exp}/test/test.yml from experiment_k8s_deployment.tmpl.
errors::Error createOkteto(std::string_view experimentRootDIR, const types::Experiment& experimentDetails);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_EXPERIMENT_STEPS_H_
