#include "yaml/base64.h"

#include <gtest/gtest.h>

namespace yaml {
namespace {

TEST(DecodeBase64, DecodesPaddedTextIgnoringLineBreaks) {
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
      {"+/+/", "\xfb\xff\xbf"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(DecodeBase64(c.text, &out)) << c.text;
    EXPECT_EQ(out, c.decoded) << c.text;
  }
}

TEST(DecodeBase64, RefusesAnythingElse) {
  for (std::string_view text : {"aGk", "a", "aGVsbG8", "aGk=a", "aGk==", "a===", "====", "=aGk", "aG k=", "aGk-",
                                "aGk_", "aA==aA==", "\xc3\xa9"}) {
    std::string out;
    EXPECT_FALSE(DecodeBase64(text, &out)) << text;
  }
}

}  // namespace
}  // namespace yaml
