/*
 * Checks the text functions with tables of inputs and expected results, and the file system
 * functions against a scratch directory. The tables concentrate on roots, repeated slashes,
 * leading ".." elements and names that merely contain dots. The system cases pin exact errno
 * values and messages, including those for paths holding a NUL byte.
 */
#include "sys/path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "errors/error_matchers.h"
#include "sys/test_support.h"

namespace sys {
namespace {

using sys::testing::ScratchDir;

TEST(CleanPathTest, NormalisesOnTextAlone) {
  // Dots are special only as whole elements, so "..a", "b.." and "..." survive. The last input
  // needs an explicit length because a plain literal would end at its NUL; the element "a\0b" is
  // then removed as one by the "..".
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
    // Appending "/.." and taking DirPath climbs two levels: "/a/b/c/.." cleans to "/a/b", whose
    // directory is "/a". From "/a" or "/" the climb stops at the root.
    EXPECT_EQ(DirPath(CleanPath(std::string(c.work_dir) + "/..")), c.root) << c.work_dir;
  }
}

TEST(StatErrnoTest, TellsMissingFromOtherFailures) {
  ScratchDir scratch;
  sys::testing::WriteFileOrDie(scratch / "file", "x");
  EXPECT_EQ(StatErrno(scratch.path()), 0);
  EXPECT_EQ(StatErrno(scratch / "file"), 0);
  EXPECT_EQ(StatErrno(scratch / "missing"), ENOENT);
  // A regular file used as a directory gives ENOTDIR, which must stay distinct from the ENOENT of
  // a missing name.
  EXPECT_EQ(StatErrno(scratch / "file/below"), ENOTDIR);
  // Cut at the NUL, this path would be "/" and the query would succeed with 0.
  EXPECT_EQ(StatErrno(std::string_view("/\0", 2)), EINVAL);
}

TEST(MakeDirectoryTest, MakesOneLevelWithMode0755LessTheUmask) {
  ScratchDir scratch;
  // A fixed mask makes the expected mode independent of the environment: 0755 without the bits of
  // 027 is 0750. The mask is process-wide, so it is restored before an assertion can leave the
  // test.
  const mode_t old_mask = ::umask(027);
  const errors::Error made = MakeDirectory(scratch / "d");
  ::umask(old_mask);
  ASSERT_THAT(made, errors::IsOk());
  struct stat st;
  ASSERT_EQ(::stat((scratch / "d").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST(MakeDirectoryTest, FailuresReadAsTheSystemReportsThem) {
  ScratchDir scratch;
  // The parent "no" does not exist, which shows that only one level is made.
  const std::string missing_parent = scratch / "no/d";
  EXPECT_EQ(MakeDirectory(missing_parent).message(), "mkdir " + missing_parent + ": no such file or directory");
  EXPECT_EQ(MakeDirectory(scratch.path()).message(), "mkdir " + scratch.path() + ": file exists");
  const std::string with_nul("d\0e", 3);
  EXPECT_EQ(MakeDirectory(with_nul).message(), "mkdir " + with_nul + ": invalid argument");
  // "d" is what the system would have created in the working directory had the name been cut at
  // its NUL byte.
  EXPECT_FALSE(sys::testing::Exists("d"));
}

}  // namespace
}  // namespace sys
