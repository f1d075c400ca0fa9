// `quelm-sdk generate chart` run as a whole process in scratch repositories:
// which chart types write what, in which order a failure stops them, and the
// icon copies.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

using Paths = std::vector<std::string>;

// Standard output holds exactly this after a successful run and stays empty after a failed one.
constexpr char kSuccess[] = "chart created successfully\n";

// Each level of `exp` below experiments/, and each of `charts` below
// {exp}/charts/, sorted as ScratchRepo::Made lists them.
Paths ChartTree(std::string_view exp, std::initializer_list<std::string_view> charts) {
  Paths paths;
  // For "lab/demo" this adds experiments/lab/ and then experiments/lab/demo/. On the last turn
  // slash is npos, so substr takes the whole text. The break must come before the step, where npos
  // + 1 would wrap to 0 and start the search again.
  for (std::size_t slash = exp.find('/');; slash = exp.find('/', slash + 1)) {
    paths.push_back("experiments/" + std::string(exp.substr(0, slash)) + "/");
    if (slash == std::string_view::npos) break;
  }
  const std::string chart_dir = "experiments/" + std::string(exp) + "/charts/";
  // An empty list leaves out charts/ itself, so a case that expects an empty charts directory
  // spells out its paths, as "no template set" does.
  if (charts.size() > 0) paths.push_back(chart_dir);
  for (std::string_view chart : charts) paths.push_back(chart_dir + std::string(chart));
  // Callers list the charts by step rather than by name, and the comparison with Made depends on
  // order.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The category step names its files and its icon after the category, here lab.
const Paths kCategoryCharts =
    ChartTree("lab/demo", {"lab.chartserviceversion.yaml", "lab.package.yaml", "icons/", "icons/lab.png"});
// Only the service version file and the icon carry the experiment's name; the other three file
// names are fixed.
const Paths kExperimentCharts = ChartTree("lab/demo", {"demo.chartserviceversion.yaml", "experiment.yaml", "rbac.yaml",
                                                        "engine.yaml", "icons/", "icons/demo.png"});
// Both steps together. They share one icons/ directory, so it is listed once.
const Paths kAllCharts =
    ChartTree("lab/demo", {"lab.chartserviceversion.yaml", "lab.package.yaml", "icons/", "icons/lab.png",
                           "demo.chartserviceversion.yaml", "experiment.yaml", "rbac.yaml", "engine.yaml",
                           "icons/demo.png"});

TEST(ChartE2E, ChartTypeSelectsTheSteps) {
  // Leaving out -t must give the same result as "-t all".
  const struct Case {
    std::vector<std::string> flags;
    Paths made;
  } cases[] = {
      {{}, kAllCharts},
      {{"-t", "all"}, kAllCharts},
      {{"-t", "category"}, kCategoryCharts},
      {{"--type=experiment"}, kExperimentCharts},
  };
  for (const Case& c : cases) {
    // back() must not be called on an empty vector, which is what the case without flags has.
    SCOPED_TRACE(c.flags.empty() ? "no -t" : c.flags.back());
    // A fresh repository for each case, so that Made lists nothing left by the case before.
    ScratchRepo repo;
    const ToolRun run = repo.Generate("chart", c.flags);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kSuccess);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(repo.Made(), c.made);
  }
}

TEST(ChartE2E, EachFileComesFromItsTemplateAndIconsAreCopies) {
  ScratchRepo repo;
  ASSERT_EQ(repo.Generate("chart").status, 0);
  // The output of each scratch template begins with the template's own file name, then the name
  // and category, so a file made from the wrong template shows at once. Only this beginning is
  // compared.
  const struct {
    const char* file;
    const char* text;
  } files[] = {
      {"lab.chartserviceversion.yaml", "category_chartserviceversion.tmpl: demo in lab\n"},
      {"lab.package.yaml", "package.tmpl: demo in lab\n"},
      {"demo.chartserviceversion.yaml", "experiment_chartserviceversion.tmpl: demo in lab\n"},
      {"experiment.yaml", "experiment_custom_resource.tmpl: demo in lab\n"},
      {"rbac.yaml", "experiment_rbac.tmpl: demo in lab\n"},
      {"engine.yaml", "experiment_engine.tmpl: demo in lab\n"},
  };
  for (const auto& f : files) {
    EXPECT_EQ(repo.Read(std::string("experiments/lab/demo/charts/") + f.file).substr(0, std::strlen(f.text)), f.text)
        << f.file;
  }
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/icons/lab.png"), ScratchRepo::kIcon);
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/icons/demo.png"), ScratchRepo::kIcon);
}

// The paths left behind show the order of the steps: what was made before the failure stays, and
// nothing later appears. Without the custom resource template, "-t all" still leaves the
// category's files and icon and the experiment's service version file, but no experiment.yaml,
// rbac.yaml or engine.yaml.
TEST(ChartE2E, StopsAtTheFirstFailure) {
  const struct Case {
    std::string what;
    std::function<void(ScratchRepo&)> setup;
    std::vector<std::string> flags;
    // Directories end in a slash, so "icons" without one is the file the setup put there. A
    // template that does not parse leaves no output file, not even an empty one.
    Paths made;
  } cases[] = {
      {"custom resource template missing",
       [](ScratchRepo& r) { ::unlink((r.tool_dir() + "/templates/experiment_custom_resource.tmpl").c_str()); },
       {"-t", "all"},
       ChartTree("lab/demo", {"lab.chartserviceversion.yaml", "lab.package.yaml", "icons/", "icons/lab.png",
                              "demo.chartserviceversion.yaml"})},
      {"no experiments directory",
       [](ScratchRepo& r) { ::rmdir((r / "experiments").c_str()); },
       {"-t", "all"},
       {}},
      {"no template set",
       [](ScratchRepo& r) {
         // The directories still appear with these templates gone, so they are made before the
         // first template is read.
         for (const std::string& name : kTemplateNames) ::unlink((r.tool_dir() + "/templates/" + name).c_str());
       },
       {"-t", "experiment"},
       {"experiments/lab/", "experiments/lab/demo/", "experiments/lab/demo/charts/"}},
      {"a file where the icon directory belongs",
       [](ScratchRepo& r) { sys::testing::WriteFileOrDie(r / "experiments/lab/demo/charts/icons", "in the way"); },
       {"-t", "all"},
       ChartTree("lab/demo", {"lab.chartserviceversion.yaml", "lab.package.yaml", "icons"})},
      // The icon directory comes only after the step's last file.
      {"engine template missing",
       [](ScratchRepo& r) { ::unlink((r.tool_dir() + "/templates/experiment_engine.tmpl").c_str()); },
       {"-t", "experiment"},
       ChartTree("lab/demo", {"demo.chartserviceversion.yaml", "experiment.yaml", "rbac.yaml"})},
      {"package template does not parse",
       [](ScratchRepo& r) { r.WriteTemplate("package.tmpl", "{{.Name"); },
       {"-t", "category"},
       ChartTree("lab/demo", {"lab.chartserviceversion.yaml"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchRepo repo;
    c.setup(repo);
    const ToolRun run = repo.Generate("chart", c.flags);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only the marker of a fatal line is looked for here; FailureMessages checks exact texts.
    EXPECT_TRUE(run.err.find(" error: ") != std::string::npos) << run.err;
    EXPECT_EQ(repo.Made(), c.made);
  }
}

TEST(ChartE2E, FailureMessages) {
  ScratchRepo repo;
  ::unlink((repo.tool_dir() + "/templates/experiment_custom_resource.tmpl").c_str());
  // A template is named relative to the tool directory, while the mkdir failure below gives the
  // full path from the repository root.
  EXPECT_TRUE(IsFatalLine(repo.Generate("chart").err,
                          "open ./templates/experiment_custom_resource.tmpl: no such file or directory"));

  ScratchRepo bare;
  ::rmdir((bare / "experiments").c_str());
  // The tool does not make experiments/ itself, so creating lab inside it is the first thing to
  // fail.
  EXPECT_TRUE(IsFatalLine(bare.Generate("chart").err,
                          "mkdir " + bare.root() + "/experiments/lab: no such file or directory"));
  EXPECT_EQ(bare.Made(), Paths{});
}

// The failed copy leaves two lines on standard error: the complaint from cp as an informational
// line, then the fatal line with the exit status.
TEST(ChartE2E, MissingDefaultIconStopsAfterTheCategoryFiles) {
  ScratchRepo repo;
  const std::string icon = repo.tool_dir() + "/icons/k8s.png";
  ::unlink(icon.c_str());
  const ToolRun run = repo.Generate("chart");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // The newline in cp's message is escaped inside the quotes, so the first real newline ends the
  // informational line.
  const std::size_t first_line = run.err.find('\n');
  // Without a newline the slices below mean nothing: npos + 1 wraps to 0, and both would be the
  // whole text.
  ASSERT_NE(first_line, std::string::npos) << run.err;
  EXPECT_TRUE(IsPlainInfoLine(run.err.substr(0, first_line + 1),
                              "\"Error String: cp: cannot stat '" + icon + "': No such file or directory\\n\""))
      << run.err;
  EXPECT_TRUE(IsFatalLine(run.err.substr(first_line + 1), "unable to copy file, err: exit status 1")) << run.err;
  // icons/ is made before the copy and stays behind empty. The experiment step has not begun, so
  // none of its files are here.
  EXPECT_EQ(repo.Made(), ChartTree("lab/demo", {"lab.chartserviceversion.yaml", "lab.package.yaml", "icons/"}));
}

// When name and category are equal, both steps write the same service version file and the same
// icon, so charts/ holds seven entries instead of nine. Names with spaces must stay whole in each
// path, the icon copies included.
TEST(ChartE2E, NameAndCategoryShapeThePaths) {
  const struct Case {
    std::string name, category;
    std::vector<std::string> flags;
    Paths made;
  } cases[] = {
      // The experiment's files land on the category's a moment later.
      {"lab", "lab", {}, ChartTree("lab/lab", {"lab.chartserviceversion.yaml", "lab.package.yaml", "icons/",
                                               "icons/lab.png", "experiment.yaml", "rbac.yaml", "engine.yaml"})},
      {"my demo", "a b", {},
       ChartTree("a b/my demo", {"a b.chartserviceversion.yaml", "a b.package.yaml", "icons/", "icons/a b.png",
                                 "my demo.chartserviceversion.yaml", "experiment.yaml", "rbac.yaml", "engine.yaml",
                                 "icons/my demo.png"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\", category \"" + c.category + "\"");
    ScratchRepo repo;
    repo.WriteNameAndCategory(c.name, c.category);
    const ToolRun run = repo.Generate("chart", c.flags);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(repo.Made(), c.made);
  }
  ScratchRepo same;
  same.WriteNameAndCategory("lab", "lab");
  ASSERT_EQ(same.Generate("chart").status, 0);
  // The listing cannot tell which step wrote the shared file, but its text can: the experiment
  // step runs last and replaces the category's version.
  EXPECT_EQ(same.Read("experiments/lab/lab/charts/lab.chartserviceversion.yaml"),
            "experiment_chartserviceversion.tmpl: lab in lab\n");
  // The experiment step has no file of this name, so the category's text survives.
  EXPECT_EQ(same.Read("experiments/lab/lab/charts/lab.package.yaml"), "package.tmpl: lab in lab\n");
}

TEST(ChartE2E, SecondRunReplacesOnlyTheSelectedType) {
  ScratchRepo repo;
  ASSERT_EQ(repo.Generate("chart").status, 0);
  // One template of each type and the common source icon change, so anything the second run
  // rewrites shows its new content.
  repo.WriteTemplate("package.tmpl", "v2");
  repo.WriteTemplate("experiment_rbac.tmpl", "v2");
  sys::testing::WriteFileOrDie(repo.tool_dir() + "/icons/k8s.png", "new icon");
  const ToolRun run = repo.Generate("chart", {"-t", "category"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kSuccess);
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/lab.package.yaml"), "v2");
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/icons/lab.png"), "new icon");
  // This template changed too, so the old text proves that the experiment step did not run.
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/rbac.yaml"), "experiment_rbac.tmpl: demo in lab\n");
  // Both icons come from the same source, yet only the category's copy was renewed.
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/icons/demo.png"), ScratchRepo::kIcon);
  // The second run overwrites in place and leaves no extra files behind.
  EXPECT_EQ(repo.Made(), kAllCharts);
}

TEST(ChartE2E, ShippedTemplatesMakeTheEightFiles) {
  ScratchRepo repo;
  // The shipped templates may change their wording, so this test checks file names, icons and one
  // rendered name rather than whole texts.
  repo.UseShippedTemplates();
  const ToolRun run = repo.Generate("chart");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kSuccess);
  EXPECT_EQ(repo.Made(), kAllCharts);
  // Reading the source icon from the repository avoids fixing its bytes in the test.
  const std::string icon = repo.Read("contribute/developer-guide/icons/k8s.png");
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/icons/lab.png"), icon);
  EXPECT_EQ(repo.Read("experiments/lab/demo/charts/icons/demo.png"), icon);
  EXPECT_NE(repo.Read("experiments/lab/demo/charts/rbac.yaml").find("demo"), std::string::npos);
}

}  // namespace
}  // namespace e2e
