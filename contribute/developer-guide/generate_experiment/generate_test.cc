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
// With `demoInOther`, the sources of experiments/other/demo are there
// beforehand.
std::string ModeRun(std::string_view chartType, std::string_view generationType,
                    std::string_view attributes = "name: demo\ncategory: lab\n", bool demoInOther = false) {
  ScratchDir scratch;
  const std::string tool = scratch / "repo/contribute/developer-guide";
  for (const char* dir : {"experiments", "chaoslib/quelm", "pkg"}) sys::testing::MakeDirsOrDie(scratch / "repo" + "/" + dir);
  for (const char* name : {"experiment", "chaoslib", "environment", "types", "experiment_k8s_deployment",
                           "category_chartserviceversion", "package", "experiment_chartserviceversion",
                           "experiment_custom_resource", "experiment_rbac", "experiment_engine"}) {
    sys::testing::WriteFileOrDie(tool + "/templates/" + name + ".tmpl", "{{.Name}}");
  }
  sys::testing::WriteFileOrDie(tool + "/icons/k8s.png", "icon");
  sys::testing::WriteFileOrDie(tool + "/attribute.yaml", attributes);
  if (demoInOther) sys::testing::MakeDirsOrDie(scratch / "repo/experiments/other/demo/experiment");
  ScopedChdir in(tool);
  ScopedEnv pwd("PWD", nullptr);
  const errors::Error err = GenerateExperiment("attribute.yaml", chartType, generationType);
  if (err) {
    // A refusal comes before anything is made.
    const bool untouched = !Exists(scratch / "repo/experiments/lab") && !Exists(scratch / "repo/experiments/demo");
    return "error: " + err.message() + (untouched ? "" : " (after making directories)");
  }
  const std::string exp = scratch / (Exists(scratch / "repo/experiments/lab") ? "repo/experiments/lab/demo"
                                                                              : "repo/experiments/other/demo");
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
      {"bogus", "experiment", "sources "},  // experiment mode never looks at the chart type
      // Chart types compare byte for byte; anything else is refused.
      {"All", "chart", R"(error: invalid chart type "All": want "all", "category" or "experiment")"},
      {"CATEGORY", "chart", R"(error: invalid chart type "CATEGORY": want "all", "category" or "experiment")"},
      {"", "chart", R"(error: invalid chart type "": want "all", "category" or "experiment")"},
      {"category,experiment", "chart",
       R"(error: invalid chart type "category,experiment": want "all", "category" or "experiment")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModeRun(c.chartType, c.generationType), c.want) << c.chartType << " / " << c.generationType;
  }
}

TEST(GenerateExperimentTest, RefusalsComeInOrderBeforeAnythingIsMade) {
  const std::string noName = "error: the attribute file gives no name";
  const std::string noCategory = "error: the attribute file gives no category";
  const std::string badType = R"(error: invalid chart type "bogus": want "all", "category" or "experiment")";
  const std::string notOneFolder = R"(: it must be a single folder name, not "." and without "/")";
  const std::string usedByOther =
      R"(error: name "demo" is already used by experiments/other/demo: its chaos library chaoslib/quelm/demo would )"
      "be overwritten";
  const struct {
    std::string_view attributes, chartType, generationType;
    std::string want;
  } cases[] = {
      {"name: ../x\n", "bogus", "chart",
       R"(error: invalid name "../x": a ".." path element would leave the repository)"},
      {"category: ../x\n", "bogus", "chart",
       R"(error: invalid category "../x": a ".." path element would leave the repository)"},
      {"", "bogus", "chart", noName},
      {"Name: demo\ncategory: lab\n", "all", "experiment", noName},
      {"name: ''\ncategory: lab\n", "all", "chart", noName},
      {"name: demo\n", "bogus", "chart", noCategory},
      {"name: demo\ncategory: ~\n", "all", "experiment", noCategory},
      {"name: a/b\n", "bogus", "chart", noCategory},
      {"name: .\ncategory: /\n", "bogus", "chart", R"(error: invalid name ".")" + notOneFolder},
      {"name: demo\ncategory: /\n", "bogus", "chart", R"(error: invalid category "/")" + notOneFolder},
      {"name: demo\ncategory: ./lab\n", "all", "experiment", R"(error: invalid category "./lab")" + notOneFolder},
      {"name: demo\ncategory: lab\n", "bogus", "chart", badType},
      {"name: demo\ncategory: lab\n", "bogus", "experiment", usedByOther},
      // What chart mode writes is the experiment's own, so a shared name is no matter there.
      {"name: demo\ncategory: lab\n", "category", "chart", "category "},
      // Re-running in the same category rewrites in place.
      {"name: demo\ncategory: other\n", "all", "experiment", "sources "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModeRun(c.chartType, c.generationType, c.attributes, true), c.want)
        << c.attributes << " / " << c.chartType << " / " << c.generationType;
  }
}

}  // namespace
}  // namespace generate_experiment
