#ifndef QUELM_GENERATE_EXPERIMENT_TREE_H_
#define QUELM_GENERATE_EXPERIMENT_TREE_H_

// The generated tree, written once: every directory and file a run makes, in
// the order a run makes them, with the step that makes each. The steps make
// their rows from here, and the refusals look at every row of a run before
// anything is made, so no path can be added to one and missed by the other.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "types/experiment.h"

namespace generate_experiment {

// Who makes a row: the driver, or one of the six steps.
enum class Step {
  kDriver,
  kCreateExperiment,
  kCreateChaosLib,
  kCreateENV,
  kCreateOkteto,
  kCreateCategoryCharts,
  kCreateExperimentCharts,
};

enum class RowKind {
  kDirectory,  // made one level, by createDirectoryIfNotPresent
  kRendered,   // written by generateFile from the template `source`
  kCopied,     // a copy of the file `source`, made by copy
};

struct TreeRow {
  Step step;
  RowKind kind;
  // The path, put together from the pieces as they are: "{root}" is the
  // repository root, "{exp}" the experiment root, "{category}" and "{name}"
  // the record's Category and Name, inserted byte for byte.
  std::string_view path;
  // kRendered: the template, relative to the working directory; kCopied:
  // the file copied, as a path like `path`; kDirectory: empty.
  std::string_view source;
};

// Every row, in the order a run makes them. A directory that two steps
// share has a row in each: making it the second time does nothing.
std::span<const TreeRow> TreeRows();

// The steps after the driver's, in order: the four source steps in
// experiment mode, else the chart steps that `chartType` asks for.
std::vector<Step> StepsOfRun(bool chartMode, std::string_view chartType);

// Where one run's rows go.
struct TreePlace {
  std::string_view quelmRootDir;
  std::string_view experimentRootDIR;
  const types::Experiment& experimentDetails;
};

// `pattern` with its pieces filled in for `place`.
std::string ExpandPath(std::string_view pattern, const TreePlace& place);

// The experiment root of `experimentDetails` below `quelmRootDir`:
// {root}/experiments/{category}/{name}.
std::string ExperimentRootOf(std::string_view quelmRootDir, const types::Experiment& experimentDetails);

// Makes the rows of `step` in order; the first failure to make a directory,
// render or copy is returned unchanged.
errors::Error makeRows(Step step, const TreePlace& place);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_TREE_H_
