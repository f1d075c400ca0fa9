#include "generate_experiment/refusals.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "errors/error_matchers.h"
#include "sys/test_support.h"

namespace generate_experiment {
namespace {

using sys::testing::MakeDirsOrDie;
using sys::testing::ScratchDir;

// Builds an experiment with just the two fields that these checks read.
types::Experiment Named(std::string name, std::string category) {
  types::Experiment experiment;
  experiment.Name = std::move(name);
  experiment.Category = std::move(category);
  return experiment;
}

TEST(RefuseEscapingPathsTest, OnlyAParentElementIsRefused) {
  const struct {
    std::string name, category, want;
  } cases[] = {
      {"demo", "lab", ""},
      {"", "", ""},
      {"a/b", "c/d", ""},
      {"...", "..x", ""},
      {"x..", ".. ", ""},
      {"/abs", "./here", ""},
      {"..", "lab", R"(invalid name "..": a ".." path element would leave the repository)"},
      {"../x", "lab", R"(invalid name "../x": a ".." path element would leave the repository)"},
      {"a/..", "lab", R"(invalid name "a/..": a ".." path element would leave the repository)"},
      {"a//../b", "lab", R"(invalid name "a//../b": a ".." path element would leave the repository)"},
      {"demo", "../../etc", R"(invalid category "../../etc": a ".." path element would leave the repository)"},
      {"../n", "../c", R"(invalid name "../n": a ".." path element would leave the repository)"},
      {"\xff/..", "lab", R"(invalid name "\xff/..": a ".." path element would leave the repository)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refuseEscapingPaths(Named(c.name, c.category)).message(), c.want) << c.name << " / " << c.category;
  }
}

TEST(RefuseNonFolderNamesTest, OnlyOneFolderNamePasses) {
  const std::string reason = R"(: it must be a single folder name, not "." and without "/")";
  const struct {
    std::string name, category, want;
  } cases[] = {
      {"demo", "lab", ""},
      {".x", "x.", ""},
      {"my demo", " ", ""},
      {"...", "..", ""},  // ".." is refuseEscapingPaths's
      {".", "lab", R"(invalid name ".")" + reason},
      {"/", "lab", R"(invalid name "/")" + reason},
      {"a/b", "lab", R"(invalid name "a/b")" + reason},
      {"./x", "lab", R"(invalid name "./x")" + reason},
      {"x/", "lab", R"(invalid name "x/")" + reason},
      {"demo", ".", R"(invalid category ".")" + reason},
      {"demo", "/", R"(invalid category "/")" + reason},
      {"demo", "a/b", R"(invalid category "a/b")" + reason},
      {"demo", "./x", R"(invalid category "./x")" + reason},
      {"a/b", ".", R"(invalid name "a/b")" + reason},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refuseNonFolderNames(Named(c.name, c.category)).message(), c.want) << c.name << " / " << c.category;
  }
}

// With both fields empty the name is reported, so the order of the two checks is part of what is
// tested. A single space counts as given.
TEST(RefuseMissingNamesTest, NameFirstThenCategory) {
  const struct {
    std::string name, category, want;
  } cases[] = {
      {"", "", "the attribute file gives no name"},
      {"", "lab", "the attribute file gives no name"},
      {"demo", "", "the attribute file gives no category"},
      {"demo", "lab", ""},
      {" ", " ", ""},  // only what is missing; odd values are the contributor's
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refuseMissingNames(Named(c.name, c.category)).message(), c.want) << c.name << " / " << c.category;
  }
}

// Matching is exact: a plural, a capital, a trailing space and the empty string are all refused.
// The last row shows that quotes and newlines are escaped in the message.
TEST(RefuseUnknownChartTypeTest, OnlyTheThreeTypesExactly) {
  for (const char* type : {"all", "category", "experiment"}) EXPECT_THAT(refuseUnknownChartType(type), errors::IsOk()) << type;
  const struct {
    std::string type, want;
  } cases[] = {
      {"experiments", R"(invalid chart type "experiments": want "all", "category" or "experiment")"},
      {"Experiment", R"(invalid chart type "Experiment": want "all", "category" or "experiment")"},
      {"", R"(invalid chart type "": want "all", "category" or "experiment")"},
      {"all ", R"(invalid chart type "all ": want "all", "category" or "experiment")"},
      {"a\"b\n", R"(invalid chart type "a\"b\n": want "all", "category" or "experiment")"},
  };
  for (const auto& c : cases) EXPECT_EQ(refuseUnknownChartType(c.type).message(), c.want) << c.type;
}

// The first refusal that applies wins; each mode has its own last one, and
// the root is looked for only after what the file and the command line say.
TEST(RefuseBeforeMakingTest, TheOrderARunMeetsThem) {
  const std::string usedByA =
      "name \"x\" is already used by experiments/a/x: its chaos library chaoslib/quelm/x would be overwritten";
  const std::string badType = R"(invalid chart type "bogus": want "all", "category" or "experiment")";
  const std::string notOneFolder = R"(: it must be a single folder name, not "." and without "/")";
  const std::string noRoot = "getwd: no such file or directory";
  const struct {
    std::string name, category;
    bool chartMode;
    std::string chartType;
    bool rootFound;
    std::string want;
  } cases[] = {
      {"../x", "", false, "all", false, R"(invalid name "../x": a ".." path element would leave the repository)"},
      {"", "..", true, "bogus", false, R"(invalid category "..": a ".." path element would leave the repository)"},
      {"", "a/b", false, "all", false, "the attribute file gives no name"},
      {"a/b", "", false, "all", false, "the attribute file gives no category"},
      {".", "lab", true, "bogus", false, R"(invalid name ".")" + notOneFolder},
      {"x", "a/b", false, "all", false, R"(invalid category "a/b")" + notOneFolder},
      {"x", "lab", true, "bogus", false, badType},
      {"x", "lab", true, "all", false, noRoot},
      {"x", "lab", false, "bogus", false, noRoot},
      {"x", "lab", true, "all", true, ""},  // charts bring no library
      {"x", "lab", false, "bogus", true, usedByA},  // no chart type in experiment mode
      {"x", "a", false, "all", true, ""},
  };
  ScratchDir root;
  MakeDirsOrDie(root / "experiments/a/x/experiment");
  for (const auto& c : cases) {
    RootLookup lookup;
    if (c.rootFound) {
      lookup.quelmRootDir = root.path();
    } else {
      lookup.failure = errors::Error::New(noRoot);
    }
    EXPECT_EQ(refuseBeforeMaking(Named(c.name, c.category), c.chartMode, c.chartType, lookup).message(), c.want)
        << c.name << " / " << c.category << (c.chartMode ? ", chart " : ", experiment ") << c.chartType;
  }
}

// A repository root with experiments/{a/x/experiment/, z/x/experiment/,
// lab/demo/experiment/, b/x/charts/, c/x (a file), to-lab -> lab} beside
// chaoslib/.
class RefuseNameUsedElsewhereTest : public ::testing::Test {
 protected:
  RefuseNameUsedElsewhereTest() {
    for (const char* dir : {"experiments/a/x/experiment", "experiments/z/x/experiment",
                            "experiments/lab/demo/experiment", "experiments/b/x/charts", "chaoslib/quelm"}) {
      MakeDirsOrDie(root_ / dir);
    }
    sys::testing::WriteFileOrDie(root_ / "experiments/c/x", "");
    ::symlink("lab", (root_ / "experiments/to-lab").c_str());
  }
  std::string Refusal(const std::string& name, const std::string& category) const {
    return refuseNameUsedElsewhere(root_.path(), Named(name, category)).message();
  }
  std::string UsedBy(const std::string& name, const std::string& other) const {
    return "name \"" + name + "\" is already used by experiments/" + other + "/" + name +
           ": its chaos library chaoslib/quelm/" + name + " would be overwritten";
  }
  ScratchDir root_;
};

TEST_F(RefuseNameUsedElsewhereTest, AnotherCategorysExperimentIsRefused) {
  EXPECT_EQ(Refusal("x", "lab"), UsedBy("x", "a"));  // a before z, whatever the listing order
  EXPECT_EQ(Refusal("x", "new"), UsedBy("x", "a"));
  EXPECT_EQ(Refusal("x", "b"), UsedBy("x", "a"));  // b's charts do not make it b's
  EXPECT_EQ(Refusal("x", "z"), UsedBy("x", "a"));
  EXPECT_EQ(Refusal("demo", "a"), UsedBy("demo", "lab"));
}

TEST_F(RefuseNameUsedElsewhereTest, WhatIsNoOtherExperimentPasses) {
  const struct {
    std::string what, name, category;
  } cases[] = {
      {"the same category again", "demo", "lab"},
      {"a name nobody uses", "fresh", "lab"},
      {"a regular file of that name", "c-only", "lab"},
      {"the same category through a link", "demo", "to-lab"},
  };
  sys::testing::WriteFileOrDie(root_ / "experiments/c/c-only", "");
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.name, c.category), "") << c.what;
}

// Only the experiment's sources make a name another category's: charts, a
// file named "experiment", or an experiment root without its sources do not.
TEST(RefuseNameUsedElsewhereSourcesTest, OnlyAnExperimentDirectoryCounts) {
  const struct {
    std::string what, other;  // below {root}/experiments/b/x
    bool directory;
    std::string want;
  } cases[] = {
      {"charts only", "charts/icons", true, ""},
      {"an empty experiment root", "", true, ""},
      {"a file named experiment", "experiment", false, ""},
      {"the experiment's sources", "experiment", true,
       "name \"x\" is already used by experiments/b/x: its chaos library chaoslib/quelm/x would be overwritten"},
  };
  for (const auto& c : cases) {
    ScratchDir root;
    const std::string path = root / ("experiments/b/x/" + c.other);
    if (c.directory) {
      MakeDirsOrDie(path);
    } else {
      sys::testing::WriteFileOrDie(path, "");
    }
    EXPECT_EQ(refuseNameUsedElsewhere(root.path(), Named("x", "a")).message(), c.want) << c.what;
  }
}

TEST(RefuseNameUsedElsewhereListingTest, NoExperimentsIsLeftToTheMakeAnUnlistableOneIsNot) {
  ScratchDir root;
  EXPECT_THAT(refuseNameUsedElsewhere(root.path(), Named("x", "lab")), errors::IsOk());

  MakeDirsOrDie(root / "experiments/a/x/experiment");
  ::chmod((root / "experiments").c_str(), 0311);  // searchable, not readable
  sys::testing::GiveToUnprivilegedUser(root.path());
  if (const std::string why = sys::testing::WhyUnreachableByOthers(root.path()); !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(sys::testing::RunUnprivileged([&] {
              return refuseNameUsedElsewhere(root.path(), Named("x", "lab")).message();
            }),
            "open " + (root / "experiments") + ": permission denied");
}

}  // namespace
}  // namespace generate_experiment
