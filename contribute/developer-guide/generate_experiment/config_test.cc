/*
 * Checks that an attribute file ends up in the record and that read and decode failures come back
 * with their exact wording. Each test writes its input into a scratch directory of its own and
 * compares either the whole record or the full message, so a change in a prefix or in the path's
 * spelling shows up here.
 */
#include "generate_experiment/config.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/error_matchers.h"
#include "sys/test_support.h"

namespace generate_experiment {
namespace {

using sys::testing::ScratchDir;
using sys::testing::WriteFileOrDie;

TEST(GetConfig, FillsTheRecordFromTheFile) {
  ScratchDir dir;
  WriteFileOrDie(dir / "attribute.yaml", "name: pod-delete\ncategory: generic\nkeywords: [pods]\n");
  types::Experiment experimentDetails;
  ASSERT_THAT(getConfig(experimentDetails, dir / "attribute.yaml"), errors::IsOk());
  // The fields not named here keep their defaults, so the comparison also proves that decoding
  // filled nothing else.
  EXPECT_TRUE(experimentDetails == (types::Experiment{.Name = "pod-delete", .Category = "generic", .Keywords = {"pods"}}));
}

TEST(GetConfig, ResolvesARelativePathAgainstTheWorkingDirectory) {
  ScratchDir dir;
  WriteFileOrDie(dir / "sub/attribute.yaml", "name: relative\n");
  // Declared after the scratch directory and therefore destroyed before it, so the working
  // directory is restored while that directory still stands.
  sys::testing::ScopedChdir chdir(dir.path());
  types::Experiment experimentDetails;
  ASSERT_THAT(getConfig(experimentDetails, "./sub/../sub/attribute.yaml"), errors::IsOk());
  EXPECT_EQ(experimentDetails.Name, "relative");
}

TEST(GetConfig, ReadFailuresKeepThePathAsWritten) {
  ScratchDir dir;
  // A directory in place of the file can be opened but not read, which gives the "read charts"
  // message rather than an "open" one.
  sys::testing::MakeDirsOrDie(dir / "charts");
  sys::testing::ScopedChdir chdir(dir.path());
  const struct {
    std::string path, message;
  } cases[] = {
      {"missing.yaml", "Unable to read the yaml file, err: open missing.yaml: no such file or directory"},
      {"./nowhere/../missing.yaml",
       "Unable to read the yaml file, err: open ./nowhere/../missing.yaml: no such file or directory"},
      {"charts", "Unable to read the yaml file, err: read charts: is a directory"},
      {"", "Unable to read the yaml file, err: open : no such file or directory"},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so that the comparison with a default one below shows what
    // this failed read alone did to it.
    types::Experiment experimentDetails;
    EXPECT_EQ(getConfig(experimentDetails, c.path).message(), c.message) << c.path;
    EXPECT_TRUE(experimentDetails == types::Experiment{});
  }
}

// Root reads any file, so the read runs as an unprivileged user.
TEST(GetConfig, AnUnreadableFileIsAReadFailure) {
  ScratchDir dir;
  // Mode 0000 leaves no read bit for anyone, the owner included.
  WriteFileOrDie(dir / "secret.yaml", "name: x\n", 0000);
  sys::testing::GiveToUnprivilegedUser(dir.path());
  if (const std::string why = sys::testing::WhyUnreachableByOthers(dir.path()); !why.empty()) GTEST_SKIP() << why;
  // The callback returns only the message text, and the comparison is made outside it.
  EXPECT_EQ(sys::testing::RunUnprivileged([&] {
              types::Experiment experimentDetails;
              return getConfig(experimentDetails, dir / "secret.yaml").message();
            }),
            "Unable to read the yaml file, err: open " + (dir / "secret.yaml") + ": permission denied");
}

TEST(GetConfig, DecodingFailuresAreWrapped) {
  ScratchDir dir;
  const struct {
    std::string contents, message;
  } cases[] = {
      {"keywords: chaos\n",
       "Unable to unmarshal, err: yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `chaos` into []string"},
      {"name: a: b\n", "Unable to unmarshal, err: yaml: mapping values are not allowed in this context"},
      {"name: *x\n", "Unable to unmarshal, err: yaml: unknown anchor 'x' referenced"},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file. The three contents fail in different ways: a scalar
    // where a list is wanted, a second mapping on one line, and an alias without an anchor.
    WriteFileOrDie(dir / "attribute.yaml", c.contents);
    types::Experiment experimentDetails;
    EXPECT_EQ(getConfig(experimentDetails, dir / "attribute.yaml").message(), c.message) << c.contents;
  }
}

// An empty file leaves the record at its defaults; missing names are refused later, by
// GenerateExperiment.
TEST(GetConfig, EmptyFileIsNoError) {
  ScratchDir dir;
  WriteFileOrDie(dir / "attribute.yaml", "");
  types::Experiment experimentDetails;
  EXPECT_THAT(getConfig(experimentDetails, dir / "attribute.yaml"), errors::IsOk());
  EXPECT_TRUE(experimentDetails == types::Experiment{});
}

}  // namespace
}  // namespace generate_experiment
