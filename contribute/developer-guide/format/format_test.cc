#include "format/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace format {
namespace {

struct Case {
  std::string_view format;
  std::vector<Value> args;
  std::string_view want;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Sprintf(c.format, std::span<const Value>(c.args)), c.want) << "format: " << c.format;
  }
}

TEST(SprintfTest, MessageForms) {
  ExpectAll({
      {"unknown command %q for %q%s", {"gen", "quelm-sdk", ""}, "unknown command \"gen\" for \"quelm-sdk\""},
      {"Unknown help topic %#q", {"[`a` `b`]"}, "Unknown help topic \"[`a` `b`]\""},
      {"Unknown help topic %#q", {"foo"}, "Unknown help topic `foo`"},
      {"line %d: cannot unmarshal %s%s into %s", {3, "!!str `", "abc`", "int"},
       "line 3: cannot unmarshal !!str `abc` into int"},
      {"100%%", {}, "100%"},
      {"%v %v %v", {true, Value(), -7}, "true <nil> -7"},
      {"%x %X %x", {255, 255, "hi"}, "ff FF 6869"},
  });
}

TEST(SprintTest, SpacesBetweenNonStrings) {
  EXPECT_EQ(Sprint("a", 1, 2, "b", "c", true, 3.5), "a1 2bctrue 3.5");
  EXPECT_EQ(Sprint(), "");
  EXPECT_EQ(Sprintln("a", 1, "b"), "a 1 b\n");
  EXPECT_EQ(Sprintln(), "\n");
}

TEST(QuoteTest, GoStrconvForms) {
  EXPECT_EQ(Quote("a\"b\n\x01\x7f\\\xff\u00e9\u200b"), "\"a\\\"b\\n\\x01\\x7f\\\\\\xff\u00e9\\u200b\"");
  EXPECT_EQ(QuoteRune('x'), "'x'");
  EXPECT_EQ(QuoteRune('\''), "'\\''");
  EXPECT_EQ(QuoteRune(0xD800), "'\ufffd'");
  EXPECT_EQ(QuoteRune(-1), "'\ufffd'");
  EXPECT_TRUE(CanBackquote("a\tb \u00e9"));
  EXPECT_FALSE(CanBackquote("a`b"));
  EXPECT_FALSE(CanBackquote("a\nb"));
  EXPECT_FALSE(CanBackquote("\xff"));
  EXPECT_FALSE(CanBackquote("\ufeff"));
}

}  // namespace
}  // namespace format
