/*
 * Drives the complete command tree in memory and compares its output byte for byte, together with
 * the arguments that reach the generator. A table row goes through ExpectCases to RunTool, which
 * builds a new tree around two recording callbacks, runs it once and returns texts, calls and
 * failures as one Outcome. No row states its outcome: that is derived from the texts and calls it
 * expects. A failing generator and the state right after building are tested outside the tables.
 */
#include "bin/main/command_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/sink.h"

namespace commands {
namespace {

// The help texts of the tool, byte for byte.
constexpr char kRootUsageHead[] =
    "Usage:\n"
    "  quelm-sdk [command]\n"
    "\n"
    "Available Commands:\n"
    "  generate    Create a new custom experiment\n"
    "  help        Help about any command\n";
// Kept apart from the head because the flags section stands between the two in the full help,
// while the usage without flags joins them directly.
constexpr char kRootClosing[] = "Use \"quelm-sdk [command] --help\" for more information about a command.\n";
const std::string kRootHelp = std::string(kRootUsageHead) +
                              "\n"
                              "Flags:\n"
                              "  -h, --help   help for quelm-sdk\n"
                              "\n" +
                              kRootClosing;
// The root's usage when the help switch went to the `help` command instead.
const std::string kRootUsageWithoutFlags = std::string(kRootUsageHead) + "\n" + kRootClosing;

// Held as one text, unlike the leaves' help, because no case here expects a usage error from
// `generate`: leftover words below the root only bring up its help.
constexpr char kGenerateHelp[] =
    "Create a new custom experiment\n"
    "\n"
    "Usage:\n"
    "  quelm-sdk generate [command]\n"
    "\n"
    "Available Commands:\n"
    "  chart       Create the chart and experiment metadata\n"
    "  experiment  Create a new custom experiment\n"
    "\n"
    "Flags:\n"
    "  -h, --help   help for generate\n"
    "\n"
    "Use \"quelm-sdk generate [command] --help\" for more information about a command.\n";

// Split from the description because errors show the usage alone, while help puts the description
// and an empty line before it. The default printed for --type is the value the generator receives
// when the flag is absent.
constexpr char kChartUsage[] =
    "Usage:\n"
    "  quelm-sdk generate chart [flags]\n"
    "\n"
    "Examples:\n"
    "./quelm-sdk generate chart -f=attribute.yaml\n"
    "\n"
    "Flags:\n"
    "  -f, --file string   path of the attribute.yaml manifest\n"
    "  -h, --help          help for chart\n"
    "  -t, --type string   type of the chaos chart (default \"all\")\n";
const std::string kChartHelp = std::string("Create the chart and experiment metadata\n\n") + kChartUsage;

constexpr char kExperimentUsage[] =
    "Usage:\n"
    "  quelm-sdk generate experiment [flags]\n"
    "\n"
    "Examples:\n"
    "./quelm-sdk generate experiment -f=attribute.yaml\n"
    "\n"
    "Flags:\n"
    "  -f, --file string   path of the attribute.yaml manifest\n"
    "  -h, --help          help for experiment\n";
const std::string kExperimentHelp = std::string("Create a new custom experiment\n\n") + kExperimentUsage;

// The automatic help command has a usage of its own, shown when its flags are wrong, as in `help
// -x`. A wrong topic shows the root's usage instead.
constexpr char kHelpUsage[] =
    "Usage:\n"
    "  quelm-sdk help [command] [flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help   help for help\n";
const std::string kHelpHelp = std::string(
                                  "Help provides help for any command in the application.\n"
                                  "Simply type quelm-sdk help [path to command] for full details.\n"
                                  "\n") +
                              kHelpUsage;

// The second error shape: the message, the command's usage and an empty line.
std::string UsageError(const std::string& message, const std::string& usage) {
  // Pass one of the usage constants, not a help text: an error leaves the description out. Those
  // constants already end in a newline, so the one added here makes the empty line.
  return "Error: " + message + "\n" + usage + "\n";
}

// The first error shape: an unknown command word.
std::string UnknownCommand(const std::string& word, const std::string& suggestions = "") {
  // The word must be given as it is printed, already escaped: the input a"b plus a newline is
  // expected as a\"b\n in visible characters. Suggestions follow straight after the tool's name,
  // so they have to bring their own leading line breaks.
  return "Error: unknown command \"" + word + "\" for \"quelm-sdk\"" + suggestions +
         "\nRun 'quelm-sdk --help' for usage.\n";
}
// The final newline, together with the one that opens the "Run" line, leaves an empty line between
// the suggestion and the closing advice.
constexpr char kSuggestGenerate[] = "\n\nDid you mean this?\n\tgenerate\n";

// One generator call, in the order of its parameters. The strings are copies, since the generator
// is handed views and the record is compared after the tree is gone.
struct Call {
  std::string attributeFile;
  std::string chartType;
  std::string generationType;
  friend bool operator==(const Call&, const Call&) = default;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Call.
// Without it a mismatch would be printed as raw bytes.
void PrintTo(const Call& call, std::ostream* os) {
  *os << "{" << call.attributeFile << ", " << call.chartType << ", " << call.generationType << "}";
}

// Within this namespace the plain name Outcome means this struct, so the enum has to be written
// cli::Outcome.
struct Outcome {
  std::string out;
  std::string err;
  std::vector<Call> calls;
  std::vector<std::string> failures;  // what the handler reported
  cli::Outcome result = cli::Outcome::kHandled;
};

// Runs a fresh tree over `words` with a generator that records its calls
// and returns `result`.
Outcome RunTool(const std::vector<std::string>& words, errors::Error result = {}) {
  Outcome outcome;
  // Both variables start with a value no case expects, so a tree that failed to reset them would
  // show up in the recorded calls.
  std::string filePath = "left over";
  std::string chartType = "left over";
  // Captures by reference, which holds because `outcome` and `result` outlive the tree declared
  // below. The error is returned by copy, so repeated calls would all get the same one.
  auto generator = [&](std::string_view file, std::string_view type, std::string_view generation) {
    outcome.calls.push_back({std::string(file), std::string(type), std::string(generation)});
    return result;
  };
  // Returns to its caller, whereas the tool's own reporter ends the process. What a handler does
  // after a failed generation can therefore be observed here.
  auto reportFailure = [&](const errors::Error& failure) { outcome.failures.push_back(failure.message()); };
  auto rootCmd = BuildCommandTree(generator, reportFailure, filePath, chartType);
  // Separate sinks make text on the wrong stream fail both comparisons.
  cli::StringSink out;
  cli::StringSink err;
  outcome.result = rootCmd->Run(words, cli::Streams{out, err});
  outcome.out = out.text();
  outcome.err = err.text();
  return outcome;
}

// Brackets keep word boundaries and empty words visible: "generate" followed by an empty word
// gives [generate][].
std::string Join(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += "[" + word + "]";
  return line;
}

// Leaves out failures and the outcome: table rows run with a generator that succeeds, and
// ExpectCases works out the outcome.
struct Case {
  std::vector<std::string> words;
  std::string out;
  std::string err;
  std::vector<Call> calls;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Adds the command line to any failure reported in this pass of the loop, since the line
    // number alone would be the same for every row.
    SCOPED_TRACE(Join(c.words));
    const Outcome outcome = RunTool(c.words);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.calls, c.calls);
    EXPECT_TRUE(outcome.failures.empty());
    // Whatever goes to standard error here is a command-line error, which
    // the program ends with status 2.
    const cli::Outcome want = !c.err.empty()      ? cli::Outcome::kUsageError
                              : !c.calls.empty() ? cli::Outcome::kHandled
                                                 : cli::Outcome::kHelp;
    // `gen` expects error text, so kUsageError. `generate chart -f a.yaml` expects no error text
    // but one call, so kHandled. `help` expects neither, so kHelp. A row whose handler ran without
    // calling the generator would not fit this scheme.
    EXPECT_EQ(outcome.result, want);
  }
}

// `generate` has no handler and does not check its words, so `charts`, `Chart x y` and a `chart`
// behind "--" all end in its own help. A help topic goes as deep as its words match: `help
// generate nothing` stops at `generate`.
TEST(CommandTreeTest, HelpGoesToStandardOutput) {
  ExpectCases({
      {{}, kRootHelp, "", {}},
      {{"--help"}, kRootHelp, "", {}},
      {{"-h"}, kRootHelp, "", {}},
      {{"help"}, kRootHelp, "", {}},
      {{"generate"}, kGenerateHelp, "", {}},
      {{"generate", "-h"}, kGenerateHelp, "", {}},
      {{"generate", "charts"}, kGenerateHelp, "", {}},
      {{"generate", "Chart", "x", "y"}, kGenerateHelp, "", {}},
      {{"generate", "--", "chart"}, kGenerateHelp, "", {}},
      {{"generate", "chart", "--help"}, kChartHelp, "", {}},
      {{"generate", "experiment", "--help"}, kExperimentHelp, "", {}},
      {{"help", "generate"}, kGenerateHelp, "", {}},
      {{"help", "generate", "chart"}, kChartHelp, "", {}},
      {{"help", "generate", "experiment"}, kExperimentHelp, "", {}},
      {{"help", "generate", "nothing"}, kGenerateHelp, "", {}},
      {{"help", "help"}, kHelpHelp, "", {}},
      {{"help", "--help"}, kHelpHelp, "", {}},
      {{"--help=false"}, kRootHelp, "", {}},  // no handler: help all the same
      // While resolving, no command has the switch yet: "--help" carries
      // "generate" as its value.
      {{"--help", "generate"}, kRootHelp, "", {}},
  });
}

// All flags are parsed before help is considered, and help comes before the word count and the
// required flags. So `surplus --help` shows help although a word is surplus and --file is missing,
// while `--help -x` fails on -x. In `-hf a.yaml` the letter h takes no value, which leaves f to
// take the next word.
TEST(CommandTreeTest, HelpSwitchOnALeafWinsOverLaterChecks) {
  ExpectCases({
      {{"generate", "experiment", "-h"}, kExperimentHelp, "", {}},
      {{"generate", "experiment", "surplus", "--help"}, kExperimentHelp, "", {}},
      {{"generate", "chart", "-h", "--", "surplus"}, kChartHelp, "", {}},
      {{"generate", "chart", "-t", "category", "--help=true"}, kChartHelp, "", {}},
      {{"generate", "chart", "-hf", "a.yaml"}, kChartHelp, "", {}},
      // A flag error comes first, wherever it stands.
      {{"generate", "experiment", "--help", "-x"}, "", UsageError("unknown shorthand flag: 'x' in -x", kExperimentUsage), {}},
      {{"generate", "chart", "--nope", "-h"}, "", UsageError("unknown flag: --nope", kChartUsage), {}},
  });
}

// Suggestions ignore case and accept prefixes and near misses: `generatexx`, two letters too long,
// still gets one, `generatexxx` does not. Matching itself is exact, so `GENERATE` is an error.
// `experiment` exists only below `generate` and earns no suggestion; nor does `hlp`, because the
// automatic help command is not offered. In `-h generate chart` the switch carries `generate`, so
// `chart` becomes the first command word.
TEST(CommandTreeTest, UnknownFirstWordAndSuggestions) {
  ExpectCases({
      {{"gen"}, "", UnknownCommand("gen", kSuggestGenerate), {}},
      {{"GENERATE"}, "", UnknownCommand("GENERATE", kSuggestGenerate), {}},
      {{"Generate", "experiment", "-f", "a.yaml"}, "", UnknownCommand("Generate", kSuggestGenerate), {}},
      {{"generat"}, "", UnknownCommand("generat", kSuggestGenerate), {}},
      {{"genrate"}, "", UnknownCommand("genrate", kSuggestGenerate), {}},
      {{"generatexx"}, "", UnknownCommand("generatexx", kSuggestGenerate), {}},
      {{"generatexxx"}, "", UnknownCommand("generatexxx"), {}},
      {{"experiment"}, "", UnknownCommand("experiment"), {}},
      {{"hlp"}, "", UnknownCommand("hlp"), {}},
      {{"helps"}, "", UnknownCommand("helps"), {}},
      {{"-f", "a.yaml", "chart"}, "", UnknownCommand("chart"), {}},
      {{"-h", "generate", "chart"}, "", UnknownCommand("chart"), {}},
      {{"a\"b\n"}, "", UnknownCommand("a\\\"b\\n"), {}},
      // An empty word is a word too, and a prefix of every name.
      {{""}, "", UnknownCommand("", kSuggestGenerate), {}},
  });
}

// A topic fails when its first word names no command, and the message then lists all its words, as
// with `gen` and `chart`. Words stand in back quotes, or in double quotes when they contain a back
// quote themselves. This shape has neither the "Error: " prefix nor the closing empty line, so
// UsageError serves only the flag error.
TEST(CommandTreeTest, UnknownHelpTopicGoesToStandardError) {
  ExpectCases({
      {{"help", "experiments"}, "", "Unknown help topic [`experiments`]\n" + kRootUsageWithoutFlags, {}},
      {{"help", "gen", "chart"}, "", "Unknown help topic [`gen` `chart`]\n" + kRootUsageWithoutFlags, {}},
      {{"help", "--", "a`b"}, "", "Unknown help topic [\"a`b\"]\n" + kRootUsageWithoutFlags, {}},
      {{"help", "-x"}, "", UsageError("unknown shorthand flag: 'x' in -x", kHelpUsage), {}},
  });
}

// Shows the order of the checks after parsing: `generate experiment extra` reports the surplus
// word, not the missing --file. A lone "-" and an empty word count as words, giving 3 for `x`, "-"
// and "". The "--" is not counted, but what follows it is, even `-c`, giving 2. In `-ht` the h is
// accepted, yet t lacks its value, and that error wins over help.
TEST(CommandTreeTest, LeafErrorsShowTheUsage) {
  const std::string missingFile = "required flag(s) \"file\" not set";
  ExpectCases({
      {{"generate", "experiment"}, "", UsageError(missingFile, kExperimentUsage), {}},
      {{"generate", "chart"}, "", UsageError(missingFile, kChartUsage), {}},
      {{"generate", "chart", "-t", "category"}, "", UsageError(missingFile, kChartUsage), {}},
      {{"generate", "experiment", "extra"}, "", UsageError("accepts at most 0 arg(s), received 1", kExperimentUsage), {}},
      {{"generate", "experiment", "-f", "a.yaml", "--", "b", "-c"},
       "",
       UsageError("accepts at most 0 arg(s), received 2", kExperimentUsage),
       {}},
      {{"generate", "chart", "x", "-", ""}, "", UsageError("accepts at most 0 arg(s), received 3", kChartUsage), {}},
      {{"generate", "experiment", "-t", "all", "-f", "a.yaml"},
       "",
       UsageError("unknown shorthand flag: 't' in -t", kExperimentUsage),
       {}},
      {{"generate", "experiment", "--type=all"}, "", UsageError("unknown flag: --type", kExperimentUsage), {}},
      {{"generate", "experiment", "-f"}, "", UsageError("flag needs an argument: 'f' in -f", kExperimentUsage), {}},
      {{"generate", "chart", "--file"}, "", UsageError("flag needs an argument: --file", kChartUsage), {}},
      {{"generate", "chart", "-f", "a.yaml", "-ht"}, "", UsageError("flag needs an argument: 't' in -t", kChartUsage), {}},
      {{"generate", "chart", "---file=a"}, "", UsageError("bad flag syntax: ---file=a", kChartUsage), {}},
      {{"generate", "chart", "--=a"}, "", UsageError("bad flag syntax: --=a", kChartUsage), {}},
      {{"generate", "chart", "--help=maybe"},
       "",
       UsageError("invalid argument \"maybe\" for \"-h, --help\" flag: not a truth value", kChartUsage),
       {}},
  });
}

// The first rows spell one flag in different ways and places and must yield the same call. When a
// flag is repeated the last value wins, and an empty value still satisfies the required flag. A
// value flag takes the next word even if it looks like a switch, as in `--file -h`. `experiment`
// has no --type flag, yet passes "all", the default stored in the shared variable when the tree is
// built. Types such as `bogus` reach the generator unchecked.
TEST(CommandTreeTest, HandlersPassFlagValuesToTheGenerator) {
  const std::string experimentDone = "experiment created successfully\n";
  const std::string chartDone = "chart created successfully\n";
  ExpectCases({
      {{"generate", "experiment", "--file=attribute.yaml"}, experimentDone, "", {{"attribute.yaml", "all", "experiment"}}},
      {{"generate", "experiment", "--file", "attribute.yaml"}, experimentDone, "", {{"attribute.yaml", "all", "experiment"}}},
      {{"generate", "experiment", "-f=attribute.yaml"}, experimentDone, "", {{"attribute.yaml", "all", "experiment"}}},
      {{"generate", "experiment", "-f", "attribute.yaml"}, experimentDone, "", {{"attribute.yaml", "all", "experiment"}}},
      {{"generate", "experiment", "-fattribute.yaml"}, experimentDone, "", {{"attribute.yaml", "all", "experiment"}}},
      {{"-f", "attribute.yaml", "generate", "experiment"}, experimentDone, "", {{"attribute.yaml", "all", "experiment"}}},
      {{"generate", "-f", "attribute.yaml", "experiment"}, experimentDone, "", {{"attribute.yaml", "all", "experiment"}}},
      // A flag's separate value is never a command word.
      {{"-f", "generate", "generate", "experiment"}, experimentDone, "", {{"generate", "all", "experiment"}}},
      {{"generate", "experiment", "-f", "a.yaml", "-f", "b.yaml"}, experimentDone, "", {{"b.yaml", "all", "experiment"}}},
      {{"generate", "experiment", "--file="}, experimentDone, "", {{"", "all", "experiment"}}},
      {{"generate", "experiment", "-f", ""}, experimentDone, "", {{"", "all", "experiment"}}},
      {{"generate", "experiment", "--file", "-h"}, experimentDone, "", {{"-h", "all", "experiment"}}},
      {{"generate", "experiment", "-f", "a.yaml", "--help=0"}, experimentDone, "", {{"a.yaml", "all", "experiment"}}},
      {{"generate", "chart", "-f", "a.yaml"}, chartDone, "", {{"a.yaml", "all", "chart"}}},
      {{"generate", "chart", "-f", "a.yaml", "-t", "category"}, chartDone, "", {{"a.yaml", "category", "chart"}}},
      {{"generate", "chart", "--type=experiment", "-f", "a.yaml"}, chartDone, "", {{"a.yaml", "experiment", "chart"}}},
      {{"generate", "chart", "-tbogus", "-fa.yaml"}, chartDone, "", {{"a.yaml", "bogus", "chart"}}},
      {{"generate", "chart", "--type=", "-f", "a.yaml"}, chartDone, "", {{"a.yaml", "", "chart"}}},
  });
}

// Both streams must stay empty: the failure goes through the callback alone, and since that
// callback returns here, the handler itself has to skip the success line. The empty file value is
// deliberate, as it passes the required-flag check and still reaches the generator.
TEST(CommandTreeTest, GenerationFailureIsReportedInsteadOfTheSuccessLine) {
  const Outcome outcome =
      RunTool({"generate", "chart", "--file="}, errors::Error::New("open : no such file or directory"));
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // commas inside would split the macro's arguments.
  EXPECT_EQ(outcome.calls, (std::vector<Call>{{"", "all", "chart"}}));
  EXPECT_EQ(outcome.failures, (std::vector<std::string>{"open : no such file or directory"}));
}

// The tree is built but not run, so null callbacks do. Both variables must change from "left over"
// during building, which matters for `experiment`, since it reads the chart type without having a
// flag for it.
TEST(CommandTreeTest, ChartTypeHoldsItsDefaultOnceTheTreeIsBuilt) {
  std::string filePath = "left over";
  std::string chartType = "left over";
  auto rootCmd = BuildCommandTree(nullptr, nullptr, filePath, chartType);
  EXPECT_EQ(filePath, "");
  EXPECT_EQ(chartType, "all");
}

}  // namespace
}  // namespace commands
