/*
 * Tests the program search, the running of programs and the wording of their outcomes. The search
 * tests point PATH at a small tree of good and bad candidates. The run tests install a shell
 * script under the name "prog", start it through RunProgram and compare the captured streams and
 * the error message, where an empty message means success. DescribeWaitStatus is also tested
 * alone, on made-up status values, for outcomes that are awkward to bring about with a real
 * process.
 */
#include "sys/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "errors/error_matchers.h"
#include "sys/test_support.h"

namespace sys {
namespace {

using sys::testing::ScopedChdir;
using sys::testing::ScopedEnv;
using sys::testing::ScratchDir;
using sys::testing::WriteScriptOrDie;

constexpr char kNotFound[] = "exec: \"cp\": executable file not found in $PATH";

// Folds both outcomes into one text so that a table can hold either; the "error: " prefix keeps a
// message from passing for a path.
std::string LookPathOrMessage(std::string_view program) {
  std::string path;
  const errors::Error err = LookPath(program, &path);
  return err ? "error: " + err.message() : path;
}

// The tree has a runnable cp in a, b, cwd and cwd/rel. Under plain it lacks execute bits, under
// dir it is a directory, and empty has none, so each reason to pass over an entry has its own
// directory.
class LookPathTest : public ::testing::Test {
 protected:
  LookPathTest() {
    WriteScriptOrDie(scratch_ / "a/cp", "");
    WriteScriptOrDie(scratch_ / "b/cp", "");
    sys::testing::WriteFileOrDie(scratch_ / "plain/cp", "", 0644);
    sys::testing::MakeDirsOrDie(scratch_ / "dir/cp");
    sys::testing::MakeDirsOrDie(scratch_ / "empty");
    WriteScriptOrDie(scratch_ / "cwd/cp", "");
    WriteScriptOrDie(scratch_ / "cwd/rel/cp", "");
  }
  ScratchDir scratch_;
};

TEST_F(LookPathTest, SearchesPathInOrder) {
  // Empty and relative entries are resolved against the working directory, so it must be one that
  // holds a cp.
  ScopedChdir in(scratch_ / "cwd");
  const std::string a = scratch_ / "a", b = scratch_ / "b";
  const struct {
    std::optional<std::string> path;
    std::string want;
  } cases[] = {
      {std::nullopt, std::string("error: ") + kNotFound},
      {"", std::string("error: ") + kNotFound},
      {a, a + "/cp"},
      {a + ":" + b, a + "/cp"},
      {b + ":" + a, b + "/cp"},
      {a + "//", a + "/cp"},
      {scratch_ / "empty/../a", a + "/cp"},
      // No execute bit, or a directory: passed over.
      {scratch_ / "plain" + ":" + scratch_ / "dir" + ":" + b, b + "/cp"},
      {scratch_ / "plain" + ":" + scratch_ / "dir", std::string("error: ") + kNotFound},
      // An empty entry is the current directory, at its place in the order.
      {":" + a, "cp"},
      {scratch_ / "empty" + ":", "cp"},
      {scratch_ / "empty" + "::" + a, "cp"},
      {".", "cp"},
      {"rel", "rel/cp"},
      {scratch_ / "empty", std::string("error: ") + kNotFound},
  };
  for (const auto& c : cases) {
    // A null value stands for an unset PATH, kept apart from the case of an empty one.
    ScopedEnv path("PATH", c.path ? c.path->c_str() : nullptr);
    EXPECT_EQ(LookPathOrMessage("cp"), c.want) << c.path.value_or("(unset)");
  }
}

TEST_F(LookPathTest, NameWithASlashIsTakenAsItIs) {
  // With PATH unset a search could find nothing, so a success here shows that the name was used
  // directly.
  ScopedEnv path("PATH", nullptr);
  const std::string a = scratch_ / "a/cp";
  EXPECT_EQ(LookPathOrMessage(a), a);
  EXPECT_EQ(LookPathOrMessage(scratch_ / "plain/cp"), "error: exec: \"" + scratch_ / "plain/cp" + "\": permission denied");
  EXPECT_EQ(LookPathOrMessage(scratch_ / "none/cp"),
            "error: exec: \"" + scratch_ / "none/cp" + "\": stat " + scratch_ / "none/cp" + ": no such file or directory");
}

// Run may be called several times in one test: each call rewrites the script, and RunProgram
// clears output_ before it does anything else.
class RunProgramTest : public ::testing::Test {
 protected:
  // Runs the script `body`, installed as "prog" on a PATH of its own (the
  // script itself sees the system's tools).
  errors::Error Run(std::string_view body, const std::vector<std::string>& args = {}) {
    // The script inherits a PATH holding just its own directory, so without this first line it
    // would not find tools such as cat and head.
    WriteScriptOrDie(scratch_ / "bin/prog", "PATH=/usr/bin:/bin\n" + std::string(body));
    ScopedEnv path("PATH", (scratch_ / "bin").c_str());
    return RunProgram("prog", args, &output_);
  }
  ScratchDir scratch_;
  CapturedOutput output_;
};

TEST_F(RunProgramTest, CapturesBothStreamsAndPassesArgumentsWhole) {
  // The expected "$0" is the path found, not the "prog" passed as argument zero, because starting
  // an interpreter script puts the script's path there. The empty argument shows as the two
  // adjacent bars, and "*" and "$HOME" arrive unexpanded as no shell handles them on the way.
  EXPECT_THAT(Run("printf '%s|' \"$0\" \"$@\"; printf 'to err' >&2", {"a b", "", "*", "$HOME"}), errors::IsOk());
  EXPECT_EQ(output_.out, scratch_ / "bin/prog" + "|a b||*|$HOME|");
  EXPECT_EQ(output_.err, "to err");
}

TEST_F(RunProgramTest, StandardInputIsTheNullDevice) {
#if !defined(__linux__)
  GTEST_SKIP() << "reads the program's standard input through Linux's /proc";
#endif
  // The null device is at its end from the start, so cat finishes at once and adds nothing to the
  // line from readlink.
  EXPECT_THAT(Run("readlink /proc/self/fd/0; cat"), errors::IsOk());
  EXPECT_EQ(output_.out, "/dev/null\n");
}

TEST_F(RunProgramTest, InheritsEnvironmentAndWorkingDirectory) {
  ScopedEnv marker("QUELM_MARKER", "here");
  ScopedChdir in(scratch_.path());
  EXPECT_THAT(Run("echo \"$QUELM_MARKER\"; pwd -P"), errors::IsOk());
  // pwd -P prints the directory with symbolic links resolved, so the expected text is resolved
  // too. realpath allocates the result, which is freed below.
  char* real = ::realpath(scratch_.path().c_str(), nullptr);
  EXPECT_EQ(output_.out, "here\n" + std::string(real) + "\n");
  std::free(real);
}

// The script finishes standard error before it starts on standard output. A reader that took
// standard output to its end first would wait forever, with the script stuck on a full error pipe.
TEST_F(RunProgramTest, FullPipesDoNotBlock) {
  // Far beyond a pipe's buffer on both streams, the larger one second.
  EXPECT_EQ(Run("head -c 300000 /dev/zero >&2; head -c 1000000 /dev/zero; exit 4").message(), "exit status 4");
  EXPECT_EQ(output_.err.size(), 300000u);
  EXPECT_EQ(output_.out.size(), 1000000u);
}

// "$$" is the script's own shell, so the signal ends the very process that is waited for. The
// warning case shows that text on standard error does not count as a failure.
TEST_F(RunProgramTest, OutcomesOtherThanSuccess) {
  const struct {
    std::string_view body, want;
  } cases[] = {
      {"exit 0", ""},
      {"echo warning >&2; exit 0", ""},
      {"exit 1", "exit status 1"},
      {"exit 255", "exit status 255"},
      {"kill -KILL $$", "signal: killed"},
      {"kill -TERM $$", "signal: terminated"},
      {"kill -INT $$", "signal: interrupt"},
      {"kill -USR1 $$", "signal: user defined signal 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.body).message(), c.want) << c.body;
}

TEST_F(RunProgramTest, IgnoredChildSignalDoesNotHideTheOutcome) {
  const struct {
    std::string_view body, want;
  } cases[] = {{"exit 3", "exit status 3"}, {"kill -KILL $$", "signal: killed"}, {"exit 0", ""}};
  for (const auto& c : cases) {
    // Ignored anew for each case, because RunProgram sets SIGCHLD back to its default. The test's
    // earlier disposition is restored before the comparison.
    struct sigaction ignore {}, before;
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &before), 0);
    const std::string got = Run(c.body).message();
    ::sigaction(SIGCHLD, &before, nullptr);
    EXPECT_EQ(got, c.want) << c.body;
  }
}

TEST_F(RunProgramTest, FailedExecsNameThePathFound) {
  if (!sys::testing::TestEmulator().empty()) GTEST_SKIP() << sys::testing::kEmulatorHidesFailedExec;
  const std::string prog = scratch_ / "bin/prog";
  // The script exists and has execute bits, so LookPath accepts it and the failure comes from
  // starting it. The missing file is the interpreter, yet the message names the script.
  sys::testing::WriteFileOrDie(prog, "#!/nonexistent/interpreter\n", 0755);
  ScopedEnv path("PATH", (scratch_ / "bin").c_str());
  EXPECT_EQ(RunProgram("prog", {}, &output_).message(), "fork/exec " + prog + ": no such file or directory");
  // Execute bits satisfy the lookup again, but the system does not recognise the contents as a
  // program.
  sys::testing::WriteFileOrDie(prog, "\x01\x02 not a program", 0755);
  EXPECT_EQ(RunProgram("prog", {}, &output_).message(), "fork/exec " + prog + ": exec format error");
}

TEST_F(RunProgramTest, StartFailuresNameThePathFound) {
  const std::string prog = scratch_ / "bin/prog";
  ScopedEnv path("PATH", (scratch_ / "bin").c_str());
  sys::testing::WriteScriptOrDie(prog, "touch ran");
  // The length keeps the NUL and the byte after it in the argument.
  const std::vector<std::string> with_nul = {std::string("a\0b", 3)};
  // Arguments are checked after the lookup, so this message can name the full path, while the
  // absent program below fails in the lookup itself.
  EXPECT_EQ(RunProgram("prog", with_nul, &output_).message(), "fork/exec " + prog + ": invalid argument");
  EXPECT_EQ(RunProgram("absent", {}, &output_).message(), "exec: \"absent\": executable file not found in $PATH");
}

// The values are raw wait statuses: the exit code sits in the second byte, so 2 << 8 is exit
// status 2, a signal number sits in the low seven bits, and 0x80 marks a core dump. The last case
// has no name to show and falls back to its number.
TEST(DescribeWaitStatusTest, ReadsAsTheUserSeesIt) {
  const struct {
    int status;
    std::string_view want;
  } cases[] = {
      {0, ""},
      {1 << 8, "exit status 1"},
      {2 << 8, "exit status 2"},
      {255 << 8, "exit status 255"},
      {SIGKILL, "signal: killed"},
      {SIGSEGV | 0x80, "signal: segmentation fault (core dumped)"},
      {SIGQUIT | 0x80, "signal: quit (core dumped)"},
      {SIGHUP, "signal: hangup"},
      {SIGPIPE, "signal: broken pipe"},
      {SIGSYS, "signal: bad system call"},
      {34, "signal: signal 34"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeWaitStatus(c.status), c.want) << c.status;
}

}  // namespace
}  // namespace sys
