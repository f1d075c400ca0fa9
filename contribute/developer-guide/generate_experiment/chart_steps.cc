/*
 * Builds the chart files of a category or an experiment below {exp}/charts. Both entry points
 * first make the charts directory and get its path back through an out parameter, then hand pairs
 * of output and template paths to one shared writer, which renders them and adds the icon.
 * Templates are named relative to the working directory, while outputs hang off the experiment
 * root and the icon source off the repository root. A failing step ends the run at once, and
 * nothing here removes what earlier steps wrote.
 */
#include "generate_experiment/chart_steps.h"

#include <initializer_list>
#include <string>

#include "generate_experiment/copy.h"
#include "generate_experiment/directory.h"
#include "generate_experiment/render.h"

namespace generate_experiment {
namespace {

// Holds views only, so the strings behind both members must outlive the writeCharts call; the
// callers keep the output paths in named locals for that reason.
struct Render {
  std::string_view fileName;
  std::string_view templatePath;
};

// Renders `files` in order, then makes the icon directory and copies the
// default icon into it as `iconName`.
errors::Error writeCharts(std::string_view quelmRootDir, const std::string& chartDirectory,
                          std::initializer_list<Render> files, std::string_view iconName,
                          const types::Experiment& experimentDetails) {
  for (const Render& file : files) {
    if (errors::Error err = generateFile(experimentDetails, file.fileName, file.templatePath)) return err;
  }
  // The trailing slash lets the file name be appended directly: an iconName of "generic" gives
  // {exp}/charts/icons/generic.png.
  const std::string iconDirectory = chartDirectory + "/icons/";
  if (errors::Error err = createDirectoryIfNotPresent(iconDirectory)) return err;
  return generate_experiment::copy(std::string(quelmRootDir) + "/contribute/developer-guide/icons/k8s.png",
                                   iconDirectory + std::string(iconName) + ".png");
}

// Stores the path before trying to make the directory, so *chartDirectory is set even when an
// error comes back. The experiment root must already exist, because only the last level is made.
errors::Error makeChartDirectory(std::string_view experimentRootDIR, std::string* chartDirectory) {
  *chartDirectory = std::string(experimentRootDIR) + "/charts";
  return createDirectoryIfNotPresent(*chartDirectory);
}

}  // namespace

errors::Error createCategoryCharts(std::string_view quelmRootDir, std::string_view experimentRootDIR,
                                   const types::Experiment& experimentDetails) {
  std::string chartDirectory;
  if (errors::Error err = makeChartDirectory(experimentRootDIR, &chartDirectory)) return err;
  const std::string& category = experimentDetails.Category;
  const std::string csvFilePath = chartDirectory + "/" + category + ".chartserviceversion.yaml";
  const std::string packageFilePath = chartDirectory + "/" + category + ".package.yaml";
  return writeCharts(quelmRootDir, chartDirectory,
                     {{csvFilePath, "./templates/category_chartserviceversion.tmpl"},
                      {packageFilePath, "./templates/package.tmpl"}},
                     category, experimentDetails);
}

errors::Error createExperimentCharts(std::string_view quelmRootDir, std::string_view experimentRootDIR,
                                     const types::Experiment& experimentDetails) {
  std::string chartDirectory;
  if (errors::Error err = makeChartDirectory(experimentRootDIR, &chartDirectory)) return err;
  const std::string& name = experimentDetails.Name;
  const std::string csvFilePath = chartDirectory + "/" + name + ".chartserviceversion.yaml";
  const std::string chartFilePath = chartDirectory + "/experiment.yaml";
  const std::string rbacFilePath = chartDirectory + "/rbac.yaml";
  const std::string engineFilePath = chartDirectory + "/engine.yaml";
  return writeCharts(quelmRootDir, chartDirectory,
                     {{csvFilePath, "./templates/experiment_chartserviceversion.tmpl"},
                      {chartFilePath, "./templates/experiment_custom_resource.tmpl"},
                      {rbacFilePath, "./templates/experiment_rbac.tmpl"},
                      {engineFilePath, "./templates/experiment_engine.tmpl"}},
                     name, experimentDetails);
}

}  // namespace generate_experiment
