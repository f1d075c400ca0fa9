/*
 * Checks the path functions in two ways. The text functions run over tables of input and expected
 * result, with no file needed to exist. The ones that ask the system work in a scratch directory
 * and are compared with exact errno values, since callers tell failures apart by them.
 */
#include "sys/path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sys/test_support.h"

namespace sys {
namespace {

using sys::testing::ScratchDir;

// In "/a/b/../../.." two elements are undone and the third ".." is dropped at the root. The last
// case gives its length, 7, because a view made from the bare literal would end at the NUL;
// CleanPath treats that byte as part of an element.
TEST(CleanPathTest, NormalisesOnTextAlone) {
  const struct {
    std::string_view in, want;
  } cases[] = {
      {"", "."},
      {"/", "/"},
      {"//", "/"},
      {"/..", "/"},
      {"/../..", "/"},
      {"/../a", "/a"},
      {"/a/b/c/..", "/a/b"},
      {"/a//b/./c/", "/a/b/c"},
      {"/home/u//repo/./contribute/developer-guide/..", "/home/u/repo/contribute"},
      {"/a/b/../../..", "/"},
      {"a/../..", ".."},
      {"../../a", "../../a"},
      {"a/./b/", "a/b"},
      {"./", "."},
      {"./cp", "cp"},
      {"..a/b..", "..a/b.."},
      {"abc/...", "abc/..."},
      {"a/b/c/../../..", "."},
      {std::string_view("/a\0b/..", 7), "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPath(c.in), c.want) << "in: " << c.in;
}

TEST(DirPathTest, KeepsEverythingUpToTheLastSlash) {
  const struct {
    std::string_view in, want;
  } cases[] = {
      {"/a/b", "/a"},    {"/a/b/", "/a/b"}, {"/a", "/"}, {"/", "/"},  {"x", "."},
      {"", "."},         {"a/b", "a"},      {"//a", "/"}, {"/a//b", "/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(DirPath(c.in), c.want) << "in: " << c.in;
}

TEST(DirPathTest, GrandparentOfTheWorkingDirectoryIsTheRepositoryRoot) {
  const struct {
    std::string_view work_dir, root;
  } cases[] = {
      {"/home/u/repo/contribute/developer-guide", "/home/u/repo"},
      {"/home/u//repo/./contribute/developer-guide/", "/home/u/repo"},
      {"/a/b/c", "/a"},
      {"/a/b", "/"},
      {"/a", "/"},
      {"/", "/"},
  };
  for (const auto& c : cases) {
    // The added ".." takes one level and DirPath the next: "/a/b/c" becomes "/a/b", then "/a".
    // From "/a" the first step already reaches "/", which stays.
    EXPECT_EQ(DirPath(CleanPath(std::string(c.work_dir) + "/..")), c.root) << c.work_dir;
  }
}

TEST(StatErrnoTest, TellsMissingFromOtherFailures) {
  ScratchDir scratch;
  sys::testing::WriteFileOrDie(scratch / "file", "x");
  EXPECT_EQ(StatErrno(scratch.path()), 0);
  EXPECT_EQ(StatErrno(scratch / "file"), 0);
  EXPECT_EQ(StatErrno(scratch / "missing"), ENOENT);
  EXPECT_EQ(StatErrno(scratch / "file/below"), ENOTDIR);
  EXPECT_EQ(StatErrno(std::string_view("/\0", 2)), EINVAL);
}

TEST(MakeDirectoryTest, MakesOneLevelWithMode0755LessTheUmask) {
  ScratchDir scratch;
  // A fixed umask makes the result predictable: 0755 less 027 is 0750. The old one is put back
  // before the first assertion, since a failed ASSERT leaves the test at once.
  const mode_t old_mask = ::umask(027);
  const int made = MakeDirectoryErrno(scratch / "d");
  ::umask(old_mask);
  ASSERT_EQ(made, 0);
  struct stat st;
  ASSERT_EQ(::stat((scratch / "d").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST(MakeDirectoryTest, FailuresAreTheSystemsErrnoValues) {
  ScratchDir scratch;
  EXPECT_EQ(MakeDirectoryErrno(scratch / "no/d"), ENOENT);
  EXPECT_EQ(MakeDirectoryErrno(scratch.path()), EEXIST);
  ASSERT_EQ(::symlink("nowhere", (scratch / "dangling").c_str()), 0);
  EXPECT_EQ(MakeDirectoryErrno(scratch / "dangling"), EEXIST);
  EXPECT_EQ(MakeDirectoryErrno(std::string_view("d\0e", 3)), EINVAL);
  // A path cut short at its NUL would have made "d" in the working directory.
  EXPECT_FALSE(sys::testing::Exists("d"));
}

}  // namespace
}  // namespace sys
