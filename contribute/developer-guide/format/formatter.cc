/*
 * Writes text, quoted text and hex to a shared output string, fitted to the width and precision in
 * flags, which must be set before each call. Pad measures a finished piece and then writes it,
 * QuotedText writes first and lets PadFrom fill in the padding, and HexText works out its length
 * in advance.
 */
#include "format/formatter.h"

#include <cstddef>

#include "format/format.h"
#include "format/hex.h"
#include "format/quote.h"
#include "format/utf8.h"

namespace format {
namespace {

// How far `length` falls short of `width`; never negative, even for text
// longer than an int can count.
int Shortfall(int width, std::size_t length) {
  // Comparing first guarantees that length is below width, so it fits an int when narrowed. The
  // width must not be negative.
  return length >= static_cast<std::size_t>(width) ? 0 : width - static_cast<int>(length);
}

}  // namespace

void Formatter::WritePadding(int n) {
  if (n <= 0) return;
  out_->append(static_cast<std::size_t>(n), flags.zero ? '0' : ' ');
}

void Formatter::Pad(std::string_view s) {
  if (!flags.width_present || flags.width == 0) {
    out_->append(s);
    return;
  }
  const int padding = Shortfall(flags.width, utf8::RuneCount(s));
  if (flags.minus) {
    out_->append(s);
    WritePadding(padding);
  } else {
    WritePadding(padding);
    out_->append(s);
  }
}

void Formatter::PadWithoutZeros(std::string_view s) {
  // Later calls read the same flags, so the old value is put back.
  const bool zero = flags.zero;
  flags.zero = false;
  Pad(s);
  flags.zero = zero;
}

void Formatter::Boolean(bool b) { Pad(b ? "true" : "false"); }

std::string_view Formatter::Truncate(std::string_view s) const {
  if (!flags.precision_present) return s;
  std::size_t i = 0;
  // Moves by whole code points: a precision of 2 on two three-byte characters ends at byte 6.
  for (int n = flags.precision; i < s.size() && n > 0; --n) i += utf8::DecodeRune(s.substr(i)).width;
  return s.substr(0, i);
}

void Formatter::Text(std::string_view s) { Pad(Truncate(s)); }

void Formatter::QuotedText(std::string_view s) {
  s = Truncate(s);
  const std::size_t start = out_->size();
  if (flags.sharp && CanBackquote(s)) {
    out_->push_back('`');
    out_->append(s);
    out_->push_back('`');
  } else {
    AppendQuote(out_, s, flags.plus);
  }
  PadFrom(start);
}

void Formatter::PadFrom(std::size_t start) {
  if (!flags.width_present) return;
  const std::string_view written = std::string_view(*out_).substr(start);
  const int padding = Shortfall(flags.width, utf8::RuneCount(written));
  if (padding <= 0) return;
  if (flags.minus) {
    WritePadding(padding);
  } else {
    // Shifts the written text right. With width 10, "ab" and its quotes count four, so six
    // characters go in front.
    out_->insert(start, static_cast<std::size_t>(padding), flags.zero ? '0' : ' ');
  }
}

void Formatter::HexText(std::string_view s, bool upper) {
  const char* digits = Digits(upper);
  std::size_t length = s.size();
  // Here the precision counts bytes, unlike in Truncate.
  if (flags.precision_present && static_cast<std::size_t>(flags.precision) < length) length = flags.precision;
  if (length == 0) {
    if (flags.width_present) WritePadding(flags.width);
    return;
  }
  // The width of the encoding: two digits a byte, then prefixes and separators.
  std::size_t width = 2 * length;
  // With both flags, three bytes take 6 doubled to 12, plus 2 separators: 14, as in 0x61 0x62
  // 0x63.
  if (flags.space) {
    if (flags.sharp) width *= 2;
    width += length - 1;
  } else if (flags.sharp) {
    width += 2;
  }
  const int padding = flags.width_present ? Shortfall(flags.width, width) : 0;
  if (!flags.minus) WritePadding(padding);
  if (flags.sharp) out_->append({'0', digits[16]});
  for (std::size_t i = 0; i < length; ++i) {
    if (flags.space && i > 0) {
      out_->push_back(' ');
      if (flags.sharp) out_->append({'0', digits[16]});
    }
    const auto c = static_cast<unsigned char>(s[i]);
    out_->append({digits[c >> 4], digits[c & 0xF]});
  }
  if (flags.minus) WritePadding(padding);
}

}  // namespace format
