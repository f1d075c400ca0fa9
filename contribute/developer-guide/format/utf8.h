#ifndef QUELM_FORMAT_UTF8_H_
#define QUELM_FORMAT_UTF8_H_

// UTF-8 as Go reads and writes it: a byte that does not begin a valid,
// shortest encoding of a code point outside the surrogates decodes as
// kRuneError with width 1, so every byte of bad input is consumed exactly once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace format::utf8 {

inline constexpr char32_t kRuneError = 0xFFFD;
inline constexpr char32_t kMaxRune = 0x10FFFF;
inline constexpr std::size_t kMaxBytes = 4;

struct Decoded {
  char32_t rune;
  std::size_t width;  // bytes consumed; 0 only for empty input
};

// Decodes the first code point of `s`.
Decoded DecodeRune(std::string_view s);

// Whether `r` is a code point that can be encoded (not a surrogate, not beyond kMaxRune).
inline bool ValidRune(char32_t r) { return r <= kMaxRune && (r < 0xD800 || r > 0xDFFF); }

// Appends the encoding of `r`, or of kRuneError when `r` is not valid.
void AppendRune(std::string* out, char32_t r);
// Writes the encoding of `r` (or kRuneError) at `dst`, returning the bytes written.
std::size_t EncodeRune(char* dst, char32_t r);

// The number of code points in `s`, each undecodable byte counting as one.
std::size_t RuneCount(std::string_view s);

}  // namespace format::utf8

#endif  // QUELM_FORMAT_UTF8_H_
