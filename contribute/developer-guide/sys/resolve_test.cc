/*
 * Checks path resolution on a real tree of folders and links, and the text-only containment test
 * on plain strings. The same table of paths goes through a fresh resolver and a shared one, so
 * remembered folders must not change an answer.
 */
#include "sys/resolve.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/test_support.h"

namespace sys {
namespace {

using testing::ScratchDir;

TEST(ResolvePathTest, FollowsLinksAsFarAsTheyExist) {
  ScratchDir scratch;
  const std::string real = ResolvePath(scratch.path()).path;  // TMPDIR may itself be a link
  testing::MakeDirsOrDie(scratch / "repo/experiments");
  testing::MakeDirsOrDie(scratch / "elsewhere");
  testing::WriteFileOrDie(scratch / "repo/file", "");
  // Relative targets count from repo/, so "out" leads to the sibling folder elsewhere and "in" to
  // repo/experiments.
  ASSERT_EQ(::symlink("../elsewhere", (scratch / "repo/out").c_str()), 0);
  ASSERT_EQ(::symlink("experiments", (scratch / "repo/in").c_str()), 0);
  ASSERT_EQ(::symlink("/nowhere/at/all", (scratch / "repo/dangling").c_str()), 0);
  ASSERT_EQ(::symlink("loop", (scratch / "repo/loop").c_str()), 0);
  // In "repo/in/new/deeper" the link becomes experiments, "new" is not found, and the rest is
  // appended as text with exists false. The loop case stops at the link limit and keeps the link's
  // own name.
  const struct {
    std::string path, want;
    bool exists;
  } cases[] = {
      {"repo", "/repo", true},
      {"repo//experiments/./", "/repo/experiments", true},
      {"repo/in/new/deeper", "/repo/experiments/new/deeper", false},
      {"repo/out/x", "/elsewhere/x", false},
      {"repo/out/../repo/in", "/repo/experiments", true},  // ".." after the link, as the system takes it
      {"repo/file/below", "/repo/file/below", false},
      {"repo/loop/x", "/repo/loop/x", false},
  };
  // One resolver remembers the folders it met: the answers stay the same,
  // in any order, also for a path asked twice.
  PathResolver shared;
  // In the second round the shared resolver can start from folders it remembered in the first.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      for (const ResolvedPath& resolved : {ResolvePath(scratch / c.path), shared.Resolve(scratch / c.path)}) {
        EXPECT_EQ(resolved.path, real + c.want) << c.path;
        EXPECT_EQ(resolved.exists, c.exists) << c.path;
      }
    }
  }
  // This target is absolute and lies outside the scratch folder, so it cannot share the table's
  // common prefix.
  EXPECT_EQ(ResolvePath(scratch / "repo/dangling/x").path, "/nowhere/at/all/x");
  EXPECT_TRUE(S_ISDIR(ResolvePath(scratch / "repo/in").mode));
}

TEST(IsWithinTest, ComparesWholeElements) {
  EXPECT_TRUE(IsWithin("/a/b", "/a/b"));
  EXPECT_TRUE(IsWithin("/a/b/c", "/a/b"));
  // The text "/a/b" does begin "/a/bc", but the next character is not a slash.
  EXPECT_FALSE(IsWithin("/a/bc", "/a/b"));
  EXPECT_FALSE(IsWithin("/a", "/a/b"));
  EXPECT_TRUE(IsWithin("/anything", "/"));
}

}  // namespace
}  // namespace sys
