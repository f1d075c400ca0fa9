// The icon copy through the system's "cp" as the tool finds it on PATH, and
// the informational line a failed copy writes, in both of its forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "sys/test_support.h"

namespace e2e {
namespace {

using sys::testing::WriteScriptOrDie;

// `$PATH` is literal text here. Whatever keeps the lookup from finding a "cp", the message is this
// one, so CpNotFound can hold four different PATH values against it.
constexpr char kNotFound[] = "unable to copy file, err: exec: \"cp\": executable file not found in $PATH";

// Splits the tool's standard error into the informational line and the rest.
std::pair<std::string, std::string> SplitFirstLine(const std::string& err) {
  // The newline stays with the first part, so the rest starts exactly at the fatal line. This
  // suits the plain form alone, which escapes newlines inside the quoted value; the terminal form
  // may hold raw ones.
  const std::size_t end = err.find('\n');
  if (end == std::string::npos) return {err, ""};
  return {err.substr(0, end + 1), err.substr(end + 1)};
}

// Each test gets its own repository, but the cases looped over inside one test share it: every
// FakeCp() call replaces the script of the case before.
class CopyE2E : public ::testing::Test {
 protected:
  std::string FakeBin() const { return repo_.scratch() / "fake bin"; }
  // A "cp" in FakeBin() running `body` with the system's tools at hand.
  void FakeCp(std::string_view body) const {
    // The script sets its own PATH because the run's PATH may hold nothing but FakeBin(): `cat` or
    // `sleep` would not be found there, and a `cp` in `body` would find this very script again.
    WriteScriptOrDie(FakeBin() + "/cp", "PATH=/usr/bin:/bin\n" + std::string(body));
  }
  // std::nullopt runs the tool with PATH unset, which is not the same as an empty string. Category
  // charts are generated because that mode copies an icon.
  ToolRun RunWithPath(std::optional<std::string> path, bool on_terminal = false) const {
    return repo_.Generate("chart", {"-t", "category"},
                          ToolOptions().Env("PATH", std::move(path)).StderrOnTerminal(on_terminal));
  }
  ScratchRepo repo_;
};

TEST_F(CopyE2E, FailuresLogWhatCpSaidThenEndTheRun) {
  // `echo` ends its text with a newline, which the plain form shows as \n before the closing
  // quote; `printf 'dying'` writes none. `kill ... $$` makes the script end itself, so a signal is
  // reported instead of an exit status.
  const struct Case {
    std::string what, cp_body;
    std::string quoted_info;  // the msg value, as the plain form writes it
    std::string message;
  } cases[] = {
      {"non-zero exit", "echo 'boom: it failed' >&2; exit 3", R"("Error String: boom: it failed\n")",
       "unable to copy file, err: exit status 3"},
      {"killed by a signal", "printf 'dying' >&2; kill -KILL $$", R"("Error String: dying")",
       "unable to copy file, err: signal: killed"},
      {"terminated", "kill -TERM $$", R"("Error String: ")", "unable to copy file, err: signal: terminated"},
      {"output on both streams", "echo out; echo 'err \"quoted\"' >&2; exit 1",
       R"("Error String: err \"quoted\"\n")", "unable to copy file, err: exit status 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeCp(c.cp_body);
    const ToolRun run = RunWithPath(FakeBin());
    EXPECT_EQ(run.status, 1);
    // One case also echoes to standard output: that text may turn up neither here nor in the
    // informational line.
    EXPECT_EQ(run.out, "");
    const auto [info, fatal] = SplitFirstLine(run.err);
    EXPECT_TRUE(IsPlainInfoLine(info, c.quoted_info)) << info;
    EXPECT_TRUE(IsFatalLine(fatal, c.message)) << fatal;
  }
}

// Started with SIGCHLD ignored, the tool still learns how "cp" ended.
TEST_F(CopyE2E, InheritedIgnoredChildSignalHidesNoOutcome) {
  // An ignored SIGCHLD survives exec, and the kernel then discards the status of ended children,
  // so a plain wait fails with ECHILD. The last case guards the other direction: a copy that
  // worked must not be taken for a failed one.
  const struct {
    std::string cp_body;
    int status;
    std::string message;  // empty: the run succeeds
  } cases[] = {
      {"echo 'no luck' >&2; exit 3", 1, "unable to copy file, err: exit status 3"},
      {"kill -TERM $$", 1, "unable to copy file, err: signal: terminated"},
      {"cp \"$1\" \"$2\"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp_body);
    FakeCp(c.cp_body);
    const ToolRun run =
        repo_.Generate("chart", {"-t", "category"}, ToolOptions().Env("PATH", FakeBin()).IgnoringChildSignal());
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.message.empty()) {
      EXPECT_EQ(run.out, "chart created successfully\n");
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(IsFatalLine(SplitFirstLine(run.err).second, c.message)) << run.err;
    }
  }
}

TEST_F(CopyE2E, CpThatCannotStart) {
  if (!ToolUnderTest().launcher.empty()) GTEST_SKIP() << "the tool runs " << sys::testing::kEmulatorHidesFailedExec;
  // The file exists and is executable, so the PATH search accepts it and only the exec fails. The
  // kernel reports the missing interpreter as "no such file or directory", which is why the
  // message names a "cp" that is there.
  sys::testing::WriteFileOrDie(FakeBin() + "/cp", "#!/nonexistent/interpreter\n", 0755);
  const ToolRun run = RunWithPath(FakeBin());
  EXPECT_EQ(run.status, 1);
  const auto [info, fatal] = SplitFirstLine(run.err);
  // Nothing ran, so there is no text to quote, yet the informational line still comes before the
  // fatal one.
  EXPECT_TRUE(IsPlainInfoLine(info, R"("Error String: ")")) << info;
  EXPECT_TRUE(IsFatalLine(fatal, "unable to copy file, err: fork/exec " + FakeBin() + "/cp: no such file or directory"))
      << fatal;
}

TEST_F(CopyE2E, CpNotFound) {
  sys::testing::WriteFileOrDie(FakeBin() + "/cp", "#!/bin/sh\n", 0644);  // no execute bit: passed over
  sys::testing::MakeDirsOrDie(repo_.scratch() / "dir/cp");              // a directory: passed over
  const std::optional<std::string> paths[] = {std::nullopt, "", FakeBin(), repo_.scratch() / "dir"};
  for (const auto& path : paths) {
    SCOPED_TRACE(path.value_or("(unset)"));
    const ToolRun run = RunWithPath(path);
    EXPECT_EQ(run.status, 1);
    const auto [info, fatal] = SplitFirstLine(run.err);
    EXPECT_TRUE(IsPlainInfoLine(info, R"("Error String: ")")) << info;
    EXPECT_TRUE(IsFatalLine(fatal, kNotFound)) << fatal;
    // The category's files were written before the copy.
    EXPECT_EQ(repo_.Read("experiments/lab/demo/charts/lab.package.yaml"), "package.tmpl: demo in lab\n");
  }
}

TEST_F(CopyE2E, WarningsOnSuccessAreDropped) {
  // The inner `cp` is the system's, reached through the PATH that FakeCp() sets; `$1` is the
  // source and `$2` the destination.
  FakeCp("echo 'cp: just a warning' >&2; echo chatter; cp \"$1\" \"$2\"");
  const ToolRun run = RunWithPath(FakeBin());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "chart created successfully\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(repo_.Read("experiments/lab/demo/charts/icons/lab.png"), ScratchRepo::kIcon);
}

TEST_F(CopyE2E, PathsReachCpWholeEvenWithSpaces) {
  // Spaces, quotes and `*` would be split, stripped or expanded if the paths ever went through a
  // shell unquoted.
  repo_.WriteNameAndCategory("my demo", "a 'b' *");
  // Records the argument count and then one argument per line in a file beside the script. A path
  // split at its space would raise the leading 2.
  FakeCp("printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args\"; cp \"$1\" \"$2\"");
  const ToolRun run = RunWithPath(FakeBin() + ":/usr/bin");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sys::testing::ReadFileOrMissing(FakeBin() + "/args"),
            "2\n" + repo_.root() + "/contribute/developer-guide/icons/k8s.png\n" + repo_.root() +
                "/experiments/a 'b' */my demo/charts/icons/a 'b' *.png\n");
  EXPECT_EQ(repo_.Read("experiments/a 'b' */my demo/charts/icons/a 'b' *.png"), ScratchRepo::kIcon);
}

TEST_F(CopyE2E, EmptyPathEntryIsTheWorkingDirectory) {
  // The tool runs in its own directory; a "cp" there answers for the empty entry.
  WriteScriptOrDie(repo_.tool_dir() + "/cp", "echo 'the local cp' >&2; exit 7");
  const std::string empty_dir = repo_.scratch() / "empty";
  sys::testing::MakeDirsOrDie(empty_dir);
  // Entries are tried from left to right. `empty_dir` holds no "cp", so the search goes on to the
  // empty entry after it, while "/usr/bin:" finds the system's "cp" before its trailing empty
  // entry is reached.
  const struct {
    std::string path;
    bool local;
  } cases[] = {
      {empty_dir + "::/usr/bin", true},
      {":/usr/bin", true},
      {"/usr/bin:", false},
      {"/usr/bin::", false},
      {empty_dir + ":", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const ToolRun run = RunWithPath(c.path);
    if (c.local) {
      EXPECT_EQ(run.status, 1);
      // Status 7 comes from the local script alone, so it tells which "cp" was run.
      EXPECT_TRUE(IsFatalLine(SplitFirstLine(run.err).second, "unable to copy file, err: exit status 7")) << run.err;
      EXPECT_TRUE(IsPlainInfoLine(SplitFirstLine(run.err).first, R"("Error String: the local cp\n")")) << run.err;
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
    }
  }
}

TEST_F(CopyE2E, ColouredLineOnATerminal) {
  const std::string long_text(60, 'x');
  // The message is padded with spaces to 44 characters: "Error String: " takes 14, so "boom"
  // leaves 26 and no text leaves 30. The newline kept in "two\n" counts as a character, and the 74
  // characters of the long text get no padding.
  const struct {
    std::string cp_stderr, body;
  } cases[] = {
      {"boom\n", "Error String: boom" + std::string(26, ' ')},
      // Only one trailing newline goes.
      {"two\n\n", "Error String: two\n" + std::string(26, ' ')},
      {long_text, "Error String: " + long_text},
      {"", "Error String: " + std::string(30, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp_stderr);
    // Going through a file and `cat` keeps the bytes exact, trailing newlines included, with no
    // shell quoting to get right.
    sys::testing::WriteFileOrDie(repo_.scratch() / "cp-says", c.cp_stderr);
    FakeCp("cat '" + repo_.scratch() / "cp-says" + "' >&2; exit 1");
    const ToolRun run = RunWithPath(FakeBin(), /*on_terminal=*/true);
    EXPECT_EQ(run.status, 1);
    const std::string line = "\x1b[36mINFO\x1b[0m[0000] " + c.body + " \n";
    // Compared by length, since the message itself may contain a newline. The assertion must stop
    // the test on a mismatch: on a shorter text the substr() below could throw.
    ASSERT_EQ(run.err.substr(0, line.size()), line);
    EXPECT_TRUE(IsFatalLine(run.err.substr(line.size()), "unable to copy file, err: exit status 1")) << run.err;
  }
}

TEST_F(CopyE2E, TerminalSecondsCountFromProgramStart) {
  FakeCp("sleep 1.2; exit 1");
  const ToolRun run = RunWithPath(FakeBin(), /*on_terminal=*/true);
  // At least one whole second has passed since start-up, however loaded the
  // machine is; a clock started at the first line would still read 0000.
  ASSERT_EQ(run.err.substr(0, 14), "\x1b[36mINFO\x1b[0m[") << run.err;
  // The prefix takes 14 characters (5 for the colour, 4 for INFO, 4 for the reset, 1 for the
  // bracket), so the seconds are at 14 to 17 and the closing bracket at 18.
  EXPECT_EQ(run.err.substr(18, 3), "] E") << run.err;
  EXPECT_NE(run.err.substr(14, 4), "0000") << run.err;
}

}  // namespace
}  // namespace e2e
