#include "generate_experiment/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "sys/test_support.h"

namespace generate_experiment {
namespace {

using sys::testing::ScratchDir;

// What stands at `path` afterwards: "dir 755", "file", "missing".
std::string Describe(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  if (!S_ISDIR(st.st_mode)) return "file";
  char mode[8];
  std::snprintf(mode, sizeof mode, "%o", st.st_mode & 07777);
  return std::string("dir ") + mode;
}

TEST(CreateDirectoryIfNotPresentTest, MakesOneLevelOnlyWhenNothingIsThere) {
  const struct Case {
    std::string what;
    std::function<void(const ScratchDir&)> setup;
    std::string path;  // below the scratch directory
    std::string want;
  } cases[] = {
      {"missing", [](const ScratchDir&) {}, "d", "dir 755"},
      {"trailing slash", [](const ScratchDir&) {}, "icons/", "dir 755"},
      {"existing directory keeps its mode",
       [](const ScratchDir& s) {
         sys::testing::MakeDirsOrDie(s / "d");
         ::chmod((s / "d").c_str(), 0700);
       },
       "d", "dir 700"},
      {"regular file in the way", [](const ScratchDir& s) { sys::testing::WriteFileOrDie(s / "d", "x"); }, "d",
       "file"},
      {"missing parent", [](const ScratchDir&) {}, "no/d", "missing"},
      {"parent is a file", [](const ScratchDir& s) { sys::testing::WriteFileOrDie(s / "f", "x"); }, "f/d",
       "missing"},
      {"dangling symbolic link",
       [](const ScratchDir& s) { ::symlink((s / "nowhere").c_str(), (s / "d").c_str()); }, "d", "file"},
  };
  const mode_t old_mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    c.setup(scratch);
    createDirectoryIfNotPresent(scratch / c.path);
    EXPECT_EQ(Describe(scratch / c.path), c.want);
  }
  ::umask(old_mask);
}

}  // namespace
}  // namespace generate_experiment
