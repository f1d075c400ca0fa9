/*
 * Checks the exact bytes of the log line forms without a clock or a descriptor: the time stamp or
 * second count is passed in, so the expected text is fixed. Plain and Coloured wrap the appenders
 * that fill a caller's string, while the fatal form is called directly. Tables then pair each
 * message with the whole line wanted, newline included.
 */
#include "pkg/log/line.h"

#include <gtest/gtest.h>

namespace logging {
namespace {

constexpr LocalTime kWinterUtc{2026, 12, 20, 4, 9, 39, 0};

std::string Plain(std::string_view message) {
  std::string line;
  AppendPlainInfoLine(&line, kWinterUtc, message);
  return line;
}

std::string Coloured(std::int64_t seconds, std::string_view message) {
  std::string line;
  AppendColouredInfoLine(&line, seconds, message);
  return line;
}

TEST(Rfc3339Test, ZoneIsZOrSignedHoursAndMinutes) {
  const struct {
    // Seconds east of UTC. -16200 is 4 hours 30 minutes west, so one sign stands in front and the
    // minutes print as 30.
    long offset;
    std::string_view want;
  } cases[] = {
      {0, "2026-12-20T04:09:39Z"},
      {3600, "2026-12-20T04:09:39+01:00"},
      {-16200, "2026-12-20T04:09:39-04:30"},
      {20700, "2026-12-20T04:09:39+05:45"},
  };
  for (const auto& c : cases) {
    LocalTime t = kWinterUtc;
    t.utc_offset_seconds = c.offset;
    EXPECT_EQ(Rfc3339(t), c.want);
  }
  // Years below 1000 are padded to four digits.
  EXPECT_EQ(Rfc3339(LocalTime{987, 1, 2, 3, 4, 5, 0}), "0987-01-02T03:04:05Z");
}

TEST(PlainInfoLineTest, QuotesMessagesOutsideTheBareSet) {
  const struct {
    std::string_view message, want_msg;
  } cases[] = {
      {"abc", "abc"},
      {"a-b.c_d/e@f^g+h09XZ", "a-b.c_d/e@f^g+h09XZ"},
      {"Error String: ", "\"Error String: \""},
      {"Error String: cp: cannot stat 'x': No such file or directory\n",
       "\"Error String: cp: cannot stat 'x': No such file or directory\\n\""},
      {"a=b", "\"a=b\""},
      {"tab\tcr\rbell\a", "\"tab\\tcr\\rbell\\a\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {"\x01", "\"\\x01\""},
      {"\xff", "\"\\xff\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"\xe2\x80\x8b", "\"\\u200b\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Plain(c.message), "time=\"2026-12-20T04:09:39Z\" level=info msg=" + std::string(c.want_msg) + "\n");
  }
}

TEST(PlainInfoLineTest, EmptyMessageLeavesTheMsgPairOut) {
  EXPECT_EQ(Plain(""), "time=\"2026-12-20T04:09:39Z\" level=info\n");
}

// Width counts characters, not bytes: the two-byte e_acute gets 43 spaces. One trailing newline is
// dropped before padding, so "x\n\n" keeps two characters and gets 42. Longer text is not cut.
TEST(ColouredInfoLineTest, PadsToFortyFourCharacters) {
  const std::string head = "\x1b[36mINFO\x1b[0m[0000] ";
  const std::string forty_four(44, 'm');
  const std::string e_acute = "\xc3\xa9";
  std::string forty_four_wide;
  for (int i = 0; i < 44; ++i) forty_four_wide += e_acute;
  const struct {
    std::string message, want_body;
  } cases[] = {
      {"abc", "abc" + std::string(41, ' ')},
      {"Error String: ", "Error String: " + std::string(30, ' ')},
      {"x\n", "x" + std::string(43, ' ')},
      {"x\n\n", "x\n" + std::string(42, ' ')},
      {forty_four, forty_four},
      {forty_four + "tail", forty_four + "tail"},
      {e_acute, e_acute + std::string(43, ' ')},
      {forty_four_wide, forty_four_wide},
      {"", std::string(44, ' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(Coloured(0, c.message), head + c.want_body + " \n") << c.message;
}

TEST(ColouredInfoLineTest, SecondsHaveAtLeastFourDigits) {
  EXPECT_EQ(Coloured(7, "m").substr(0, 20), "\x1b[36mINFO\x1b[0m[0007] ");
  EXPECT_EQ(Coloured(12345, "m").substr(0, 21), "\x1b[36mINFO\x1b[0m[12345] ");
}

// Just one newline is checked for, so a message ending in two keeps both.
TEST(FatalLineTest, AddsANewlineOnlyWhenMissing) {
  const struct {
    std::string_view message, want;
  } cases[] = {
      {"error: boom", "2026/12/20 04:09:39 error: boom\n"},
      {"error: boom\n", "2026/12/20 04:09:39 error: boom\n"},
      {"error: two\n\n", "2026/12/20 04:09:39 error: two\n\n"},
      {"", "2026/12/20 04:09:39 \n"},
  };
  for (const auto& c : cases) {
    std::string line;
    AppendFatalLine(&line, kWinterUtc, c.message);
    EXPECT_EQ(line, c.want);
  }
}

}  // namespace
}  // namespace logging
