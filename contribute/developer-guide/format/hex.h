#ifndef QUELM_FORMAT_HEX_H_
#define QUELM_FORMAT_HEX_H_

// The digits every verb, escape and quoting form writes numbers with.

#include <cstdint>
#include <string>

namespace format {

// The digits of every base up to 16, then the letter that follows the 0 of
// a hexadecimal prefix ("0x", "0X").
inline constexpr char kLowerDigits[] = "0123456789abcdefx";
inline constexpr char kUpperDigits[] = "0123456789ABCDEFX";

inline const char* Digits(bool upper) { return upper ? kUpperDigits : kLowerDigits; }

// Appends the `count` lowest hexadecimal digits of `v`, most significant
// first, leading zeros included.
inline void AppendHexDigits(std::string* out, std::uint64_t v, int count, bool upper) {
  const char* digits = Digits(upper);
  for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) out->push_back(digits[(v >> shift) & 0xF]);
}

}  // namespace format

#endif  // QUELM_FORMAT_HEX_H_
