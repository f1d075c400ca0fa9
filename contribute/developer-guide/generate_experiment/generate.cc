/*
 * Turns one attribute file into a run of steps. The record is decoded first, then the mode and
 * repository root are worked out, and all of it passes through refuseBeforeMaking before a step
 * may run. The kDriver step comes next, then those StepsOfRun picks, each dispatched by runStep;
 * the first error ends the run.
 */
#include "generate_experiment/generate.h"

#include <string>

#include "generate_experiment/chart_steps.h"
#include "generate_experiment/config.h"
#include "generate_experiment/experiment_steps.h"
#include "generate_experiment/refusals.h"
#include "generate_experiment/tree.h"
#include "sys/path.h"
#include "sys/workdir.h"
#include "types/experiment.h"

namespace generate_experiment {
namespace {

// No character outside ASCII lower-cases into one of "chart", so ASCII
// folding decides the mode exactly as full Unicode folding would.
bool isChartMode(std::string_view generationType) {
  constexpr std::string_view kChart = "chart";
  // Rules out "charts" and "chart " and keeps the index below within the text.
  if (generationType.size() != kChart.size()) return false;
  for (std::size_t i = 0; i < kChart.size(); ++i) {
    const char c = generationType[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kChart[i]) return false;
  }
  return true;
}

// The root is the working directory's grandparent, found on the text of its
// path.
RootLookup findRepositoryRoot() {
  RootLookup root;
  std::string currDir;
  root.failure = sys::WorkingDirectory(&currDir);
  // From /repo/contribute/developer-guide, cleaning away the added ".." gives /repo/contribute,
  // and DirPath then gives /repo.
  if (!root.failure) root.quelmRootDir = sys::DirPath(sys::CleanPath(currDir + "/.."));
  return root;
}

// The step functions take the arguments each was designed with.
errors::Error runStep(Step step, const std::string& quelmRootDir, const std::string& experimentRootDIR,
                      const types::Experiment& experimentDetails) {
  switch (step) {
    case Step::kCreateExperiment:
      return createExperiment(experimentRootDIR, experimentDetails);
    case Step::kCreateChaosLib:
      return createChaosLib(quelmRootDir, experimentDetails);
    case Step::kCreateENV:
      return createENV(quelmRootDir, experimentDetails);
    case Step::kCreateOkteto:
      return createOkteto(experimentRootDIR, experimentDetails);
    case Step::kCreateCategoryCharts:
      return createCategoryCharts(quelmRootDir, experimentRootDIR, experimentDetails);
    case Step::kCreateExperimentCharts:
      return createExperimentCharts(quelmRootDir, experimentRootDIR, experimentDetails);
    // Has no function of its own and goes straight to makeRows below, with both directories filled
    // in.
    case Step::kDriver:
      break;
  }
  return makeRows(step, {quelmRootDir, experimentRootDIR, experimentDetails});
}

}  // namespace

errors::Error GenerateExperiment(std::string_view attributeFile, std::string_view chartType,
                                 std::string_view generationType) {
  types::Experiment experimentDetails;
  if (errors::Error err = getConfig(experimentDetails, attributeFile)) return err;
  const bool chartMode = isChartMode(generationType);
  // A failed lookup is not returned here but travels in root.failure to refuseBeforeMaking. The
  // lines after that call use quelmRootDir unchecked, so they depend on it having returned the
  // failure.
  const RootLookup root = findRepositoryRoot();
  if (errors::Error err = refuseBeforeMaking(experimentDetails, chartMode, chartType, root)) return err;

  const std::string& quelmRootDir = root.quelmRootDir;
  const std::string experimentRootDIR = ExperimentRootOf(quelmRootDir, experimentDetails);
  if (errors::Error err = runStep(Step::kDriver, quelmRootDir, experimentRootDIR, experimentDetails)) return err;
  // Order matters, since a failing step keeps the later ones from starting. Nothing here undoes
  // what earlier steps have made.
  for (const Step step : StepsOfRun(chartMode, chartType)) {
    if (errors::Error err = runStep(step, quelmRootDir, experimentRootDIR, experimentDetails)) return err;
  }
  return {};
}

}  // namespace generate_experiment
