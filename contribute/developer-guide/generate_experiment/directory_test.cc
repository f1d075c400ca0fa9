/*
 * Checks createDirectoryIfNotPresent against a real file system: table cases run directly, threads
 * racing for one path, and cases run through RunUnprivileged. In the table tests, setup arranges a
 * fresh scratch directory, the call is made on a path below it, and then both the error text and
 * what Describe finds there are compared. Both are needed, because some cases expect no error
 * although no directory was made.
 */
#include "generate_experiment/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <latch>
#include <thread>
#include <vector>

#include "sys/test_support.h"

namespace generate_experiment {
namespace {

using sys::testing::ScratchDir;

// What stands at `path` afterwards: "dir 755", "file", "missing".
std::string Describe(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as "file" where stat would call it
  // "missing". Any lstat failure reads as "missing", also the one for "f/d" below a regular file.
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  if (!S_ISDIR(st.st_mode)) return "file";
  char mode[8];
  // The mask drops the file type bits: 040755 prints as "755". Four octal digits at most remain,
  // so the buffer has room.
  std::snprintf(mode, sizeof mode, "%o", st.st_mode & 07777);
  return std::string("dir ") + mode;
}

struct Case {
  std::string what;
  std::function<void(const ScratchDir&)> setup;
  std::string path;        // below the scratch directory
  std::string want;        // what stands there afterwards
  std::string want_error;  // with "S" for the scratch directory
};

std::string WithScratch(std::string text, const ScratchDir& scratch) {
  // Only the S of the first "S/" is replaced and the slash stays, so "mkdir S/d: file exists"
  // gains the full path. Empty text, meaning success, passes through unchanged.
  if (const std::size_t at = text.find("S/"); at != std::string::npos) text.replace(at, 1, scratch.path());
  return text;
}

TEST(CreateDirectoryIfNotPresentTest, MakesOneLevelOnlyWhenNothingIsThere) {
  const Case cases[] = {
      {"missing", [](const ScratchDir&) {}, "d", "dir 755", ""},
      {"trailing slash", [](const ScratchDir&) {}, "icons/", "dir 755", ""},
      {"existing directory keeps its mode",
       [](const ScratchDir& s) {
         // Mode 0700 differs from the 0755 a new directory would get, so a directory made anew or
         // given another mode would show.
         sys::testing::MakeDirsOrDie(s / "d");
         ::chmod((s / "d").c_str(), 0700);
       },
       "d", "dir 700", ""},
      {"regular file in the way", [](const ScratchDir& s) { sys::testing::WriteFileOrDie(s / "d", "x"); }, "d",
       "file", ""},
      // Its status query fails otherwise than "not there": nothing is tried.
      {"parent is a file", [](const ScratchDir& s) { sys::testing::WriteFileOrDie(s / "f", "x"); }, "f/d",
       "missing", ""},
      // Tried, and refused: the cause is named here, not by a later write.
      {"missing parent", [](const ScratchDir&) {}, "no/d", "missing", "mkdir S/no/d: no such file or directory"},
      {"dangling symbolic link",
       [](const ScratchDir& s) { ::symlink((s / "nowhere").c_str(), (s / "d").c_str()); }, "d", "file",
       "mkdir S/d: file exists"},
  };
  // The umask belongs to the whole process and decides the "dir 755" results, so it is fixed for
  // the loop and put back after it.
  const mode_t old_mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    c.setup(scratch);
    EXPECT_EQ(createDirectoryIfNotPresent(scratch / c.path).message(), WithScratch(c.want_error, scratch));
    EXPECT_EQ(Describe(scratch / c.path), c.want);
  }
  ::umask(old_mask);
}

// Several runs make the same fresh tree at once: whoever comes second finds
// the directory made between its status query and its make.
TEST(CreateDirectoryIfNotPresentTest, ManyAtOnceAllSucceed) {
  constexpr int kRounds = 200, kMakers = 8;
  ScratchDir scratch;
  for (int round = 0; round < kRounds; ++round) {
    const std::string path = scratch / std::to_string(round);
    // Holds the threads until all eight have arrived, so that their status queries and makes
    // overlap. A latch cannot be reset, hence a new one each round.
    std::latch start(kMakers);
    // Each thread writes only its own element, which needs no lock; the elements are read after
    // the joins.
    std::vector<std::string> errors(kMakers);
    std::vector<std::thread> makers;
    makers.reserve(kMakers);
    for (int i = 0; i < kMakers; ++i) {
      makers.emplace_back([&, i] {
        start.arrive_and_wait();
        errors[i] = createDirectoryIfNotPresent(path).message();
      });
    }
    for (std::thread& maker : makers) maker.join();
    // Must come after the joins: a failing ASSERT leaves the test at once, and destroying a thread
    // that is still joinable terminates the program.
    for (const std::string& error : errors) ASSERT_EQ(error, "") << "round " << round;
    ASSERT_TRUE(Describe(path).starts_with("dir")) << Describe(path);
  }
}

// Mode bits stop only an unprivileged user.
TEST(CreateDirectoryIfNotPresentTest, PermissionsAsAnUnprivilegedUser) {
  // Without write permission (0555) the query still answers "not there", so mkdir is tried and
  // refused. Without search permission (0666) the query itself fails with another error, so the
  // function returns success and makes nothing.
  const Case cases[] = {
      {"parent not writable", [](const ScratchDir& s) { ::mkdir((s / "ro").c_str(), 0555); }, "ro/d", "missing",
       "mkdir S/ro/d: permission denied"},
      {"parent not searchable: nothing is tried",
       [](const ScratchDir& s) { ::mkdir((s / "closed").c_str(), 0666); }, "closed/d", "missing", ""},
      {"parent writable", [](const ScratchDir& s) { ::mkdir((s / "rw").c_str(), 0755); }, "rw/d", "dir 755", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    c.setup(scratch);
    sys::testing::GiveToUnprivilegedUser(scratch.path());
    // The skip leaves the whole test, not just this case.
    if (const std::string why = sys::testing::WhyUnreachableByOthers(scratch.path()); !why.empty()) {
      GTEST_SKIP() << why;
    }
    const std::string path = scratch / c.path;
    EXPECT_EQ(sys::testing::RunUnprivileged([&] {
                ::umask(022);
                return createDirectoryIfNotPresent(path).message();
              }),
              WithScratch(c.want_error, scratch));
    EXPECT_EQ(Describe(path), c.want);
  }
}

}  // namespace
}  // namespace generate_experiment
