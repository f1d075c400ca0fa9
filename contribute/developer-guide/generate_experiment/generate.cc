#include "generate_experiment/generate.h"

#include <string>

#include "generate_experiment/chart_steps.h"
#include "generate_experiment/config.h"
#include "generate_experiment/directory.h"
#include "generate_experiment/experiment_steps.h"
#include "generate_experiment/refusals.h"
#include "sys/path.h"
#include "sys/workdir.h"
#include "types/experiment.h"

namespace generate_experiment {
namespace {

// No character outside ASCII lower-cases into one of "chart", so ASCII
// folding decides the mode exactly as full Unicode folding would.
bool isChartMode(std::string_view generationType) {
  constexpr std::string_view kChart = "chart";
  if (generationType.size() != kChart.size()) return false;
  for (std::size_t i = 0; i < kChart.size(); ++i) {
    const char c = generationType[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kChart[i]) return false;
  }
  return true;
}

errors::Error generateCharts(std::string_view chartType, const std::string& quelmRootDir,
                             const std::string& experimentRootDIR, const types::Experiment& experimentDetails) {
  if (chartType == "category" || chartType == "all") {
    if (errors::Error err = createCategoryCharts(quelmRootDir, experimentRootDIR, experimentDetails)) return err;
  }
  if (chartType == "experiment" || chartType == "all") {
    if (errors::Error err = createExperimentCharts(quelmRootDir, experimentRootDIR, experimentDetails)) return err;
  }
  return {};
}

errors::Error generateSources(const std::string& quelmRootDir, const std::string& experimentRootDIR,
                              const types::Experiment& experimentDetails) {
  if (errors::Error err = createExperiment(experimentRootDIR, experimentDetails)) return err;
  if (errors::Error err = createChaosLib(quelmRootDir, experimentDetails)) return err;
  if (errors::Error err = createENV(quelmRootDir, experimentDetails)) return err;
  return createOkteto(experimentRootDIR, experimentDetails);
}

}  // namespace

errors::Error GenerateExperiment(std::string_view attributeFile, std::string_view chartType,
                                 std::string_view generationType) {
  types::Experiment experimentDetails;
  if (errors::Error err = getConfig(experimentDetails, attributeFile)) return err;
  std::string currDir;
  if (errors::Error err = sys::WorkingDirectory(&currDir)) return err;
  const std::string quelmRootDir = sys::DirPath(sys::CleanPath(currDir + "/.."));
  const bool chartMode = isChartMode(generationType);
  if (errors::Error err = refuseBeforeMaking(quelmRootDir, experimentDetails, chartMode, chartType)) return err;

  const std::string categoryDIR = quelmRootDir + "/experiments/" + experimentDetails.Category;
  if (errors::Error err = createDirectoryIfNotPresent(categoryDIR)) return err;
  const std::string experimentRootDIR = categoryDIR + "/" + experimentDetails.Name;
  if (errors::Error err = createDirectoryIfNotPresent(experimentRootDIR)) return err;

  if (chartMode) return generateCharts(chartType, quelmRootDir, experimentRootDIR, experimentDetails);
  return generateSources(quelmRootDir, experimentRootDIR, experimentDetails);
}

}  // namespace generate_experiment
