/*
 * Decodes base64 through a 256-entry table built at compile time, gathering four characters of six
 * bits each into 24 bits, which leave as three bytes. A final padded group is written after the
 * loop. On failure, `out` keeps the bytes decoded so far.
 */
#include "yaml/base64.h"

#include <array>
#include <cstdint>

namespace yaml {
namespace {

// Lies outside 0 to 63, the values the alphabet yields, so it cannot be mistaken for one.
constexpr std::uint8_t kInvalid = 0xff;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

bool DecodeBase64(std::string_view text, std::string* out) {
  out->clear();
  out->reserve(text.size() / 4 * 3);
  std::uint32_t quantum = 0;
  int count = 0;    // characters in the current quantum
  int padding = 0;  // "=" seen: only more "=", line breaks and white space may follow
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
    if (c == '=') {
      if (count + padding < 2) return false;  // "=" needs two characters before it
      if (++padding + count > 4) return false;
      continue;
    }
    if (padding > 0) return false;
    const std::uint8_t value = kDecode[static_cast<unsigned char>(c)];
    if (value == kInvalid) return false;
    quantum = quantum << 6 | value;
    if (++count == 4) {
      out->push_back(static_cast<char>(quantum >> 16));
      out->push_back(static_cast<char>(quantum >> 8));
      out->push_back(static_cast<char>(quantum));
      quantum = 0;
      count = 0;
    }
  }
  // Without padding the text must end on a whole quantum, so empty text succeeds.
  if (padding == 0) return count == 0;
  if (count + padding != 4) return false;
  // The count is 2 or 3 here. "aA==" gives 26 << 6 = 1664, and 1664 >> 4 is 104, "h".
  if (count == 2) {
    out->push_back(static_cast<char>(quantum >> 4));
  } else {
    out->push_back(static_cast<char>(quantum >> 10));
    out->push_back(static_cast<char>(quantum >> 2));
  }
  return true;
}

}  // namespace yaml
