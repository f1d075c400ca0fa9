// Integers in every base, and integers read as code points (%c %q %U).

#include <cstddef>
#include <string>

#include "format/formatter.h"
#include "format/hex.h"
#include "format/quote.h"
#include "format/utf8.h"

namespace format {
namespace {

char32_t AsRune(std::uint64_t c) { return c > utf8::kMaxRune ? utf8::kRuneError : static_cast<char32_t>(c); }

// Room for 64 binary digits with a sign and a "0b" prefix.
constexpr std::size_t kSmallIntegerBuffer = 68;

// Writes the digits of u backwards, ending before buf[end]; returns where they begin.
// A constant base lets the compiler turn the divisions into multiplications.
template <unsigned kBase>
std::size_t WriteDigits(char* buf, std::size_t end, std::uint64_t u, const char* digits) {
  do {
    buf[--end] = digits[u % kBase];
    u /= kBase;
  } while (u != 0);
  return end;
}

}  // namespace

void Formatter::Integer(std::uint64_t u, int base, bool is_signed, char32_t verb, bool upper) {
  const bool negative = is_signed && static_cast<std::int64_t>(u) < 0;
  if (negative) u = -u;
  const char* digits = Digits(upper);

  // Leading zeros come from a precision (%.3d) or from '0' with a width
  // (%03d); with both, the precision wins and the padding is blank.
  int precision = 0;
  if (flags.precision_present) {
    precision = flags.precision;
    if (precision == 0 && u == 0) {
      const bool zero = flags.zero;
      flags.zero = false;
      WritePadding(flags.width);
      flags.zero = zero;
      return;
    }
  } else if (flags.zero && flags.width_present) {
    precision = flags.width;
    // Room for the sign; a width of 0 (from "*") leaves none to take.
    if ((negative || flags.plus || flags.space) && precision > 0) --precision;
  }

  char small[kSmallIntegerBuffer];
  std::string large;
  char* buf = small;
  std::size_t size = sizeof small;
  if (static_cast<std::size_t>(precision) + 4 > size) {
    size = static_cast<std::size_t>(precision) + 4;
    large.resize(size);
    buf = large.data();
  }
  std::size_t i = size;
  switch (base) {
    case 2: i = WriteDigits<2>(buf, i, u, digits); break;
    case 8: i = WriteDigits<8>(buf, i, u, digits); break;
    case 16: i = WriteDigits<16>(buf, i, u, digits); break;
    default: i = WriteDigits<10>(buf, i, u, digits); break;
  }
  while (i > 0 && static_cast<std::size_t>(precision) > size - i) buf[--i] = '0';

  if (flags.sharp) {
    if (base == 2) {
      buf[--i] = 'b';
      buf[--i] = '0';
    } else if (base == 8 && buf[i] != '0') {
      buf[--i] = '0';
    } else if (base == 16) {
      buf[--i] = digits[16];
      buf[--i] = '0';
    }
  }
  if (verb == 'O') {
    buf[--i] = 'o';
    buf[--i] = '0';
  }
  if (negative) {
    buf[--i] = '-';
  } else if (flags.plus) {
    buf[--i] = '+';
  } else if (flags.space) {
    buf[--i] = ' ';
  }
  PadWithoutZeros(std::string_view(buf + i, size - i));
}

void Formatter::Character(std::uint64_t c) {
  char buf[utf8::kMaxBytes];
  Pad(std::string_view(buf, utf8::EncodeRune(buf, AsRune(c))));
}

void Formatter::QuotedCharacter(std::uint64_t c) {
  const std::size_t start = out_->size();
  AppendQuoteRune(out_, AsRune(c), flags.plus);
  PadFrom(start);
}

void Formatter::Unicode(std::uint64_t u) {
  const std::size_t start = out_->size();
  out_->append("U+");
  int hex_digits = 1;
  while (hex_digits < 16 && (u >> (4 * hex_digits)) != 0) ++hex_digits;
  const int precision = flags.precision_present && flags.precision > 4 ? flags.precision : 4;
  if (precision > hex_digits) out_->append(static_cast<std::size_t>(precision - hex_digits), '0');
  AppendHexDigits(out_, u, hex_digits, true);
  if (flags.sharp && u <= utf8::kMaxRune && IsPrint(static_cast<char32_t>(u))) {
    out_->append(" '");
    utf8::AppendRune(out_, static_cast<char32_t>(u));
    out_->push_back('\'');
  }
  const bool zero = flags.zero;
  flags.zero = false;
  PadFrom(start);
  flags.zero = zero;
}

}  // namespace format
