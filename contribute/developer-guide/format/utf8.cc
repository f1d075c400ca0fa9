/*
 * Converts between UTF-8 bytes and code points, and counts code points. Decoding reports a bad
 * sequence as kRuneError with width 1, so a caller that steps by the width gets past any input;
 * encoding replaces an invalid code point with the same kRuneError.
 */
#include "format/utf8.h"

namespace format::utf8 {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

Decoded DecodeRune(std::string_view s) {
  if (s.empty()) return {kRuneError, 0};
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char lead = p[0];
  if (lead < 0x80) return {lead, 1};

  std::size_t width;
  char32_t rune;
  // The smallest code point that needs this width. The bytes C0 80 decode to 0, which is below
  // 0x80, so this overlong form is rejected.
  char32_t min;
  if ((lead & 0xE0) == 0xC0) {
    width = 2, rune = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    width = 3, rune = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    width = 4, rune = lead & 0x07, min = 0x10000;
  } else {
    // A continuation byte with no lead, or a lead of F8 and above.
    return {kRuneError, 1};
  }
  if (s.size() < width) return {kRuneError, 1};
  for (std::size_t i = 1; i < width; ++i) {
    if (!IsContinuation(p[i])) return {kRuneError, 1};
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    rune = (rune << 6) | (p[i] & 0x3F);
  }
  if (rune < min || !ValidRune(rune)) return {kRuneError, 1};
  return {rune, width};
}

// `dst` needs room for kMaxBytes, and no terminator is written.
std::size_t EncodeRune(char* dst, char32_t r) {
  if (!ValidRune(r)) r = kRuneError;
  if (r < 0x80) {
    dst[0] = static_cast<char>(r);
    return 1;
  }
  if (r < 0x800) {
    dst[0] = static_cast<char>(0xC0 | (r >> 6));
    dst[1] = static_cast<char>(0x80 | (r & 0x3F));
    return 2;
  }
  if (r < 0x10000) {
    dst[0] = static_cast<char>(0xE0 | (r >> 12));
    dst[1] = static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    dst[2] = static_cast<char>(0x80 | (r & 0x3F));
    return 3;
  }
  dst[0] = static_cast<char>(0xF0 | (r >> 18));
  dst[1] = static_cast<char>(0x80 | ((r >> 12) & 0x3F));
  dst[2] = static_cast<char>(0x80 | ((r >> 6) & 0x3F));
  dst[3] = static_cast<char>(0x80 | (r & 0x3F));
  return 4;
}

void AppendRune(std::string* out, char32_t r) {
  if (r < 0x80) {
    out->push_back(static_cast<char>(r));
    return;
  }
  char buf[kMaxBytes];
  out->append(buf, EncodeRune(buf, r));
}

std::size_t RuneCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    // The substring is never empty here, so the width is at least 1 and the loop ends.
    i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : DecodeRune(s.substr(i)).width;
  }
  return count;
}

}  // namespace format::utf8
