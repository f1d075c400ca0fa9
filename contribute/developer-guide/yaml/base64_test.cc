/*
 * Checks the decoder from both sides: texts that must decode to exact bytes, and texts that must
 * be refused, whatever the output holds by then.
 */
#include "yaml/base64.h"

#include <gtest/gtest.h>

namespace yaml {
namespace {

using namespace std::string_view_literals;

TEST(DecodeBase64, DecodesPaddedTextIgnoringLineBreaksAndWhiteSpace) {
  const struct {
    std::string_view text, decoded;
  } cases[] = {
      {"", ""},
      {"aGVsbG8=", "hello"},
      {"aGk=", "hi"},
      {"aA==", "h"},
      {"aGVs", "hel"},
      {"aGVs\nbG8=\n", "hello"},
      {"aG\r\nVs\nbG8\n=", "hello"},
      {"aA=\n=", "h"},
      {"ZGVt bw==", "demo"},
      {"ZGVt\tbw==", "demo"},
      {" ZGVt\n  bw== \n", "demo"},
      {"aA= =", "h"},
      {" \t\n", ""},
      {"+/+/", "\xfb\xff\xbf"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(DecodeBase64(c.text, &out)) << c.text;
    EXPECT_EQ(out, c.decoded) << c.text;
  }
}

TEST(DecodeBase64, RefusesAnythingElse) {
  // The sv suffix keeps the full length of "aG\0k=". Built from a plain literal, the view would
  // end at the NUL and test only "aG", refused for its missing padding instead.
  for (std::string_view text : {"aGk"sv, "a"sv, "aGVsbG8"sv, "aGk=a"sv, "aGk=="sv, "a==="sv, "===="sv, "=aGk"sv,
                                "aGk-"sv, "aGk_"sv, "aA==aA=="sv, "\xc3\xa9"sv, "aG\vk="sv, "aG\fk="sv, "aG\0k="sv}) {
    std::string out;
    EXPECT_FALSE(DecodeBase64(text, &out)) << text;
  }
}

}  // namespace
}  // namespace yaml
