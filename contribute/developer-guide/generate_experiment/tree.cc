#include "generate_experiment/tree.h"

#include "generate_experiment/copy.h"
#include "generate_experiment/directory.h"
#include "generate_experiment/render.h"

namespace generate_experiment {
namespace {

constexpr std::string_view kDefaultIcon = "{root}/contribute/developer-guide/icons/k8s.png";

using enum RowKind;
constexpr TreeRow kTree[] = {
    {Step::kDriver, kDirectory, "{root}/experiments/{category}", ""},
    {Step::kDriver, kDirectory, "{root}/experiments/{category}/{name}", ""},
    {Step::kCreateExperiment, kDirectory, "{exp}/experiment", ""},
    {Step::kCreateExperiment, kRendered, "{exp}/experiment/{name}.go", "./templates/experiment.tmpl"},
    {Step::kCreateChaosLib, kDirectory, "{root}/chaoslib/quelm/{name}", ""},
    {Step::kCreateChaosLib, kDirectory, "{root}/chaoslib/quelm/{name}/lib", ""},
    {Step::kCreateChaosLib, kRendered, "{root}/chaoslib/quelm/{name}/lib/{name}.go", "./templates/chaoslib.tmpl"},
    {Step::kCreateENV, kDirectory, "{root}/pkg/{category}", ""},
    {Step::kCreateENV, kDirectory, "{root}/pkg/{category}/{name}", ""},
    {Step::kCreateENV, kDirectory, "{root}/pkg/{category}/{name}/environment", ""},
    {Step::kCreateENV, kDirectory, "{root}/pkg/{category}/{name}/types", ""},
    {Step::kCreateENV, kRendered, "{root}/pkg/{category}/{name}/environment/environment.go",
     "./templates/environment.tmpl"},
    {Step::kCreateENV, kRendered, "{root}/pkg/{category}/{name}/types/types.go", "./templates/types.tmpl"},
    {Step::kCreateOkteto, kDirectory, "{exp}/test", ""},
    {Step::kCreateOkteto, kRendered, "{exp}/test/test.yml", "./templates/experiment_k8s_deployment.tmpl"},
    {Step::kCreateCategoryCharts, kDirectory, "{exp}/charts", ""},
    {Step::kCreateCategoryCharts, kRendered, "{exp}/charts/{category}.chartserviceversion.yaml",
     "./templates/category_chartserviceversion.tmpl"},
    {Step::kCreateCategoryCharts, kRendered, "{exp}/charts/{category}.package.yaml", "./templates/package.tmpl"},
    {Step::kCreateCategoryCharts, kDirectory, "{exp}/charts/icons/", ""},
    {Step::kCreateCategoryCharts, kCopied, "{exp}/charts/icons/{category}.png", kDefaultIcon},
    {Step::kCreateExperimentCharts, kDirectory, "{exp}/charts", ""},
    {Step::kCreateExperimentCharts, kRendered, "{exp}/charts/{name}.chartserviceversion.yaml",
     "./templates/experiment_chartserviceversion.tmpl"},
    {Step::kCreateExperimentCharts, kRendered, "{exp}/charts/experiment.yaml",
     "./templates/experiment_custom_resource.tmpl"},
    {Step::kCreateExperimentCharts, kRendered, "{exp}/charts/rbac.yaml", "./templates/experiment_rbac.tmpl"},
    {Step::kCreateExperimentCharts, kRendered, "{exp}/charts/engine.yaml", "./templates/experiment_engine.tmpl"},
    {Step::kCreateExperimentCharts, kDirectory, "{exp}/charts/icons/", ""},
    {Step::kCreateExperimentCharts, kCopied, "{exp}/charts/icons/{name}.png", kDefaultIcon},
};

// The text that `piece` ("{name}") stands for; false when it is no piece.
bool PieceValue(std::string_view piece, const TreePlace& place, std::string_view* value) {
  if (piece == "{root}") {
    *value = place.quelmRootDir;
  } else if (piece == "{exp}") {
    *value = place.experimentRootDIR;
  } else if (piece == "{category}") {
    *value = place.experimentDetails.Category;
  } else if (piece == "{name}") {
    *value = place.experimentDetails.Name;
  } else {
    return false;
  }
  return true;
}

errors::Error makeRow(const TreeRow& row, const TreePlace& place) {
  const std::string path = ExpandPath(row.path, place);
  switch (row.kind) {
    case kDirectory:
      return createDirectoryIfNotPresent(path);
    case kRendered:
      return generateFile(place.experimentDetails, path, row.source);
    case kCopied:
      return generate_experiment::copy(ExpandPath(row.source, place), path);
  }
  return {};
}

}  // namespace

std::span<const TreeRow> TreeRows() { return kTree; }

std::vector<Step> StepsOfRun(bool chartMode, std::string_view chartType) {
  if (!chartMode) return {Step::kCreateExperiment, Step::kCreateChaosLib, Step::kCreateENV, Step::kCreateOkteto};
  std::vector<Step> steps;
  if (chartType == "category" || chartType == "all") steps.push_back(Step::kCreateCategoryCharts);
  if (chartType == "experiment" || chartType == "all") steps.push_back(Step::kCreateExperimentCharts);
  return steps;
}

std::string ExpandPath(std::string_view pattern, const TreePlace& place) {
  std::string path;
  path.reserve(pattern.size() + place.quelmRootDir.size() + place.experimentRootDIR.size());
  while (!pattern.empty()) {
    const std::size_t open = pattern.find('{');
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) break;
    std::string_view value;
    if (PieceValue(pattern.substr(open, close + 1 - open), place, &value)) {
      path.append(pattern.substr(0, open)).append(value);
    } else {
      path.append(pattern.substr(0, close + 1));
    }
    pattern.remove_prefix(close + 1);
  }
  path.append(pattern);
  return path;
}

std::string ExperimentRootOf(std::string_view quelmRootDir, const types::Experiment& experimentDetails) {
  return ExpandPath("{root}/experiments/{category}/{name}", {quelmRootDir, "", experimentDetails});
}

errors::Error makeRows(Step step, const TreePlace& place) {
  for (const TreeRow& row : kTree) {
    if (row.step != step) continue;
    if (errors::Error err = makeRow(row, place)) return err;
  }
  return {};
}

}  // namespace generate_experiment
