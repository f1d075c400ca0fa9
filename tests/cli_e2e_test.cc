// The command line as a whole process: help and command-line errors reach
// the right standard stream, end with status 0 (help) or 2 (an error) and
// make nothing.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "bin/main/command_tree.h"
#include "cli/sink.h"
#include "e2e_support.h"

namespace {

struct Streams {
  std::string out;
  std::string err;
};

// What the command tree writes for `words` in this process, with a
// generator that must not be reached.
Streams RunTreeInProcess(const std::vector<std::string>& words) {
  std::string filePath;
  std::string chartType;
  bool generated = false;
  auto rootCmd = commands::BuildCommandTree(
      [&](std::string_view, std::string_view, std::string_view) {
        generated = true;
        return errors::Error();
      },
      [](const errors::Error&) {}, filePath, chartType);
  cli::StringSink out;
  cli::StringSink err;
  static_cast<void>(rootCmd->Run(words, cli::Streams{out, err}));
  EXPECT_FALSE(generated);
  return {out.text(), err.text()};
}

e2e::ToolRun RunIn(const e2e::ScratchRepo& repo, const std::vector<std::string>& words,
                   e2e::ToolOptions options = {}) {
  options.cwd = repo.tool_dir();
  return e2e::RunTool(words, options);
}

// The fatal line's "YYYY/MM/DD hh:mm:ss" read as a UTC time, or -1.
std::time_t StampSeconds(const std::string& line) {
  std::tm stamp{};
  if (::strptime(line.c_str(), "%Y/%m/%d %H:%M:%S ", &stamp) == nullptr) return -1;
  return ::timegm(&stamp);
}

TEST(CliEndToEndTest, TheProgramWritesWhatTheTreeWrites) {
  const struct {
    std::vector<std::string> words;
    int status;
  } lines[] = {
      {{}, 0},
      {{"--help"}, 0},
      {{"help"}, 0},
      {{"generate"}, 0},
      {{"generate", "nothing", "-h"}, 0},
      {{"generate", "experimnt"}, 0},  // a word that names no child: generate's help
      {{"generate", "chart", "--help"}, 0},
      {{"help", "generate", "experiment"}, 0},
      {{"help", "generate", "chart"}, 0},
      {{"gen"}, 2},
      {{"genrate"}, 2},
      {{"xyz", "generate"}, 2},
      {{"--bogus"}, 2},
      {{"generate", "experiment"}, 2},
      {{"generate", "chart", "-t", "category"}, 2},
      {{"generate", "experiment", "-t", "all", "-f", "attribute.yaml"}, 2},
      {{"generate", "experiment", "-f"}, 2},
      {{"generate", "chart", "--help=maybe"}, 2},
      {{"generate", "chart", "-f", "attribute.yaml", "surplus"}, 2},
      {{"help", "experiments"}, 2},
      {{"generate", "-t", "chart", "-h=1", "chart"}, 2},
  };
  e2e::ScratchRepo repo;
  for (const auto& [words, status] : lines) {
    std::string trace = "quelm-sdk";
    for (const std::string& word : words) trace += " " + word;
    SCOPED_TRACE(trace);
    const Streams expected = RunTreeInProcess(words);
    const e2e::ToolRun run = RunIn(repo, words);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
    EXPECT_TRUE(repo.Made().empty());
  }
}

TEST(CliEndToEndTest, HelpOnStandardOutputErrorsOnStandardError) {
  e2e::ScratchRepo repo;
  const e2e::ToolRun help = RunIn(repo, {});
  EXPECT_TRUE(help.out.starts_with("Usage:\n  quelm-sdk [command]\n")) << help.out;
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");

  const e2e::ToolRun unknown = RunIn(repo, {"gen"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err,
            "Error: unknown command \"gen\" for \"quelm-sdk\"\n\nDid you mean this?\n\tgenerate\n\n"
            "Run 'quelm-sdk --help' for usage.\n");

  const e2e::ToolRun missing = RunIn(repo, {"generate", "experiment"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_TRUE(missing.err.starts_with("Error: required flag(s) \"file\" not set\nUsage:\n")) << missing.err;
  EXPECT_TRUE(missing.err.ends_with("help for experiment\n\n")) << missing.err;
}

// The command word's first occurrence is taken out: here the value of -t.
// What remains is "-t -h=1 chart": -t takes "-h=1", no help is asked for,
// and the second "chart" is a surplus positional word.
TEST(CliEndToEndTest, AFlagValueSpelledAsTheCommandWordIsTheOneTakenOut) {
  e2e::ScratchRepo repo;
  const e2e::ToolRun run = RunIn(repo, {"generate", "-t", "chart", "-h=1", "chart"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("Error: accepts at most 0 arg(s), received 1\nUsage:\n  quelm-sdk generate chart "))
      << run.err;
}

// An empty path satisfies the required flag; reading it is the generator's
// failure, which ends the run with the fatal line and status 1.
TEST(CliEndToEndTest, AnEmptyFileValueReachesTheGenerator) {
  e2e::ScratchRepo repo;
  for (const auto& words : std::vector<std::vector<std::string>>{{"generate", "experiment", "--file="},
                                                                  {"generate", "chart", "-f", ""}}) {
    const e2e::ToolRun run = RunIn(repo, words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(e2e::IsFatalLine(run.err, "Unable to read the yaml file, err: open : no such file or directory"))
        << run.err;
  }
}

// The stamp is the local date and time: the same moment written in zones
// fourteen hours east and eleven hours west of UTC lies 25 hours apart.
TEST(CliEndToEndTest, TheFatalLineShowsTheLocalDateAndTime) {
  e2e::ScratchRepo repo;
  const std::vector<std::string> words = {"generate", "experiment", "--file="};
  const e2e::ToolRun east = RunIn(repo, words, e2e::ToolOptions().Env("TZ", "<+14>-14"));
  const e2e::ToolRun west = RunIn(repo, words, e2e::ToolOptions().Env("TZ", "<-11>11"));
  ASSERT_EQ(east.status, 1);
  ASSERT_EQ(west.status, 1);
  const std::time_t east_seconds = StampSeconds(east.err);
  const std::time_t west_seconds = StampSeconds(west.err);
  ASSERT_NE(east_seconds, -1) << east.err;
  ASSERT_NE(west_seconds, -1) << west.err;
  // Both runs may straddle a few seconds on a loaded machine.
  EXPECT_NEAR(static_cast<double>(east_seconds - west_seconds), 25 * 3600, 60) << east.err << west.err;
}

}  // namespace
