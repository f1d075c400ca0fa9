/*
 * Pins down scalar resolution through Resolve, with tables for untagged and tagged scalars and a
 * separate test for boolean values. The tables go through ShortResolved, which turns success and
 * failure alike into one string, so a row needs only its input and the expected text. Many rows
 * sit on a boundary, such as the largest integer and the next one up, and guard the order in which
 * readings are tried.
 */
#include "yaml/resolve.h"

#include <gtest/gtest.h>

#include "errors/error_matchers.h"
#include "yaml/tags.h"

namespace yaml {
namespace {

std::string ShortResolved(std::string_view tag, std::string_view value) {
  Resolution resolution;
  // The error converts to true when set, so a refusal yields its message and a success falls
  // through to the short tag.
  if (errors::Error error = Resolve(tag, value, &resolution)) return error.message();
  return ShortTag(resolution.tag);
}

// Several rows show a reading falling through to the next. `08` is no octal number but a valid
// decimal float; 18446744073709551616 exceeds uint64 and becomes a float, while the equally large
// 0x10000000000000000 becomes str because floats take no hex. `_1` is str since an underscore is
// no number's first byte, though `1_000` is an int.
TEST(Resolve, PlainScalarsReadAsYaml11) {
  const struct {
    std::string_view value, tag;
  } cases[] = {
      {"", "!!null"},          {"~", "!!null"},           {"null", "!!null"},          {"Null", "!!null"},
      {"NULL", "!!null"},      {"nULL", "!!str"},         {"y", "!!bool"},             {"Yes", "!!bool"},
      {"TRUE", "!!bool"},      {"on", "!!bool"},          {"OFF", "!!bool"},           {"n", "!!bool"},
      {"tRUE", "!!str"},       {"yES", "!!str"},          {"0", "!!int"},              {"007", "!!int"},
      {"08", "!!float"},       {"0x1F", "!!int"},         {"0X1f", "!!int"},           {"0x", "!!str"},
      {"0b101", "!!int"},      {"-0b101", "!!int"},       {"0o17", "!!int"},           {"+12", "!!int"},
      {"-12", "!!int"},        {"1_000", "!!int"},        {"_1", "!!str"},             {"-", "!!str"},
      {"9223372036854775807", "!!int"},                   {"-9223372036854775808", "!!int"},
      {"18446744073709551615", "!!int"},                  {"18446744073709551616", "!!float"},
      {"+9223372036854775808", "!!float"},                {"0x10000000000000000", "!!str"},
      {"1.10", "!!float"},     {"1.", "!!float"},         {".5", "!!float"},           {"-.5", "!!float"},
      {"1e3", "!!float"},      {"1.5E-3", "!!float"},     {"1e400", "!!str"},          {".", "!!str"},
      {".e5", "!!str"},        {"1.2.3", "!!str"},        {".inf", "!!float"},         {"-.Inf", "!!float"},
      {"+.INF", "!!float"},    {".NaN", "!!float"},       {".nAn", "!!str"},           {"12:30:00", "!!str"},
      {"2001-12-14", "!!timestamp"},                      {"2001-1-4", "!!timestamp"},
      {"2001-12-14t21:59:43.10Z", "!!timestamp"},         {"2001-12-14T21:59:43.10-05:00", "!!timestamp"},
      {"2001-12-14 21:59:43.10", "!!timestamp"},          {"2001-12-14   21:59:43", "!!timestamp"},
      {"2001-12-14 21:59:43.10 -5", "!!str"},             {"2001-02-29", "!!str"},
      {"2000-02-29", "!!timestamp"},                      {"2001-13-01", "!!str"},
      {"2001-12-14T25:00:00Z", "!!str"},                  {"2001-12-14T21:59:43", "!!str"},
      {"20011-12-14", "!!str"},                           {"<<", "!!str"},
      {"chaos", "!!str"},      {"@x", "!!str"},
  };
  // The streamed value names the failing row, which the compared tags alone would not.
  for (const auto& c : cases) EXPECT_EQ(ShortResolved("", c.value), c.tag) << c.value;
}

// Covers matching tags, the one widening allowed (`1` as a float), tags taken unchecked, and
// refusals. A refusal names what the text reads as, so `1` under !!bool is reported as an int.
TEST(Resolve, ExplicitCoreTagsAreChecked) {
  const struct {
    std::string_view tag, value, result;
  } cases[] = {
      {kStrTag, "123", "!!str"},
      {kIntTag, "123", "!!int"},
      {kFloatTag, "1", "!!float"},
      {kBoolTag, "yes", "!!bool"},
      {kNullTag, "~", "!!null"},
      {kTimestampTag, "2001-12-14", "!!timestamp"},
      {kBinaryTag, "not checked here", "!!binary"},
      {"!local", "anything", "!local"},
      {kIntTag, "abc", "yaml: cannot decode !!str `abc` as a !!int"},
      {kIntTag, "2001-12-14", "yaml: cannot decode !!str `2001-12-14` as a !!int"},
      {kBoolTag, "1", "yaml: cannot decode !!int `1` as a !!bool"},
      {kNullTag, "abc", "yaml: cannot decode !!str `abc` as a !!null"},
      {kTimestampTag, "123", "yaml: cannot decode !!int `123` as a !!timestamp"},
      {kFloatTag, "a long value of many bytes", "yaml: cannot decode !!str `a long value of many bytes` as a !!float"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortResolved(c.tag, c.value), c.result) << c.tag << " " << c.value;
}

TEST(Resolve, BooleansCarryTheirValue) {
  Resolution resolution;
  ASSERT_THAT(Resolve("", "On", &resolution), errors::IsOk());
  EXPECT_TRUE(resolution.flag);
  // The same Resolution is reused on purpose of the check: the flag is true by now, so reading
  // false shows that Resolve overwrites it.
  ASSERT_THAT(Resolve("", "NO", &resolution), errors::IsOk());
  EXPECT_FALSE(resolution.flag);
  EXPECT_EQ(resolution.tag, kBoolTag);
}

}  // namespace
}  // namespace yaml
