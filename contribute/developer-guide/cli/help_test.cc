/*
 * Compares the generated help texts character by character, on small command trees built in each
 * test. The handlers exist only to make commands runnable, because the tests produce text and do
 * not run a command.
 */
#include "cli/help.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cli {
namespace {

void Nothing(Command&, std::span<const std::string>, const Streams&) {}

std::unique_ptr<Command> MakeCommand(Command::Attributes attributes) {
  return std::make_unique<Command>(std::move(attributes));
}

// The longest part, "      --output-directory string", has 31 characters, so descriptions start
// after 34, as does the second line of "how\nand why". Flags share variables here because the
// table shows the default kept in each flag, not the variable's value.
TEST(FlagTableTest, AlignsDescriptionsThreeColumnsAfterTheLongestFlag) {
  FlagSet flags;
  std::string text;
  bool on = false;
  flags.Add(TextFlag{.name = "output-directory", .help = "where to write"}, &text);
  flags.Add(Switch{.name = "all", .letter = 'a', .default_on = true, .help = "everything"}, &on);
  flags.Add(TextFlag{.name = "mode", .letter = 'm', .default_value = "fast\"er", .help = "how\nand why"}, &text);
  // Without help text the row still ends in its padding, which FlagTable leaves in place.
  flags.Add(Switch{.name = "quiet", .letter = 'q'}, &on);
  EXPECT_EQ(FlagTable(flags),
            "  -a, --all                       everything (default true)\n"
            "  -m, --mode string               how\n"
            "                                  and why (default \"fast\\\"er\")\n"
            "      --output-directory string   where to write\n"
            "  -q, --quiet                     \n");
}

// The hidden name has 22 characters and is not listed, yet it sets the width: two spaces, 22 for
// the name and one more put descriptions after 25. "topic" is left out for having neither handler
// nor children, while "group" is listed on account of its leaf.
TEST(UsageTextTest, ListsAvailableChildrenPaddedToTheLongestNameOfAll) {
  auto root = MakeCommand({.use = "tool"});
  root->Attach(MakeCommand({.use = "zeta", .short_description = "last", .handler = Nothing}));
  root->Attach(MakeCommand({.use = "a-rather-long-name", .short_description = "long", .handler = Nothing}));
  root->Attach(MakeCommand({.use = "secret-and-the-longest", .short_description = "hidden", .handler = Nothing, .hidden = true}));
  root->Attach(MakeCommand({.use = "topic", .short_description = "neither handler nor children"}));
  // Attach returns the attached command, which is how the leaf gets its parent.
  Command& group = root->Attach(MakeCommand({.use = "group", .short_description = "grouped"}));
  group.Attach(MakeCommand({.use = "leaf", .handler = Nothing}));
  EXPECT_EQ(UsageText(*root),
            "Usage:\n"
            "  tool [command]\n"
            "\n"
            "Available Commands:\n"
            "  a-rather-long-name     long\n"
            "  group                  grouped\n"
            "  zeta                   last\n"
            "\n"
            "Use \"tool [command] --help\" for more information about a command.\n");
}

TEST(UsageTextTest, UsageLineGainsFlagsOnlyWhenItShouldShowThem) {
  std::string value;
  auto root = MakeCommand({.use = "tool <file>", .handler = Nothing});
  Command& plain = root->Attach(MakeCommand({.use = "plain", .handler = Nothing}));
  Command& marked = root->Attach(MakeCommand({.use = "marked", .handler = Nothing, .no_flags_in_usage = true}));
  Command& written = root->Attach(MakeCommand({.use = "written [flags] <x>", .handler = Nothing}));
  // No command has flags yet, so no line may end in "[flags]".
  EXPECT_EQ(root->UsageLine(), "tool <file>");
  EXPECT_EQ(plain.UsageLine(), "tool plain");
  root->flags().Add(TextFlag{.name = "name"}, &value);
  // Each command has its own FlagSet, so the same name on several commands is no clash.
  for (Command* command : {&plain, &marked, &written}) command->flags().Add(TextFlag{.name = "name"}, &value);
  EXPECT_EQ(root->UsageLine(), "tool <file> [flags]");
  EXPECT_EQ(plain.UsageLine(), "tool plain [flags]");
  // The attribute suppresses the suffix; in the next case, "[flags]" already stands in the text
  // and must not appear twice.
  EXPECT_EQ(marked.UsageLine(), "tool marked");
  EXPECT_EQ(written.UsageLine(), "tool written [flags] <x>");
  EXPECT_EQ(plain.CommandPath(), "tool plain");
}

// Covers three cases: a short description loses its trailing " \n\t", a long one wins over the
// short, and a topic with no handler or children ends after the empty line with no usage text.
TEST(HelpTextTest, DescriptionThenUsage) {
  auto root = MakeCommand({.use = "tool"});
  Command& with_short = root->Attach(MakeCommand({.use = "s", .short_description = "short \n\t", .handler = Nothing}));
  Command& with_long = root->Attach(
      MakeCommand({.use = "l", .short_description = "short", .long_description = "long\n\n", .handler = Nothing}));
  Command& topic = root->Attach(MakeCommand({.use = "topic", .long_description = "only words"}));
  EXPECT_EQ(HelpText(with_short), "short\n\nUsage:\n  tool s\n");
  EXPECT_EQ(HelpText(with_long), "long\n\nUsage:\n  tool l\n");
  EXPECT_EQ(HelpText(topic), "only words\n\n");
}

}  // namespace
}  // namespace cli
