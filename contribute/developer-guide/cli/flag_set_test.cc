/*
 * Checks flag definition and parsing through the public interface of FlagSet. Most of the parsing
 * is covered by two tables, one of lines that succeed and one of lines that fail, where each row
 * runs on a newly built Fixture so that no value or given mark carries over. Separate tests cover
 * what the tables leave out: the state after an error, the given marks, clashing definitions and
 * the sorted order.
 */
#include "cli/flag_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/error_matchers.h"

namespace cli {
namespace {

// A value flag with a letter, one with a default, one without a letter, and
// two switches to group.
struct Fixture {
  // The member initializers have run by the time this body starts, so each Add overwrites a
  // starting value with the flag's default.
  Fixture() {
    flags.Add(TextFlag{.name = "file", .letter = 'f'}, &file);
    flags.Add(TextFlag{.name = "type", .letter = 't', .default_value = "all"}, &type);
    flags.Add(TextFlag{.name = "long-only"}, &long_only);
    flags.Add(Switch{.name = "help", .letter = 'h'}, &help);
    flags.Add(Switch{.name = "verbose", .letter = 'v', .default_on = true}, &verbose);
  }
  FlagSet flags;
  // Each variable starts with something other than its flag's default: "x" against "" or "all",
  // true against false. A definition that failed to store its default would therefore show.
  std::string file = "x", type = "x", long_only = "x";
  bool help = true, verbose = false;
};

// The member defaults describe the variables when no flag is given, so a row names just what its
// words change. Rows in the error table fill in the words and the message alone.
struct Case {
  std::vector<std::string> words;
  std::string error;  // empty: parsing succeeds
  std::string file = "";
  std::string type = "all";
  std::string long_only = "";
  bool help = false;
  bool verbose = true;
  std::vector<std::string> positional = {};
};

// Brackets keep empty words visible: {"-f", ""} becomes "[-f][]".
std::string Join(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += "[" + word + "]";
  return line;
}

TEST(FlagSetTest, DefiningAFlagStoresItsDefault) {
  Fixture f;
  EXPECT_EQ(f.file, "");
  EXPECT_EQ(f.type, "all");
  EXPECT_FALSE(f.help);
  EXPECT_TRUE(f.verbose);
  // Storing the default does not count as giving the flag.
  EXPECT_FALSE(f.flags.Find("file")->given());
}

// Checks all five variables and the positional list in every row, so a value that lands in the
// wrong flag fails too. In "-hfa.yaml", for instance, help must turn on and file must become
// "a.yaml", while type stays "all".
TEST(FlagSetTest, ParsesEveryForm) {
  const std::vector<Case> cases = {
      {.words = {"--file=a.yaml"}, .error = "", .file = "a.yaml"},
      {.words = {"--file", "a.yaml"}, .error = "", .file = "a.yaml"},
      {.words = {"-f=a.yaml"}, .error = "", .file = "a.yaml"},
      {.words = {"-fa.yaml"}, .error = "", .file = "a.yaml"},
      {.words = {"-f", "a.yaml"}, .error = "", .file = "a.yaml"},
      {.words = {"--file=a=b"}, .error = "", .file = "a=b"},
      {.words = {"--file", "--type"}, .error = "", .file = "--type"},
      {.words = {"-f", "-h"}, .error = "", .file = "-h"},
      {.words = {"-f", "a", "--file=b", "-fc"}, .error = "", .file = "c"},
      {.words = {"--file="}, .error = "", .file = ""},
      {.words = {"-f", ""}, .error = "", .file = ""},
      // One letter and "=" with nothing after it: the "=" is the value.
      {.words = {"-f="}, .error = "", .file = "="},
      {.words = {"--long-only", "v"}, .error = "", .long_only = "v"},
      // Groups: switches take nothing, a value flag takes the rest.
      {.words = {"-hv=false"}, .error = "", .help = true, .verbose = false},
      {.words = {"-hfa.yaml"}, .error = "", .file = "a.yaml", .help = true},
      {.words = {"-hf", "a.yaml"}, .error = "", .file = "a.yaml", .help = true},
      {.words = {"-fh"}, .error = "", .file = "h"},
      {.words = {"-vt=x"}, .error = "", .type = "x"},
      // Truth values.
      {.words = {"--help"}, .error = "", .help = true},
      {.words = {"--help", "false"}, .error = "", .help = true, .positional = {"false"}},
      {.words = {"--help=T", "--verbose=F"}, .error = "", .help = true, .verbose = false},
      {.words = {"-h=1", "-v=0"}, .error = "", .help = true, .verbose = false},
      {.words = {"-h", "--help=FALSE"}, .error = "", .help = false},
      {.words = {"--verbose=True", "--help=TRUE"}, .error = "", .help = true},
      // Positional words, anywhere; "--" ends the flags.
      {.words = {"a", "-f", "b", "c"}, .error = "", .file = "b", .positional = {"a", "c"}},
      {.words = {"-", "", "x"}, .error = "", .positional = {"-", "", "x"}},
      {.words = {"a", "--", "-f", "b", "--"}, .error = "", .positional = {"a", "-f", "b", "--"}},
      {.words = {"-f", "--", "x"}, .error = "", .file = "--", .positional = {"x"}},
  };
  for (const Case& c : cases) {
    // Adds the words of the row to a failure message, since the line number is the same for all
    // rows.
    SCOPED_TRACE(Join(c.words));
    Fixture f;
    std::vector<std::string> positional;
    // EXPECT rather than ASSERT lets the remaining comparisons and rows run after a failure.
    EXPECT_THAT(f.flags.Parse(c.words, &positional), errors::IsOk());
    EXPECT_EQ(f.file, c.file);
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.long_only, c.long_only);
    EXPECT_EQ(f.help, c.help);
    EXPECT_EQ(f.verbose, c.verbose);
    EXPECT_EQ(positional, c.positional);
  }
}

// Messages are compared whole, because users see them as they are. In the row with bytes c3 a9,
// the letter is the single byte c3, shown as U+00C3 and so encoded as c3 83, while the group after
// "in -" keeps its raw bytes.
TEST(FlagSetTest, ReportsTheFirstError) {
  const std::vector<Case> cases = {
      {.words = {"--nope"}, .error = "unknown flag: --nope"},
      {.words = {"--nope=1", "--other"}, .error = "unknown flag: --nope"},
      {.words = {"--File=a"}, .error = "unknown flag: --File"},
      {.words = {"-x"}, .error = "unknown shorthand flag: 'x' in -x"},
      {.words = {"-hvxy"}, .error = "unknown shorthand flag: 'x' in -xy"},
      {.words = {"-h="}, .error = "unknown shorthand flag: '=' in -="},
      {.words = {"-\xc3\xa9"}, .error = "unknown shorthand flag: '\xc3\x83' in -\xc3\xa9"},
      {.words = {"-\n"}, .error = "unknown shorthand flag: '\\n' in -\n"},
      {.words = {"--file"}, .error = "flag needs an argument: --file"},
      {.words = {"a", "-f"}, .error = "flag needs an argument: 'f' in -f"},
      {.words = {"-hvf"}, .error = "flag needs an argument: 'f' in -f"},
      {.words = {"---file"}, .error = "bad flag syntax: ---file"},
      {.words = {"--=x"}, .error = "bad flag syntax: --=x"},
      {.words = {"--="}, .error = "bad flag syntax: --="},
      {.words = {"--help=maybe"}, .error = "invalid argument \"maybe\" for \"-h, --help\" flag: not a truth value"},
      {.words = {"--help="}, .error = "invalid argument \"\" for \"-h, --help\" flag: not a truth value"},
      {.words = {"-v=yes"}, .error = "invalid argument \"yes\" for \"-v, --verbose\" flag: not a truth value"},
      {.words = {"--help=\"x\""}, .error = "invalid argument \"\\\"x\\\"\" for \"-h, --help\" flag: not a truth value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.words));
    Fixture f;
    std::vector<std::string> positional;
    // Looks at the message alone; what had been stored by then is the subject of the next test.
    EXPECT_EQ(f.flags.Parse(c.words, &positional).message(), c.error);
  }
}

// "-f" takes "a", "p" becomes positional and "-x" fails. The second "-f" would change file to "b"
// and "q" would join the list if parsing went on.
TEST(FlagSetTest, AnErrorStopsParsingWhereItStands) {
  Fixture f;
  std::vector<std::string> positional;
  // An error converts to true when it holds a failure. The braced words live until the end of this
  // statement, which covers the whole parse.
  EXPECT_TRUE(f.flags.Parse({{"-f", "a", "p", "-x", "-f", "b", "q"}}, &positional));
  EXPECT_EQ(f.file, "a");
  EXPECT_EQ(positional, std::vector<std::string>{"p"});
}

TEST(FlagSetTest, GivenMarksFlagsOnTheLineEvenWhenEmpty) {
  Fixture f;
  std::vector<std::string> positional;
  // Both values equal the defaults, so the variables look untouched and only given() can tell that
  // the flags were on the line. ASSERT stops here on failure, as the marks would mean little after
  // a failed parse.
  ASSERT_THAT(f.flags.Parse({{"--file=", "--help=false"}}, &positional), errors::IsOk());
  EXPECT_TRUE(f.flags.Find("file")->given());
  EXPECT_TRUE(f.flags.Find("help")->given());
  EXPECT_FALSE(f.flags.Find("type")->given());
}

// A clash is a mistake in the program's own tree: it stops the process.
TEST(FlagSetDeathTest, ASecondFlagOfOneNameOrLetterEndsTheProcess) {
  std::string text;
  bool on = false;
  // EXPECT_DEATH runs the statement in a child process, so the abort does not end the test
  // program. Here the name is taken and the letter 'x' is free.
  EXPECT_DEATH(Fixture().flags.Add(TextFlag{.name = "file", .letter = 'x'}, &text),
               "^cli: flag --file clashes with the flag -f, --file defined before it\n");
  // The reverse case: a new name with a taken letter. The message pairs the new long name with the
  // full form of the older flag.
  EXPECT_DEATH(Fixture().flags.Add(Switch{.name = "force", .letter = 'f'}, &on),
               "^cli: flag --force clashes with the flag -f, --file defined before it\n");
  // The two kinds share one set of names, so a switch clashes with a value flag. Neither has a
  // letter, so the older flag is shown by its long name alone.
  EXPECT_DEATH(Fixture().flags.Add(Switch{.name = "long-only"}, &on),
               "^cli: flag --long-only clashes with the flag --long-only defined before it\n");
  // Flags without a letter do not share one.
  Fixture f;
  // The fixture already holds "long-only" without a letter; a second flag of that sort must not
  // end the process.
  f.flags.Add(TextFlag{.name = "other"}, &text);
  EXPECT_EQ(f.flags.Find("other")->letter(), 0);
  EXPECT_EQ(f.flags.Find("long-only")->letter(), 0);
}

// The fixture defines type before long-only and help, so definition order would fail here.
TEST(FlagSetTest, SortsByLongName) {
  Fixture f;
  std::vector<std::string> names;
  for (const Flag* flag : f.flags.SortedByName()) names.push_back(flag->name());
  EXPECT_EQ(names, (std::vector<std::string>{"file", "help", "long-only", "type", "verbose"}));
}

}  // namespace
}  // namespace cli
