/*
 * Tests the checks on missing names, chart types and reused names by their exact messages. The
 * first two need only strings. The reuse tests build a real directory tree in a scratch root,
 * because the answer depends on directories, regular files and links found there. An empty message
 * stands for a pass throughout.
 */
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

// A repository root with experiments/{a/x/, z/x/, lab/demo/, c/x (a file),
// p/q/, to-lab -> lab} beside chaoslib/.
class RefuseNameUsedElsewhereTest : public ::testing::Test {
 protected:
  RefuseNameUsedElsewhereTest() {
    // Both a and z hold an experiment x, so the tests can tell which of two clashes is reported.
    for (const char* dir : {"experiments/a/x", "experiments/z/x", "experiments/lab/demo", "experiments/p/q",
                            "chaoslib/quelm"}) {
      MakeDirsOrDie(root_ / dir);
    }
    sys::testing::WriteFileOrDie(root_ / "experiments/c/x", "");
    ::symlink("lab", (root_ / "experiments/to-lab").c_str());
  }
  // The message of the check run against the fixture's root, empty when the name may be used.
  std::string Refusal(const std::string& name, const std::string& category) const {
    return refuseNameUsedElsewhere(root_.path(), Named(name, category)).message();
  }
  // Spells out the expected message by hand, so a change of wording in the check makes the tests
  // fail.
  std::string UsedBy(const std::string& name, const std::string& other) const {
    return "name \"" + name + "\" is already used by experiments/" + other + "/" + name +
           ": its chaos library chaoslib/quelm/" + name + " would be overwritten";
  }
  ScratchDir root_;
};

TEST_F(RefuseNameUsedElsewhereTest, AnotherCategorysExperimentIsRefused) {
  EXPECT_EQ(Refusal("x", "lab"), UsedBy("x", "a"));  // a before z, whatever the listing order
  // The category "new" has no directory yet; the clash is found all the same.
  EXPECT_EQ(Refusal("x", "new"), UsedBy("x", "a"));
  EXPECT_EQ(Refusal("x", "z"), UsedBy("x", "a"));
  // to-lab/demo is the same directory under a link, but "lab" sorts before "to-lab" and is named.
  EXPECT_EQ(Refusal("demo", "a"), UsedBy("demo", "lab"));
}

// The trailing slash goes away when the path is cleaned, so "lab/" gives the same root as "lab".
// For "to-lab" the texts differ and only the file comparison shows that lab/demo is the run's own
// directory.
TEST_F(RefuseNameUsedElsewhereTest, WhatIsNoOtherExperimentPasses) {
  const struct {
    std::string what, name, category;
  } cases[] = {
      {"the same category again", "demo", "lab"},
      {"a name nobody uses", "fresh", "lab"},
      {"a regular file of that name", "c-only", "lab"},
      {"the same category written with a trailing slash", "demo", "lab/"},
      {"the same category through a link", "demo", "to-lab"},
      {"an own category holding a slash", "q", "p/q"},
      {"the directory above experiments/", "chaoslib", "lab"},
      {"experiments/ itself", "experiments", "lab"},
  };
  // The name c-only exists nowhere else, so this regular file is the only thing that row can meet.
  sys::testing::WriteFileOrDie(root_ / "experiments/c/c-only", "");
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.name, c.category), "") << c.what;
}

// First the root has no experiments directory, which passes; then it has one that can be searched
// but not listed, which must give the listing's error.
TEST(RefuseNameUsedElsewhereListingTest, NoExperimentsIsLeftToTheMakeAnUnlistableOneIsNot) {
  ScratchDir root;
  EXPECT_THAT(refuseNameUsedElsewhere(root.path(), Named("x", "lab")), errors::IsOk());

  MakeDirsOrDie(root / "experiments/a/x");
  ::chmod((root / "experiments").c_str(), 0311);  // searchable, not readable
  // Root ignores permission bits, so the check has to run as another user to be denied, and that
  // user must be able to reach the scratch directory; where it can't, the test is skipped.
  sys::testing::GiveToUnprivilegedUser(root.path());
  if (const std::string why = sys::testing::WhyUnreachableByOthers(root.path()); !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(sys::testing::RunUnprivileged([&] {
              return refuseNameUsedElsewhere(root.path(), Named("x", "lab")).message();
            }),
            "open " + (root / "experiments") + ": permission denied");
}

}  // namespace
}  // namespace generate_experiment
