#ifndef QUELM_GENERATE_EXPERIMENT_REFUSALS_H_
#define QUELM_GENERATE_EXPERIMENT_REFUSALS_H_

// What stops a run before anything is made, where going on would write
// outside the repository or the folders a name stands for, report success
// for files that nothing builds, or overwrite another experiment.

#include <span>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "generate_experiment/tree.h"
#include "types/experiment.h"

namespace generate_experiment {

// The repository root as the driver found it, or why it could not be found.
struct RootLookup {
  std::string quelmRootDir;
  errors::Error failure;
};

// Every refusal below that applies to the run, in the one order a run meets
// them, the first found returned unchanged: what the attribute file says,
// then what the command line says, then what the repository holds. A failed
// root lookup is returned in between, unchanged, since only the refusals
// after it need the root. `chartMode` tells the two modes apart, and
// `chartType` is the chart type asked for (read in chart mode).
errors::Error refuseBeforeMaking(const types::Experiment& experimentDetails, bool chartMode,
                                 std::string_view chartType, const RootLookup& root);

// Name and Category go into paths as they are; a ".." element in either
// would put generated files outside the repository. Fails with
//   invalid name "../x": a ".." path element would leave the repository
// (or "invalid category ..."); every other value passes.
errors::Error refuseEscapingPaths(const types::Experiment& experimentDetails);

// An empty Name would write hidden files (".go") one level too high, and an
// empty Category would put the experiment straight into experiments/. Fails
// with "the attribute file gives no name", else "... gives no category".
errors::Error refuseMissingNames(const types::Experiment& experimentDetails);

// Name and Category each name one folder: "." would write the files one
// level too high (hidden "..go" files, or no category level at all), and a
// "/" would nest them below other folders or start at the root. Fails, Name
// first, with
//   invalid name "a/b": it must be a single folder name, not "." and without "/"
// (or "invalid category ..."). ".." is left to refuseEscapingPaths; ".x",
// "x." and names with spaces are ordinary names.
errors::Error refuseNonFolderNames(const types::Experiment& experimentDetails);

// In chart mode anything but exactly "all", "category" or "experiment"
// would write no chart at all. Fails with
//   invalid chart type "All": want "all", "category" or "experiment"
errors::Error refuseUnknownChartType(std::string_view chartType);

// Every directory and file that the rows of `steps` (and the driver's) would
// make is looked at through the symbolic links on its way, as far as they
// exist. Fails, for the first row in the tree's order, for a file with
//   refusing to write PATH: it is a directory, not a regular file
// (or a named pipe, a socket, a device) when something other than a regular
// file is there: replacing it would misplace the file, block the run or
// write into a device; and else with
//   refusing to write PATH: it leads outside the repository, to TARGET
// when it would land outside the real path of `quelmRootDir` (a link to a
// folder or file elsewhere, dangling or not). Links that stay inside the repository pass, and so
// does a root that is itself reached through a link. A directory row with
// something other than a directory at its place is left to the make, whose
// failure reports it.
errors::Error refuseUnsafeDestinations(std::string_view quelmRootDir, const types::Experiment& experimentDetails,
                                       std::span<const Step> steps);

// The chaos library {root}/chaoslib/quelm/{name} is shared by name across
// categories, so an experiment of the same name in another category would
// lose its library. Fails, for the first such category in byte order, with
//   name "x" is already used by experiments/a/x: its chaos library
//   chaoslib/quelm/x would be overwritten
// when {root}/experiments/{other}/{name}/experiment, the experiment's
// sources, is a directory for a category other than this run's; charts
// alone, which bring no library, are no other experiment. A category that is
// this run's own through a symbolic link is none other either. Name and
// Category are single folder names (refuseNonFolderNames). No experiments/
// at all is no failure (making the category directory reports it); one that
// cannot be listed is.
errors::Error refuseNameUsedElsewhere(std::string_view quelmRootDir, const types::Experiment& experimentDetails);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_REFUSALS_H_
