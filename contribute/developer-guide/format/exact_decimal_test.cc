// The integer-only digits against the C++ library's own conversions, where
// the library has them: the WebAssembly build formats floats with the
// former, the native build with the latter, and both must print the same.

#include "format/exact_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <version>

namespace format {
namespace {

#if defined(__cpp_lib_to_chars)

// to_chars' scientific text "d.ddde+XX" as digits and a decimal point.
ExactDigits FromScientific(const std::string& text) {
  ExactDigits d;
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.' && text[i] != '-') d.digits.push_back(text[i]);
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.dp = d.digits.empty() ? 0 : std::stoi(text.substr(e + 1)) + 1;
  return d;
}

std::string Scientific(double v, int precision = -1) {
  char buffer[1100];
  const auto result = precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific)
                                    : std::to_chars(buffer, buffer + sizeof buffer, v,
                                                    std::chars_format::scientific, precision);
  return std::string(buffer, result.ptr);
}

// to_chars' fixed text "ddd.ddd" as digits and a decimal point.
ExactDigits FromFixed(const std::string& text) {
  ExactDigits d;
  const std::size_t point = text.find('.');
  const std::size_t int_end = point == std::string::npos ? text.size() : point;
  std::string all;
  for (char c : text) {
    if (c != '.' && c != '-') all.push_back(c);
  }
  const std::size_t lead = all.find_first_not_of('0');
  if (lead == std::string::npos) return d;
  const int int_digits = static_cast<int>(int_end) - (text[0] == '-' ? 1 : 0);
  d.digits = all.substr(lead);
  d.dp = int_digits - static_cast<int>(lead);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string Fixed(double v, int precision) {
  std::string buffer(1500, '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed,
                                    precision);
  return std::string(buffer.data(), result.ptr);
}

void ExpectSame(const ExactDigits& got, const ExactDigits& want, const std::string& what) {
  EXPECT_EQ(got.digits, want.digits) << what;
  EXPECT_EQ(got.dp, want.dp) << what;
}

// Awkward values first (bounds, subnormals, powers of two whose lower
// neighbour is closer, exact halves, famous shortest cases), then doubles
// of random bit patterns and random short decimals from a fixed seed.
std::vector<double> Values() {
  std::vector<double> values = {0.0, -0.0, 1.0, 0.1, 0.5, 1.5, 2.5, 0.125, 0.375, 1e23, 8.41e21, 5e-324, 1e-323,
                                std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min() * 3, 9007199254740993.0,
                                123456789012345678.0, 0.3, 2.0 / 3, 1e-7, 123.456, 1e15, 1e16, 1e21, 1e22,
                                4.9406564584124654e-324, 2.2250738585072009e-308, 1.7976931348623157e308};
  for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));
  std::mt19937_64 random(20270103);
  for (int i = 0; i < 3000; ++i) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) values.push_back(v);
  }
  for (int i = 0; i < 1000; ++i) {
    values.push_back(static_cast<double>(random() % 100000) / std::pow(10.0, static_cast<double>(random() % 12)));
  }
  return values;
}

TEST(ExactDecimal, ShortestDigitsAgreeWithToChars) {
  for (double v : Values()) {
    const std::string text = Scientific(v);
    ExpectSame(ShortestDigits(v), FromScientific(text), text);
  }
}

TEST(ExactDecimal, RoundedDigitsAgreeWithToChars) {
  for (double v : Values()) {
    for (int significant : {1, 2, 3, 6, 10, 15, 16, 17, 18, 25, 40, 120, 800}) {
      const std::string text = Scientific(v, significant - 1);
      ExpectSame(RoundedDigits(v, significant), FromScientific(text), text);
    }
  }
}

TEST(ExactDecimal, FixedDigitsAgreeWithToChars) {
  for (double v : Values()) {
    for (int fraction : {0, 1, 2, 3, 6, 10, 17, 30, 330, 1100}) {
      const std::string text = Fixed(v, fraction);
      ExpectSame(FixedDigits(v, fraction), FromFixed(text), text);
    }
  }
}

#endif

// Exact halves go to the even digit, on every library.
TEST(ExactDecimal, HalvesRoundToEven) {
  const struct {
    double v;
    int fraction;
    std::string digits;
    int dp;
  } cases[] = {
      {0.5, 0, "", 0}, {1.5, 0, "2", 1}, {2.5, 0, "2", 1}, {0.125, 2, "12", 0}, {0.375, 2, "38", 0},
      {9.5, 0, "1", 2}, {0.0004, 3, "", 0}, {0.0006, 3, "1", -2},
  };
  for (const auto& c : cases) {
    const ExactDigits d = FixedDigits(c.v, c.fraction);
    EXPECT_EQ(d.digits, c.digits) << c.v;
    EXPECT_EQ(d.dp, c.dp) << c.v;
  }
  EXPECT_EQ(ShortestDigits(5e-324).digits, "5");
  EXPECT_EQ(ShortestDigits(1e23).digits, "1");
  EXPECT_EQ(RoundedDigits(0.1, 20).digits, "10000000000000000555");
}

}  // namespace
}  // namespace format
