/*
 * Decides which core tag a scalar's text reads as and checks that against the tag written on it.
 * Resolve lets tags outside its checked set through, and otherwise asks ResolvePlain, which uses
 * the first byte to skip hopeless readings and then tries fixed words, timestamps, ints and floats
 * in that order. The number recognisers only validate: they say whether a text fits, and no parsed
 * number leaves them. The code keeps no mutable state between calls.
 */
#include "yaml/resolve.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "format/format.h"
#include "yaml/tags.h"
#include "yaml/timestamp.h"

namespace yaml {
namespace {

// The first byte of a plain scalar says which readings are worth trying.
enum class Hint : std::uint8_t { kNone, kSign, kDigit, kWord, kDot };

constexpr std::array<Hint, 256> MakeHints() {
  // Bytes not set below stay kNone, the zero value, and make ResolvePlain answer str without
  // further tests.
  std::array<Hint, 256> hints{};
  hints['+'] = hints['-'] = Hint::kSign;
  for (char c = '0'; c <= '9'; ++c) hints[static_cast<unsigned char>(c)] = Hint::kDigit;
  for (char c : std::string_view("yYnNtTfFoO~")) hints[static_cast<unsigned char>(c)] = Hint::kWord;
  hints['.'] = Hint::kDot;
  return hints;
}
constexpr std::array<Hint, 256> kHints = MakeHints();

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) {
    if (value == word) return true;
  }
  return false;
}

// The texts whose reading is fixed: booleans, nulls and the float specials.
bool LookUpWord(std::string_view value, Resolution* out) {
  if (IsOneOf(value, {"y", "Y", "yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON"})) {
    *out = {kBoolTag, false, true};
  } else if (IsOneOf(value, {"n", "N", "no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF"})) {
    *out = {kBoolTag, false, false};
  } else if (IsPlainNull(value)) {
    *out = {kNullTag, true};
  } else if (IsOneOf(value, {".nan", ".NaN", ".NAN", ".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF", "-.inf",
                             "-.Inf", "-.INF"})) {
    *out = {kFloatTag};
  } else {
    return false;
  }
  return true;
}

std::string WithoutUnderscores(std::string_view value) {
  std::string plain;
  plain.reserve(value.size());
  for (char c : value) {
    if (c != '_') plain.push_back(c);
  }
  return plain;
}

// What a plain scalar reads as, `tag` being "" or a core tag to check against.
Resolution ResolvePlain(std::string_view tag, std::string_view value) {
  // An empty scalar has no first byte to look up; kWord keeps it from being dismissed as text
  // before LookUpWord can read it as null.
  const Hint hint = value.empty() ? Hint::kWord : kHints[static_cast<unsigned char>(value[0])];
  if (hint == Hint::kNone || tag == kStrTag) return {kStrTag};
  Resolution word;
  // Words come before the hint branches because `-.inf` starts with a sign and `.nan` with a dot,
  // and IsFloat accepts neither.
  if (LookUpWord(value, &word)) return word;
  if (hint == Hint::kDot) return {IsFloat(value) ? kFloatTag : kStrTag};
  if (hint == Hint::kSign || hint == Hint::kDigit) {
    // Tested on the original text, and not at all under another core tag: `2001-12-14` tagged
    // !!int therefore ends up as str, which is what the error message names.
    if ((tag.empty() || tag == kTimestampTag) && IsTimestamp(value)) return {kTimestampTag};
    const std::string plain = WithoutUnderscores(value);
    // Int goes first because IsFloat accepts plain digits too; `12` would otherwise be a float.
    if (IsInt(plain)) return {kIntTag};
    if (IsFloat(plain)) return {kFloatTag};
  }
  return {kStrTag};
}

bool IsResolvable(std::string_view tag) {
  return tag.empty() || tag == kStrTag || tag == kBoolTag || tag == kIntTag || tag == kFloatTag ||
         tag == kNullTag || tag == kTimestampTag;
}

}  // namespace

std::string ShortTag(std::string_view tag) {
  constexpr std::string_view kPrefix = "tag:yaml.org,2002:";
  if (tag.starts_with(kPrefix)) return "!!" + std::string(tag.substr(kPrefix.size()));
  return std::string(tag);
}

bool IsPlainNull(std::string_view value) {
  // Asked of every plain scalar: most are longer than any null.
  return value.size() <= 4 && IsOneOf(value, {"", "~", "null", "Null", "NULL"});
}

errors::Error Resolve(std::string_view tag, std::string_view value, Resolution* out) {
  // The result's tag is then a view of the caller's own text, which must stay alive as long as the
  // Resolution is used.
  if (!IsResolvable(tag)) {
    *out = {tag};
    return {};
  }
  *out = ResolvePlain(tag, value);
  if (tag.empty() || tag == out->tag || tag == kStrTag) return {};
  if (tag == kFloatTag && out->tag == kIntTag) {
    out->tag = kFloatTag;  // an int is a fine float
    return {};
  }
  return errors::Error::New(
      format::Sprintf("yaml: cannot decode %s `%s` as a %s", ShortTag(out->tag), value, ShortTag(tag)));
}

// ---- Numbers ----

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Above every base in use, so IsMagnitude refuses the character.
  return 99;
}

// An unsigned magnitude with an optional 0b/0o/0x or 0 prefix, at most `limit`.
bool IsMagnitude(std::string_view digits, std::uint64_t limit) {
  if (digits.empty()) return false;
  unsigned base = 10;
  if (digits[0] == '0') {
    // Setting bit 0x20 lowers the letter, so `0X` equals `0x`. A prefix needs a digit after it:
    // `0x` alone is taken as octal and fails on the x. A lone `0` loses its only digit and passes
    // as zero.
    const char kind = digits.size() >= 3 ? static_cast<char>(digits[1] | 0x20) : '\0';
    base = kind == 'b' ? 2 : kind == 'o' ? 8 : kind == 'x' ? 16 : 8;
    digits.remove_prefix(base == 8 && kind != 'o' ? 1 : 2);
  }
  std::uint64_t n = 0;
  for (char c : digits) {
    const unsigned d = static_cast<unsigned>(DigitValue(c));
    if (d >= base) return false;
    // Checks n * base + d <= limit without computing it, as the product could wrap. For
    // 18446744073709551616 against UINT64_MAX, the last step has n = 1844674407370955161 and d =
    // 6; (limit - 6) / 10 is 1844674407370955160, so n is too large.
    if (n > (limit - d) / base) return false;
    n = n * base + d;
  }
  return true;
}

// Screens the text before strtod, which would also take hex, `inf`, `nan` and leading spaces.
// Digits are required before or after the dot: `1.` and `.5` pass, `.` and `.e5` do not.
bool IsDecimalFloatText(std::string_view s) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - start;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  } else {
    if (digits() == 0) return false;
    if (i < s.size() && s[i] == '.') {
      ++i;
      digits();
    }
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == s.size();
}

}  // namespace

bool IsInt(std::string_view value) {
  constexpr std::uint64_t kMaxInt64 = (std::uint64_t{1} << 63) - 1;
  if (value.empty()) return false;
  // A signed text must fit int64, whose negative side reaches one further; an unsigned one may use
  // all of uint64. So 9223372036854775808 is an int bare or with a minus, but not with a plus.
  if (value[0] == '-') return IsMagnitude(value.substr(1), kMaxInt64 + 1);
  if (value[0] == '+') return IsMagnitude(value.substr(1), kMaxInt64);
  return IsMagnitude(value, UINT64_MAX);
}

bool IsFloat(std::string_view value) {
  if (!IsDecimalFloatText(value)) return false;
  // Too large for a double is no float: it reads as text.
  const std::string text(value);
  // strtod needs a terminated string, hence the copy; `1e400` overflows to infinity and is
  // refused.
  return std::isfinite(std::strtod(text.c_str(), nullptr));
}

}  // namespace yaml
