/*
 * Runs the real cp as well as a scripted one, steering which is found through PATH, and checks the
 * copied bytes and the exact failure messages.
 */
#include "generate_experiment/copy.h"

#include <gtest/gtest.h>

#include "errors/error_matchers.h"
#include "sys/test_support.h"

namespace generate_experiment {
namespace {

using sys::testing::ReadFileOrMissing;
using sys::testing::ScopedEnv;
using sys::testing::ScratchDir;

TEST(CopyTest, CopiesWithTheSystemCp) {
  ScratchDir scratch;
  // The explicit length of 9 keeps the embedded zero byte and the four bytes after it, which a
  // plain C string would lose. The blank, quotes and star in the names would be altered by a
  // shell.
  sys::testing::WriteFileOrDie(scratch / "src icon.png", std::string("\x89PNG\0data", 9));
  EXPECT_THAT(generate_experiment::copy(scratch / "src icon.png", scratch / "a 'b' *.png"), errors::IsOk());
  EXPECT_EQ(ReadFileOrMissing(scratch / "a 'b' *.png"), std::string("\x89PNG\0data", 9));
}

TEST(CopyTest, FailuresCarryTheFixedWords) {
  ScratchDir scratch;
  sys::testing::WriteScriptOrDie(scratch / "bin/cp", "exit 4");
  const struct {
    const char* path;
    std::string want;
  } cases[] = {
      {nullptr, "unable to copy file, err: exec: \"cp\": executable file not found in $PATH"},
      {"", "unable to copy file, err: exec: \"cp\": executable file not found in $PATH"},
      {"/usr/bin:/bin", "unable to copy file, err: exit status 1"},
  };
  for (const auto& c : cases) {
    ScopedEnv path("PATH", c.path);
    EXPECT_EQ(generate_experiment::copy(scratch / "missing", scratch / "dest").message(), c.want);
  }
  // The scripted cp exits with 4, which shows that the status is passed on as it is.
  ScopedEnv path("PATH", (scratch / "bin").c_str());
  EXPECT_EQ(generate_experiment::copy("a", "b").message(), "unable to copy file, err: exit status 4");
}

}  // namespace
}  // namespace generate_experiment
