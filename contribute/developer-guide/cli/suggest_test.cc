/*
 * Pins the byte-wise distance, the rule for what counts as a suggestion, and the exact text of the
 * suggestion block. The first two use tables of cases, each traced by its own input so that a
 * failure names the row. The block tests compare whole strings, so changes to tabs or newlines
 * show up as well.
 */
#include "cli/suggest.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace cli {
namespace {

TEST(SuggestTest, EditDistanceCountsBytes) {
  struct Case {
    std::string_view a, b;
    std::size_t distance;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "generate", 8},
      {"generate", "", 8},
      {"generate", "generate", 0},
      {"gen", "generate", 5},
      {"genrate", "generate", 1},
      {"generaet", "generate", 2},
      {"kitten", "sitting", 3},
      {"flaw", "lawn", 2},
      {"Generate", "generate", 1},  // no case folding here
      {"\xc3\xa9", "e", 2},          // two bytes, not one character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance);
  }
}

TEST(SuggestTest, SuggestsCloseWordsAndPrefixesIgnoringCase) {
  struct Case {
    std::string_view typed;
    bool suggested;
  };
  // "egnerate" passes because a swap costs two edits. "xenera" is only two bytes shorter but needs
  // three, and "generatexxx" already fails on length.
  const Case cases[] = {
      {"generate", true},   {"GENERATE", true},  {"GeNeRaTe", true},   {"g", true},
      {"", true},           {"gen", true},       {"generat", true},    {"generatexx", true},
      {"egnerate", true},   {"generatexxx", false}, {"xenerat", true}, {"xenera", false},
      {"GENERATEXX", true}, {"enerate", true},   {"erate", false},    {"chart", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    EXPECT_EQ(IsSuggestion(c.typed, "generate"), c.suggested);
  }
}

// The lengths differ by 1048568, so the answer comes before EditDistance would walk the
// million-byte word.
TEST(SuggestTest, ALongWordIsTurnedDownQuickly) {
  const std::string huge(1 << 20, 'g');
  EXPECT_FALSE(IsSuggestion(huge, "generate"));
  EXPECT_EQ(SuggestionBlock(huge, std::vector<std::string_view>{"generate"}), "");
}

TEST(SuggestTest, BlockListsSuggestionsInCandidateOrder) {
  const std::vector<std::string_view> candidates = {"status", "start", "stop", "generate"};
  // "stop" gets in by distance, one substitution and one insertion from "sta"; the other two begin
  // with it.
  EXPECT_EQ(SuggestionBlock("sta", candidates), "\n\nDid you mean this?\n\tstatus\n\tstart\n\tstop\n");
  EXPECT_EQ(SuggestionBlock("gen", candidates), "\n\nDid you mean this?\n\tgenerate\n");
  EXPECT_EQ(SuggestionBlock("zzzzzz", candidates), "");
  EXPECT_EQ(SuggestionBlock("gen", {}), "");
}

}  // namespace
}  // namespace cli
