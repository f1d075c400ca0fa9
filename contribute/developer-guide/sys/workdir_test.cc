/*
 * Checks when PWD is believed and when the system's answer replaces it, using a real directory
 * that can also be reached through a symbolic link. Each case enters the directory first and then
 * overrides PWD, since the code under test compares the two.
 */
#include "sys/workdir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "sys/test_support.h"

namespace sys {
namespace {

using sys::testing::ScopedChdir;
using sys::testing::ScopedEnv;
using sys::testing::ScratchDir;

// The path must exist: realpath gives null otherwise, and no string can be built from that.
std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  std::string text = real;
  std::free(real);
  return text;
}

std::string WorkingDirectoryOrMessage() {
  std::string dir;
  const errors::Error err = WorkingDirectory(&dir);
  return err ? "error: " + err.message() : dir;
}

class WorkingDirectoryTest : public ::testing::Test {
 protected:
  WorkingDirectoryTest() {
    sys::testing::MakeDirsOrDie(scratch_ / "real/dir");
    sys::testing::MakeDirsOrDie(scratch_ / "other");
    EXPECT_EQ(::symlink((scratch_ / "real").c_str(), (scratch_ / "link").c_str()), 0);
  }
  ScratchDir scratch_;
};

TEST_F(WorkingDirectoryTest, TakesPwdOnlyWhenItNamesTheSameDirectory) {
  // The system's answer has its symbolic links resolved, so the expected path is resolved too, in
  // case TMPDIR lies behind a link.
  const std::string real = RealPath(scratch_ / "real/dir");
  ScopedChdir in(real);
  const struct {
    std::optional<std::string> pwd;
    std::string want;
  } cases[] = {
      {std::nullopt, real},
      {"", real},
      {"relative/dir", real},
      {"/nonexistent/dir", real},
      // Names another directory: the system's answer wins.
      {scratch_ / "other", real},
      // Through a symbolic link: the link's path is kept, as the user typed it.
      {scratch_ / "link/dir", scratch_ / "link/dir"},
      {scratch_.path() + "//link/./dir/", scratch_.path() + "//link/./dir/"},
  };
  for (const auto& c : cases) {
    ScopedEnv pwd("PWD", c.pwd ? c.pwd->c_str() : nullptr);
    EXPECT_EQ(WorkingDirectoryOrMessage(), c.want) << c.pwd.value_or("(unset)");
  }
}

TEST_F(WorkingDirectoryTest, RemovedDirectoryCannotBeNamed) {
  const std::string doomed = scratch_ / "doomed";
  sys::testing::MakeDirsOrDie(doomed);
  ScopedChdir in(doomed);
  // The process still stands in the removed directory, so "." can be queried. PWD now names
  // nothing and is passed over, which leaves getcwd to fail.
  ASSERT_EQ(::rmdir(doomed.c_str()), 0);
  ScopedEnv pwd("PWD", doomed.c_str());
  EXPECT_EQ(WorkingDirectoryOrMessage(), "error: getwd: no such file or directory");
}

}  // namespace
}  // namespace sys
