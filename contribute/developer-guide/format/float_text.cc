/*
 * Writes a double as text in the form chosen by a format letter, appending to the caller's string.
 * AppendFloatText settles NaN and infinities first, then sends 'b', 'x' and 'X' to code that works
 * on the bits of the double. Where to_chars is in use, it writes fixed and scientific text of a
 * given precision directly. The rest goes through a Decimal, filled with digits that are already
 * rounded and then laid out by AppendE, AppendF or AppendG. Those three only cut digits or add
 * zeros, so rounding must happen before them.
 */
#include "format/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <version>

#include "format/exact_decimal.h"
#include "format/hex.h"

// Where the C++ library converts doubles itself (libstdc++ 11 and later),
// its conversions are used; elsewhere (libc++ 14) the exact integer
// arithmetic of exact_decimal.h gives the same digits.
// QUELM_FLOAT_TEXT_EXACT_ONLY asks for the latter anywhere, for its tests.
#if defined(__cpp_lib_to_chars) && !defined(QUELM_FLOAT_TEXT_EXACT_ONLY)
#define QUELM_FLOAT_TO_CHARS 1
#else
#define QUELM_FLOAT_TO_CHARS 0
#endif

namespace format {
namespace {

constexpr int kMantissaBits = 52;
// Negative because Decompose adds it: the stored exponent of 1.0 is 1023, which becomes 0.
constexpr int kExponentBias = -1023;
// A double has at most 767 significant decimal digits; any beyond are zeros.
constexpr int kMaxSignificantDigits = 800;

// The decimal digits of a number: 0.d[0]d[1]...d[nd-1] times 10^dp, with no
// trailing zeros; zero has no digits.
struct Decimal {
  // Characters '0' to '9' with no terminator; only the first nd count.
  char digits[kMaxSignificantDigits + 40];
  int nd = 0;
  // 150 is "15" with dp 3, and 0.00125 is "125" with dp -2.
  int dp = 0;
  // Also true for -0, which has no digits but keeps its sign.
  bool negative = false;
};

// The exponent's digits: at least `min_digits` of them.
void AppendExponent(std::string* out, char letter, int exp, int min_digits) {
  out->push_back(letter);
  out->push_back(exp < 0 ? '-' : '+');
  if (exp < 0) exp = -exp;
  char buf[8];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + exp % 10);
    exp /= 10;
  } while (exp != 0);
  // The digits are stored lowest first, so zeros added at the end come out in front: 5 becomes
  // "05", while 100 stays as it is.
  for (; n < min_digits; ++n) buf[n] = '0';
  while (n > 0) out->push_back(buf[--n]);
}

#if QUELM_FLOAT_TO_CHARS
// Appends to_chars output, growing *out by at most `bound` bytes.
template <typename... Format>
void AppendToChars(std::string* out, std::size_t bound, double v, Format... format) {
  const std::size_t start = out->size();
  // `bound` must cover the whole text, since the string is then cut where to_chars stopped.
  out->resize(start + bound);
  const auto result = std::to_chars(out->data() + start, out->data() + out->size(), v, format...);
  out->resize(static_cast<std::size_t>(result.ptr - out->data()));
}

// Reads to_chars' scientific form "-d.ddde+XX" into a Decimal.
void ParseScientific(std::string_view text, Decimal* d) {
  std::size_t i = 0;
  if (text[i] == '-') d->negative = true, ++i;
  int nd = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] != '.') d->digits[nd++] = text[i];
  }
  int exp = 0;
  // from_chars accepts a '-' but not a '+', so a plus is stepped over.
  std::from_chars(text.data() + i + 1 + (text[i + 1] == '+'), text.data() + text.size(), exp);
  while (nd > 0 && d->digits[nd - 1] == '0') --nd;
  d->nd = nd;
  // Scientific text has one digit before the point and a Decimal has none: "1.50e+02" becomes "15"
  // with dp 3.
  d->dp = nd == 0 ? 0 : exp + 1;
}

// The shortest digits that read back as v (significant < 0), or v rounded to
// `significant` digits.
void ToDecimal(double v, int significant, Decimal* d) {
  char text[kMaxSignificantDigits + 40];
  // With a precision, to_chars counts the digits after the point, one fewer than the significant
  // ones, so `significant` must not be 0.
  const auto result = significant < 0
                          ? std::to_chars(text, text + sizeof text, v, std::chars_format::scientific)
                          : std::to_chars(text, text + sizeof text, v, std::chars_format::scientific,
                                          std::min(significant, kMaxSignificantDigits) - 1);
  ParseScientific(std::string_view(text, result.ptr - text), d);
}
#else
void FromExact(const ExactDigits& exact, double v, Decimal* d) {
  // The sign bit, unlike v < 0, also catches -0.
  d->negative = std::signbit(v);
  d->nd = static_cast<int>(std::min<std::size_t>(exact.digits.size(), kMaxSignificantDigits));
  exact.digits.copy(d->digits, static_cast<std::size_t>(d->nd));
  d->dp = exact.dp;
}

void ToDecimal(double v, int significant, Decimal* d) {
  FromExact(significant < 0 ? ShortestDigits(v) : RoundedDigits(v, std::min(significant, kMaxSignificantDigits)), v,
            d);
}
#endif

// `precision` counts the digits after the point; 0 or less writes no point, which covers the -1
// that zero gets in its shortest form. Digits "15" with dp 1 and precision 3 give "1.500e+00".
void AppendE(std::string* out, const Decimal& d, int precision, char letter) {
  if (d.negative) out->push_back('-');
  out->push_back(d.nd != 0 ? d.digits[0] : '0');
  if (precision > 0) {
    out->push_back('.');
    const int shown = std::min(d.nd, precision + 1);
    if (shown > 1) out->append(d.digits + 1, shown - 1);
    out->append(static_cast<std::size_t>(precision + 1 - std::max(shown, 1)), '0');
  }
  AppendExponent(out, letter, d.nd == 0 ? 0 : d.dp - 1, 2);
}

void AppendF(std::string* out, const Decimal& d, int precision) {
  if (d.negative) out->push_back('-');
  if (d.dp > 0) {
    const int shown = std::min(d.nd, d.dp);
    out->append(d.digits, shown);
    out->append(static_cast<std::size_t>(d.dp - shown), '0');
  } else {
    out->push_back('0');
  }
  if (precision > 0) {
    out->push_back('.');
    // The fraction's digits are d.digits[j] for j from dp on, zeros outside them.
    int j = d.dp;
    // For "125" with dp -2 and precision 5, j runs from -2 to 3: two zeros, then the three digits,
    // giving "0.00125".
    const int end = d.dp + precision;
    if (j < 0) {
      const int zeros = std::min(end, 0) - j;
      out->append(static_cast<std::size_t>(zeros), '0');
      j += zeros;
    }
    if (j < d.nd && j < end) {
      const int shown = std::min(d.nd, end) - j;
      out->append(d.digits + j, static_cast<std::size_t>(shown));
      j += shown;
    }
    out->append(static_cast<std::size_t>(end - j), '0');
  }
}

// Here `precision` counts significant digits, not those after the point.
void AppendG(std::string* out, const Decimal& d, int precision, bool shortest, char letter) {
  int eprec = precision;
  if (eprec > d.nd && d.nd >= d.dp) eprec = d.nd;
  // The shortest form switches to an exponent as %g with six digits would.
  if (shortest) eprec = 6;
  // The exponent once one digit stands before the point. In the shortest form 100000 has exp 5 and
  // stays fixed, while 1000000 has exp 6 and becomes "1e+06".
  const int exp = d.dp - 1;
  if (exp < -4 || exp >= eprec) {
    AppendE(out, d, std::min(precision, d.nd) - 1, letter);
  } else {
    // Turns significant digits into decimals: 12.5 at precision 4 has nd 3 and dp 2, so one
    // decimal is written and no trailing zeros.
    AppendF(out, d, std::max((precision > d.dp ? d.nd : precision) - d.dp, 0));
  }
}

// The magnitude is mantissa times 2^(exponent - 52). Zero has mantissa 0 and exponent -1022.
struct Bits {
  bool negative;
  std::uint64_t mantissa;
  int exponent;  // of the mantissa's lowest bit is 2^(exponent - 52)
};

Bits Decompose(double v) {
  const auto bits = BitsOf(v);
  Bits b{(bits >> 63) != 0, bits & ((std::uint64_t{1} << kMantissaBits) - 1),
         static_cast<int>((bits >> kMantissaBits) & 0x7FF)};
  if (b.exponent == 0) {
    // Subnormals share the exponent of the smallest normal numbers but lack the implicit leading
    // 1.
    ++b.exponent;  // subnormal
  } else {
    b.mantissa |= std::uint64_t{1} << kMantissaBits;
  }
  b.exponent += kExponentBias;
  return b;
}

// The mantissa is written as a plain integer, so 1.0 gives "4503599627370496p-52".
void AppendBinary(std::string* out, double v) {
  const Bits b = Decompose(v);
  if (b.negative) out->push_back('-');
  char buf[24];
  out->append(buf, std::to_chars(buf, buf + sizeof buf, b.mantissa).ptr - buf);
  out->push_back('p');
  const int exp = b.exponent - kMantissaBits;
  if (exp >= 0) out->push_back('+');
  out->append(buf, std::to_chars(buf, buf + sizeof buf, exp).ptr - buf);
}

void AppendHex(std::string* out, double v, char fmt, int precision) {
  Bits b = Decompose(v);
  std::uint64_t mant = b.mantissa;
  // Zero would otherwise show the -1022 that Decompose gives it.
  int exp = mant == 0 ? 0 : b.exponent;
  constexpr std::uint64_t kLead = std::uint64_t{1} << 60;
  // The leading 1, if any, at bit 60.
  mant <<= 60 - kMantissaBits;
  while (mant != 0 && (mant & kLead) == 0) mant <<= 1, --exp;
  // The 60 bits below the leading digit make 15 hexadecimal digits, so a precision of 15 or more
  // has nothing to round.
  if (precision >= 0 && precision < 15) {
    const unsigned shift = static_cast<unsigned>(precision) * 4;
    // The dropped bits, aligned so that kLead / 2 is exactly half a unit of the last kept digit.
    // Or-ing in the lowest kept bit tips a tie upwards only when that bit is odd: 1.5 at precision
    // 0 becomes 2, written "0x1p+01".
    const std::uint64_t extra = (mant << shift) & (kLead - 1);
    mant >>= 60 - shift;
    if ((extra | (mant & 1)) > kLead / 2) ++mant;  // to nearest, ties to even
    mant <<= 60 - shift;
    if ((mant & (kLead << 1)) != 0) mant >>= 1, ++exp;  // carried into a new leading digit
  }
  const char* hex = Digits(fmt == 'X');
  if (b.negative) out->push_back('-');
  out->append({'0', fmt, static_cast<char>('0' + ((mant >> 60) & 1))});
  mant <<= 4;
  if ((precision < 0 && mant != 0) || precision > 0) {
    out->push_back('.');
    for (int i = 0; precision < 0 ? mant != 0 : i < precision; ++i) {
      out->push_back(hex[(mant >> 60) & 15]);
      mant <<= 4;
    }
  }
  AppendExponent(out, fmt == 'X' ? 'P' : 'p', exp, 2);
}

}  // namespace

void AppendFloatText(std::string* out, double v, char fmt, int precision) {
  if (std::isnan(v)) {
    out->append("NaN");
    return;
  }
  if (std::isinf(v)) {
    out->append(v > 0 ? "+Inf" : "-Inf");
    return;
  }
#if QUELM_FLOAT_TO_CHARS
  const auto bound = [precision](std::size_t fixed_part) {
    return fixed_part + static_cast<std::size_t>(std::max(precision, 0));
  };
#endif
  switch (fmt) {
    case 'b': AppendBinary(out, v); return;
    case 'x':
    case 'X': AppendHex(out, v, fmt, precision); return;
    case 'f':
#if QUELM_FLOAT_TO_CHARS
      // 330 leaves room for the 309 integer digits of the largest double, the sign and the point.
      if (precision >= 0) return AppendToChars(out, bound(330), v, std::chars_format::fixed, precision);
#else
      if (precision >= 0) {
        Decimal d;
        FromExact(FixedDigits(v, precision), v, &d);
        return AppendF(out, d, precision);
      }
#endif
      break;
#if QUELM_FLOAT_TO_CHARS
    case 'e':
    case 'E':
      // Longer requests take the Decimal path, where AppendE supplies the zeros past the digits
      // held.
      if (precision >= 0 && precision < kMaxSignificantDigits) {
        const std::size_t start = out->size();
        AppendToChars(out, bound(32), v, std::chars_format::scientific, precision);
        // Starts at `start` so that text already in *out keeps its letters.
        if (fmt == 'E') std::replace(out->begin() + static_cast<std::ptrdiff_t>(start), out->end(), 'e', 'E');
        return;
      }
      break;
#endif
  }
  const bool shortest = precision < 0;
  Decimal d;
  if (shortest) {
    ToDecimal(v, -1, &d);
  } else if (fmt == 'e' || fmt == 'E') {
    ToDecimal(v, precision + 1, &d);
  } else {
    // A %g precision of 0 means one digit, here and in the AppendG call below.
    ToDecimal(v, precision == 0 ? 1 : precision, &d);
  }
  switch (fmt) {
    case 'e':
    case 'E': AppendE(out, d, shortest ? d.nd - 1 : precision, fmt); return;
    // Only the shortest form gets here. 1.25 has nd 3 and dp 1, so two decimals; whole numbers get
    // none.
    case 'f': AppendF(out, d, std::max(d.nd - d.dp, 0)); return;
    default: AppendG(out, d, shortest ? d.nd : std::max(precision, 1), shortest, fmt == 'G' ? 'E' : 'e');
  }
}

}  // namespace format
