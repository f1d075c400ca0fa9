#include "generate_experiment/generate.h"

#include <gtest/gtest.h>

#include <string>

#include "sys/test_support.h"

namespace generate_experiment {
namespace {

using sys::testing::Exists;
using sys::testing::ScopedChdir;
using sys::testing::ScopedEnv;
using sys::testing::ScratchDir;

// The marks a run left, each followed by a blank where more may follow:
// "sources " (the experiment's Go sources and test manifest), "category "
// (the category's chart files), "experiment-charts" (the experiment's chart
// files); an empty text when it left the experiment root and none of them,
// "no experiment root" when not even that, or "error: " and the message.
std::string ModeRun(std::string_view chartType, std::string_view generationType) {
  ScratchDir scratch;
  const std::string tool = scratch / "repo/contribute/developer-guide";
  for (const char* dir : {"experiments", "chaoslib/quelm", "pkg"}) sys::testing::MakeDirsOrDie(scratch / "repo" + "/" + dir);
  for (const char* name : {"experiment", "chaoslib", "environment", "types", "experiment_k8s_deployment",
                           "category_chartserviceversion", "package", "experiment_chartserviceversion",
                           "experiment_custom_resource", "experiment_rbac", "experiment_engine"}) {
    sys::testing::WriteFileOrDie(tool + "/templates/" + name + ".tmpl", "{{.Name}}");
  }
  sys::testing::WriteFileOrDie(tool + "/icons/k8s.png", "icon");
  sys::testing::WriteFileOrDie(tool + "/attribute.yaml", "name: demo\ncategory: lab\n");
  ScopedChdir in(tool);
  ScopedEnv pwd("PWD", nullptr);
  const errors::Error err = GenerateExperiment("attribute.yaml", chartType, generationType);
  if (err) return "error: " + err.message();
  const std::string exp = scratch / "repo/experiments/lab/demo";
  if (!Exists(exp)) return "no experiment root";
  const bool sources = Exists(exp + "/experiment/demo.go") && Exists(exp + "/test/test.yml");
  const bool category = Exists(exp + "/charts/lab.package.yaml");
  const bool experiment_charts = Exists(exp + "/charts/engine.yaml");
  return std::string(sources ? "sources " : "") + (category ? "category " : "") +
         (experiment_charts ? "experiment-charts" : "");
}

TEST(GenerateExperimentTest, GenerationTypeChartInAnyCaseSelectsChartMode) {
  const struct {
    std::string_view chartType, generationType, want;
  } cases[] = {
      {"all", "chart", "category experiment-charts"},
      {"all", "CHART", "category experiment-charts"},
      {"category", "Chart", "category "},
      {"experiment", "cHaRt", "experiment-charts"},
      {"all", "experiment", "sources "},
      {"all", "EXPERIMENT", "sources "},
      {"all", "", "sources "},
      {"all", "charts", "sources "},
      {"all", "chart ", "sources "},
      {"category", "anything", "sources "},
      // Chart types compare byte for byte; none of these runs a chart step.
      {"All", "chart", ""},
      {"CATEGORY", "chart", ""},
      {"", "chart", ""},
      {"category,experiment", "chart", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModeRun(c.chartType, c.generationType), c.want) << c.chartType << " / " << c.generationType;
  }
}

}  // namespace
}  // namespace generate_experiment
