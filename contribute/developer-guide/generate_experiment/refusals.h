#ifndef QUELM_GENERATE_EXPERIMENT_REFUSALS_H_
#define QUELM_GENERATE_EXPERIMENT_REFUSALS_H_

// What stops a run before anything is made, where going on would report
// success for files that nothing builds, or overwrite another experiment.

#include <string_view>

#include "errors/error.h"
#include "types/experiment.h"

namespace generate_experiment {

// An empty Name would write hidden files (".go") one level too high, and an
// empty Category would put the experiment straight into experiments/. Fails
// with "the attribute file gives no name", else "... gives no category".
errors::Error refuseMissingNames(const types::Experiment& experimentDetails);

// In chart mode anything but exactly "all", "category" or "experiment"
// would write no chart at all. Fails with
//   invalid chart type "All": want "all", "category" or "experiment"
errors::Error refuseUnknownChartType(std::string_view chartType);

// The chaos library {root}/chaoslib/quelm/{name} is shared by name across
// categories, so an experiment of the same name in another category would
// lose its library. Fails, for the first such category in byte order, with
//   name "x" is already used by experiments/a/x: its chaos library
//   chaoslib/quelm/x would be overwritten
// when {root}/experiments/{other}/{name} is a directory for a category other
// than this run's. A path that is this run's own experiment root or lies
// above it (a category holding slashes, or reached through a link) is no
// other category. No experiments/ at all is no failure (making the category
// directory reports it); one that cannot be listed is.
errors::Error refuseNameUsedElsewhere(std::string_view quelmRootDir, const types::Experiment& experimentDetails);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_REFUSALS_H_
