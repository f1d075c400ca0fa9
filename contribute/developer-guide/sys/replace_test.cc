/*
 * Runs the replacement functions on real files in a scratch folder and on child processes, since
 * umask, size limits, signals and user identity belong to a whole process. A typical test lays out
 * files, links or modes, calls ReplaceFile or ReplaceFileBy, then checks the contents, the mode
 * bits and the folder's listing, where a leftover temporary file would show as an extra name. The
 * permission tests prepare their tree first and then act as an unprivileged user. The last test
 * covers the holding back of signals that the replacement depends on.
 */
#include "sys/replace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "errors/error_matchers.h"
#include "sys/file.h"
#include "sys/interrupts.h"
#include "sys/test_support.h"

namespace sys {
namespace {

using testing::ReadFileOrMissing;
using testing::ScratchDir;
using testing::WriteFileOrDie;

// Uses lstat, so a link reports itself and not its target, which the link tests rely on. A missing
// path gives 0, a value no existing file has because its type bits are set.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The names in `dir`: no temporary file may stay behind.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  EXPECT_THAT(ListDirectory(dir, &names), errors::IsOk());
  return names;
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
};

TEST_F(ReplaceFileTest, NewFilesGet0644LessTheUmaskAndOldOnesKeepModeAndContentsGoWhole) {
  // The umask belongs to the whole process, so it is put back before the checks. 0644 less 027
  // leaves 0640.
  const mode_t old_mask = ::umask(027);
  EXPECT_THAT(ReplaceFile(dir_ / "new", "fresh"), errors::IsOk());
  ::umask(old_mask);
  EXPECT_EQ(ModeOf(dir_ / "new") & 07777, 0640u);
  EXPECT_EQ(ReadFileOrMissing(dir_ / "new"), "fresh");
  // The old text is longer than the new, so a tail left over would show. 02755 is there for the
  // set-group-ID bit: the temporary file is created with only the 0777 part, and the rest has to
  // be added by a later fchmod.
  for (const mode_t mode : {0600u, 0640u, 0755u, 02755u}) {
    WriteFileOrDie(dir_ / "old", "a much longer old text");
    ASSERT_EQ(::chmod((dir_ / "old").c_str(), mode), 0);
    EXPECT_THAT(ReplaceFile(dir_ / "old", "new"), errors::IsOk());
    EXPECT_EQ(ReadFileOrMissing(dir_ / "old"), "new");
    EXPECT_EQ(ModeOf(dir_ / "old") & 07777, mode) << std::oct << mode;
  }
  EXPECT_THAT(ReplaceFile(dir_ / "old", ""), errors::IsOk());
  EXPECT_EQ(ReadFileOrMissing(dir_ / "old"), "");
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"new", "old"}));
}

TEST_F(ReplaceFileTest, LinksStayLinksAndTheirTargetsAreReplaced) {
  testing::MakeDirsOrDie(dir_ / "a");
  testing::MakeDirsOrDie(dir_ / "b");
  WriteFileOrDie(dir_ / "b/target", "old");
  // A relative link counts from the folder that holds it, so this one leads from a/ to b/target,
  // while the chain link below is absolute. The dangling link names a file that does not exist in
  // a folder that does, so replacing through it creates the file there.
  ASSERT_EQ(::symlink("../b/target", (dir_ / "a/near").c_str()), 0);
  ASSERT_EQ(::symlink((dir_ / "a/near").c_str(), (dir_ / "a/chain").c_str()), 0);
  ASSERT_EQ(::symlink("../b/made-here", (dir_ / "a/dangling").c_str()), 0);

  EXPECT_THAT(ReplaceFile(dir_ / "a/chain", "through two links"), errors::IsOk());
  EXPECT_TRUE(S_ISLNK(ModeOf(dir_ / "a/chain")));
  EXPECT_TRUE(S_ISLNK(ModeOf(dir_ / "a/near")));
  EXPECT_EQ(ReadFileOrMissing(dir_ / "b/target"), "through two links");

  EXPECT_THAT(ReplaceFile(dir_ / "a/dangling", "new target"), errors::IsOk());
  EXPECT_TRUE(S_ISLNK(ModeOf(dir_ / "a/dangling")));
  EXPECT_EQ(ReadFileOrMissing(dir_ / "b/made-here"), "new target");
  // The temporary file is made beside the final target, in b, and not beside the link, so both
  // folders are checked for leftovers.
  EXPECT_EQ(Names(dir_ / "a"), (std::vector<std::string>{"chain", "dangling", "near"}));
  EXPECT_EQ(Names(dir_ / "b"), (std::vector<std::string>{"made-here", "target"}));

  // A link to itself never reaches a file. The search gives up with ELOOP, the in-place overwrite
  // is tried instead, and the message comes from its open call.
  ASSERT_EQ(::symlink("loop", (dir_ / "loop").c_str()), 0);
  EXPECT_EQ(ReplaceFile(dir_ / "loop", "x").message(), "open " + (dir_ / "loop") + ": too many levels of symbolic links");
}

TEST_F(ReplaceFileTest, WhatIsNoRegularFileIsRefusedWithoutBlocking) {
  testing::MakeDirsOrDie(dir_ / "dir");
  // Nobody reads from this pipe, so opening it for writing would block. The refusal rests on the
  // type lstat reports, before any open. The null link shows that the type judged is the target's.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  testing::MakeSocketOrDie(dir_ / "sock");
  ASSERT_EQ(::symlink("/dev/null", (dir_ / "null").c_str()), 0);
  const struct {
    std::string name, what;
  } cases[] = {{"dir", "a directory"}, {"fifo", "a named pipe"}, {"sock", "a socket"}, {"null", "a device"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceFile(dir_ / c.name, "x").message(),
              "refusing to write " + (dir_ / c.name) + ": it is " + c.what + ", not a regular file");
    EXPECT_EQ(ReplaceFileBy(dir_ / c.name, 0644, [](const std::string&) { return errors::Error(); }).message(),
              "refusing to write " + (dir_ / c.name) + ": it is " + c.what + ", not a regular file");
  }
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"dir", "fifo", "null", "sock"}));
}

TEST_F(ReplaceFileTest, AFailedFillerOrWriteLeavesTheOldFileAndNoTemporary) {
  WriteFileOrDie(dir_ / "old", "old text");
  std::string handed;
  // The filler writes part of the text and then fails, so the temporary file has contents when it
  // is dropped. Its error must come back unchanged.
  const errors::Error err = ReplaceFileBy(dir_ / "old", 0644, [&](const std::string& path) {
    handed = path;
    WriteFileOrDie(path, "half of the new");
    return errors::Error::New("exit status 1");
  });
  EXPECT_EQ(err.message(), "exit status 1");
  // The two extra characters are the slash and the leading dot, so this shows the filler was
  // handed a hidden name in the destination's own folder.
  EXPECT_EQ(handed.substr(0, dir_.path().size() + 2), dir_.path() + "/.");
  EXPECT_EQ(ReadFileOrMissing(dir_ / "old"), "old text");
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"old"});

  // Past the file-size limit the write fails instead of the process dying.
  const std::string big(4096, 'x');
  // A child takes the limit, as it would otherwise stay in force for the tests that follow. With
  // 4096 bytes to write and a limit of 1024, the write cannot finish, either for an existing file
  // or for a new one.
  EXPECT_EQ(testing::RunInChild([&] {
              LetFileSizeLimitFailWrites();
              const rlimit limit{1024, 1024};
              ::setrlimit(RLIMIT_FSIZE, &limit);
              return ReplaceFile(dir_ / "old", big).message() + "|" + ReplaceFile(dir_ / "new", big).message();
            }),
            "write " + (dir_ / "old") + ": file too large|write " + (dir_ / "new") + ": file too large");
  EXPECT_EQ(ReadFileOrMissing(dir_ / "old"), "old text");
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"old"});
}

TEST_F(ReplaceFileTest, FillerGetsAWritableFileAndTheNewFileTheModeAsked) {
  const mode_t old_mask = ::umask(022);
  // Mode 0444 would stop an ordinary user from opening the file by name, so it is 0644 while the
  // filler runs and goes back to 0444 before the rename.
  const errors::Error err = ReplaceFileBy(dir_ / "icon", 0444, [](const std::string& path) {
    WriteFileOrDie(path, "png");  // opens the file by name, as cp does
    return errors::Error();
  });
  ::umask(old_mask);
  EXPECT_THAT(err, errors::IsOk());
  EXPECT_EQ(ReadFileOrMissing(dir_ / "icon"), "png");
  EXPECT_EQ(ModeOf(dir_ / "icon") & 07777, 0444u);
}

// Root passes every mode check, so these run as the unprivileged user.
class ReplaceFilePermissionTest : public ReplaceFileTest {
 protected:
  // The files are made before the folder loses its write bit, because an ordinary user could not
  // add them afterwards.
  void SetUp() override {
    testing::MakeDirsOrDie(dir_ / "locked");
    WriteFileOrDie(dir_ / "locked/writable", "old");
    WriteFileOrDie(dir_ / "read-only", "old");
    testing::GiveToUnprivilegedUser(dir_.path());
    ASSERT_EQ(::chmod((dir_ / "locked/writable").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((dir_ / "read-only").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((dir_ / "locked").c_str(), 0555), 0);
    if (const std::string why = testing::WhyUnreachableByOthers(dir_.path()); !why.empty()) GTEST_SKIP() << why;
  }
  // Without write permission on the folder an ordinary user cannot remove what is in it, so it is
  // restored before dir_ is destroyed.
  void TearDown() override { ::chmod((dir_ / "locked").c_str(), 0755); }
};

TEST_F(ReplaceFilePermissionTest, WhatCouldBeWrittenStillCanAndWhatWasRefusedStillIs) {
  // The first file sits in a writable folder, so a rename would succeed; the access check sends it
  // to the in-place open, which is refused. The second cannot have a temporary file beside it and
  // is overwritten in place, giving the empty message between the bars. The third takes the same
  // road, but creating it fails too.
  EXPECT_EQ(testing::RunUnprivileged([&] {
              return ReplaceFile(dir_ / "read-only", "new").message() + "|" +
                     ReplaceFile(dir_ / "locked/writable", "new in place").message() + "|" +
                     ReplaceFile(dir_ / "locked/new", "x").message();
            }),
            "open " + (dir_ / "read-only") + ": permission denied||open " + (dir_ / "locked/new") +
                ": permission denied");
  EXPECT_EQ(ReadFileOrMissing(dir_ / "read-only"), "old");
  EXPECT_EQ(ReadFileOrMissing(dir_ / "locked/writable"), "new in place");
  EXPECT_EQ(Names(dir_ / "locked"), std::vector<std::string>{"writable"});
}

TEST_F(ReplaceFileTest, RootKeepsTheOwnerOfAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  WriteFileOrDie(dir_ / "theirs", "old", 0640);
  // The temporary file starts out owned by root, so the differing owner forces the fchown step
  // before the rename.
  ASSERT_EQ(::chown((dir_ / "theirs").c_str(), 65534, 65534), 0);
  EXPECT_THAT(ReplaceFile(dir_ / "theirs", "new"), errors::IsOk());
  struct stat st;
  ASSERT_EQ(::stat((dir_ / "theirs").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFileOrMissing(dir_ / "theirs"), "new");
}

TEST(DeferredInterruptsTest, ASignalMeanwhileArrivesWhenTheScopeEnds) {
  // The default action of SIGTERM ends the child as soon as the scope closes, so "survived" is
  // never returned and the helper reports a failed child.
  EXPECT_EQ(testing::RunInChild([] {
              ::signal(SIGTERM, SIG_DFL);
              {
                DeferredInterrupts deferred;
                ::kill(::getpid(), SIGTERM);
                // Still alive here: the signal waits.
                if (::write(STDOUT_FILENO, "", 0) < 0) return std::string("write");
              }
              return std::string("survived");
            }),
            "<the child failed>");
  // A signal shows as pending only while it is blocked, so this confirms that none was left
  // waiting in the test process itself.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGTERM));
}

}  // namespace
}  // namespace sys
