/*
 * Exercises command trees built on the spot, covering how a line is resolved, when help is
 * attached and what outcome a run returns. Handlers made by Calls write down the command's path
 * and words, and RunOver captures both streams and the outcome, so a test can compare what ran
 * with what was printed. Some tests run one tree several times on purpose; others build a new one
 * per case, because flag values and given marks stay with the tree.
 */
#include "cli/command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "errors/error_matchers.h"

namespace cli {
namespace {

// Records which command ran and with what words.
struct Calls {
  // Grows across runs and is not cleared, so a comparison also proves that no other handler ran.
  std::vector<std::string> lines;
  Handler Recorder() {
    // Keeps a pointer to this object, so the Calls must outlive the runs of any tree that uses the
    // handler.
    return [this](Command& command, std::span<const std::string> args, const Streams& streams) {
      // Words follow the colon with a blank before each: "tool sub: x", or just "tool sub:" when
      // there are none.
      std::string line = command.CommandPath() + ":";
      for (const std::string& arg : args) line += " " + arg;
      lines.push_back(line);
      streams.out.Write("ran\n");
    };
  }
};

struct Output {
  std::string out, err;
  Outcome outcome = Outcome::kHandled;
};

// Takes the tree by reference so that a test can run it again, while the sinks are new for each
// run and hold that run's text alone.
Output RunOver(Command& root, const std::vector<std::string>& words) {
  StringSink out, err;
  Output output;
  output.outcome = root.Run(words, Streams{out, err});
  output.out = out.text();
  output.err = err.text();
  return output;
}

std::unique_ptr<Command> MakeCommand(Command::Attributes attributes) {
  return std::make_unique<Command>(std::move(attributes));
}

TEST(CommandRunTest, AKnownSwitchDoesNotCarryTheNextWordDuringResolution) {
  Calls calls;
  bool verbose = false;
  std::string name;
  auto root = MakeCommand({.use = "tool"});
  root->flags().Add(Switch{.name = "verbose", .letter = 'v'}, &verbose);
  root->flags().Add(TextFlag{.name = "name", .letter = 'n'}, &name);
  // Repeats the root's flags because they are not inherited: the root's set tells resolution that
  // -v takes no value, but the line is then parsed with the flags of `sub`.
  Command& sub = root->Attach(MakeCommand({.use = "sub", .positional = PositionalRule::Any(), .handler = calls.Recorder()}));
  sub.flags().Add(Switch{.name = "verbose", .letter = 'v'}, &verbose);
  sub.flags().Add(TextFlag{.name = "name", .letter = 'n'}, &name);

  EXPECT_EQ(RunOver(*root, {"-v", "sub", "x"}).out, "ran\n");
  EXPECT_EQ(RunOver(*root, {"--verbose", "sub"}).out, "ran\n");
  EXPECT_TRUE(verbose);
  // A value flag carries it: "sub" is its value, and "x" names no child.
  const Output output = RunOver(*root, {"-n", "sub", "x"});
  EXPECT_EQ(output.err, "Error: unknown command \"x\" for \"tool\"\nRun 'tool --help' for usage.\n");
  EXPECT_EQ(output.outcome, Outcome::kUsageError);
  // Two lines for three runs: the last one ended in an error before any handler.
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"tool sub: x", "tool sub:"}));
}

// The command word found is taken out at its first occurrence on the line,
// even when that is an earlier flag's separate value.
TEST(CommandRunTest, TheFirstWordOfTheCommandsTextIsTakenOut) {
  // In the first case -n carries the first `sub`, so the second one is the command word. Removing
  // the first occurrence leaves -n, --name=x, sub, y. Now -n takes "--name=x" as its value, and
  // `sub y` remain as positional words. In the last case the same removal happens once per level,
  // for `sub` and then for `leaf`.
  struct Case {
    std::vector<std::string> words;
    std::string name;  // the value of --name afterwards
    std::string ran;   // the handler's line
  };
  const std::vector<Case> cases = {
      {{"-n", "sub", "--name=x", "sub", "y"}, "--name=x", "tool sub: sub y"},
      {{"--name", "sub", "sub"}, "sub", "tool sub:"},
      {{"-n", "other", "sub", "y"}, "other", "tool sub: y"},
      {{"sub", "-n", "sub"}, "sub", "tool sub:"},
      {{"-n", "leaf", "sub", "leaf", "z"}, "leaf", "tool sub leaf: z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    Calls calls;
    std::string name;
    auto root = MakeCommand({.use = "tool"});
    Command& sub =
        root->Attach(MakeCommand({.use = "sub", .positional = PositionalRule::Any(), .handler = calls.Recorder()}));
    sub.flags().Add(TextFlag{.name = "name", .letter = 'n'}, &name);
    Command& leaf =
        sub.Attach(MakeCommand({.use = "leaf", .positional = PositionalRule::Any(), .handler = calls.Recorder()}));
    leaf.flags().Add(TextFlag{.name = "name", .letter = 'n'}, &name);
    const Output output = RunOver(*root, c.words);
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(calls.lines, std::vector<std::string>{c.ran});
  }
}

// The first word names no child, which ends the search, so the later `sub` is passed on as a plain
// word instead of being run.
TEST(CommandRunTest, RootTakingAnyWordsGetsThemAsPositional) {
  Calls calls;
  auto root = MakeCommand({.use = "tool", .positional = PositionalRule::Any(), .handler = calls.Recorder()});
  root->Attach(MakeCommand({.use = "sub", .handler = calls.Recorder()}));
  EXPECT_EQ(RunOver(*root, {"nope", "sub"}).err, "");
  EXPECT_EQ(calls.lines, std::vector<std::string>{"tool: nope sub"});
}

// The help command comes only with children. Here `help x` reaches the handler as ordinary words,
// although the root keeps its default rule of child names. The --help switch is attached
// regardless, which is why the usage line shows "[flags]".
TEST(CommandRunTest, ALoneRootHasNoHelpCommand) {
  Calls calls;
  auto root = MakeCommand({.use = "tool", .handler = calls.Recorder()});
  EXPECT_EQ(RunOver(*root, {"help", "x"}).err, "");
  EXPECT_TRUE(root->children().empty());
  EXPECT_EQ(calls.lines, std::vector<std::string>{"tool: help x"});
  EXPECT_EQ(RunOver(*root, {"--help"}).out, "Usage:\n  tool [flags]\n\nFlags:\n  -h, --help   help for tool\n");
}

// The command's own flag keeps the letter, so `-h example.org` sets the host and runs the handler.
// In the list the missing letter is filled with blanks to keep the long names aligned.
TEST(CommandRunTest, HelpSwitchGoesWithoutLetterWhenHIsTaken) {
  std::string host;
  Calls calls;
  auto root = MakeCommand({.use = "tool", .handler = calls.Recorder()});
  root->flags().Add(TextFlag{.name = "host", .letter = 'h', .help = "where"}, &host);
  EXPECT_EQ(RunOver(*root, {"-h", "example.org"}).out, "ran\n");
  EXPECT_EQ(host, "example.org");
  EXPECT_EQ(RunOver(*root, {"--help"}).out,
            "Usage:\n  tool [flags]\n\nFlags:\n      --help          help for tool\n  -h, --host string   where\n");
}

TEST(CommandRunTest, RunningAgainAttachesNothingTwice) {
  auto root = MakeCommand({.use = "tool"});
  root->Attach(MakeCommand({.use = "sub", .handler = [](Command&, std::span<const std::string>, const Streams&) {}}));
  const Output first = RunOver(*root, {});
  const Output second = RunOver(*root, {"--help"});
  // One is `sub`, the other the help command attached by the first run. A second attachment would
  // make three.
  EXPECT_EQ(root->children().size(), 2u);
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find("  help        Help about any command\n"), std::string::npos);
}

// Flags are added as zed, alpha, mid but reported by name, so alpha comes before zed. "--mid="
// counts as given although its value is empty.
TEST(CommandRunTest, RequiredFlagsAreNamedInOrder) {
  std::string a, b, c;
  auto root = MakeCommand({.use = "tool", .handler = [](Command&, std::span<const std::string>, const Streams&) {}});
  root->flags().Add(TextFlag{.name = "zed"}, &a).MarkRequired();
  root->flags().Add(TextFlag{.name = "alpha"}, &b).MarkRequired();
  root->flags().Add(TextFlag{.name = "mid"}, &c).MarkRequired();
  EXPECT_TRUE(RunOver(*root, {"--mid="}).err.starts_with("Error: required flag(s) \"alpha\", \"zed\" not set\n"));
  EXPECT_EQ(RunOver(*root, {"--mid=", "--alpha=", "--zed", ""}).outcome, Outcome::kHandled);
}

TEST(CommandRunTest, HiddenChildrenRunButAreNeverSuggested) {
  Calls calls;
  auto root = MakeCommand({.use = "tool"});
  root->Attach(MakeCommand({.use = "secret", .handler = calls.Recorder(), .hidden = true}));
  EXPECT_EQ(RunOver(*root, {"secret"}).out, "ran\n");
  EXPECT_TRUE(RunOver(*root, {"secre"}).err.starts_with("Error: unknown command \"secre\" for \"tool\"\n"));
}

// The outcome is all a program has to choose its exit status by.
TEST(CommandRunTest, TheOutcomeTellsHelpFromErrorsFromTheHandler) {
  Calls calls;
  std::string name;
  // Flag values outlive a run, so each case has a tree of its own.
  auto make_tree = [&] {
    auto root = MakeCommand({.use = "tool"});
    Command& group = root->Attach(MakeCommand({.use = "group"}));
    Command& leaf = group.Attach(
        MakeCommand({.use = "leaf", .positional = PositionalRule::AtMost(0), .handler = calls.Recorder()}));
    // Being required, this flag makes `group leaf` alone a usage error, while the limit of zero
    // words does the same for `extra`.
    leaf.flags().Add(TextFlag{.name = "name", .letter = 'n'}, &name).MarkRequired();
    return root;
  };
  const struct {
    std::vector<std::string> words;
    Outcome want;
  } cases[] = {
      {{}, Outcome::kHelp},
      {{"--help"}, Outcome::kHelp},
      {{"group"}, Outcome::kHelp},
      {{"group", "nothing"}, Outcome::kHelp},
      {{"group", "leaf", "-h"}, Outcome::kHelp},
      {{"help", "group", "leaf"}, Outcome::kHelp},
      {{"group", "leaf", "-n", "x"}, Outcome::kHandled},
      {{"nothing"}, Outcome::kUsageError},
      {{"--bogus"}, Outcome::kUsageError},
      {{"group", "leaf"}, Outcome::kUsageError},
      {{"group", "leaf", "-n"}, Outcome::kUsageError},
      {{"group", "leaf", "-n", "x", "extra"}, Outcome::kUsageError},
      {{"group", "leaf", "--help=maybe"}, Outcome::kUsageError},
      {{"help", "nothing"}, Outcome::kUsageError},
      {{"help", "-x"}, Outcome::kUsageError},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += "[" + word + "]";
    // The temporary tree lives until the end of this full expression, so it outlasts the run.
    // `name` is declared outside the lambda because the flag keeps its address.
    const Output output = RunOver(*make_tree(), c.words);
    EXPECT_EQ(output.outcome, c.want) << line;
    // An error is written, and only then.
    EXPECT_EQ(output.err.empty(), c.want != Outcome::kUsageError) << line << output.err;
  }
  // The cases share one recorder, so this single line shows that the help and error cases called
  // no handler.
  EXPECT_EQ(calls.lines, std::vector<std::string>{"tool group leaf:"});
}

// Calls the attaching step directly, without a run. The assertion on Find must come first, as the
// next line dereferences its result.
TEST(CommandRunTest, AnUnnamedCommandsHelpSwitchSaysThisCommand) {
  auto root = MakeCommand({.use = ""});
  root->AttachHelpSwitch();
  ASSERT_NE(root->flags().Find("help"), nullptr);
  EXPECT_EQ(root->flags().Find("help")->help(), "help for this command");
}

}  // namespace
}  // namespace cli
