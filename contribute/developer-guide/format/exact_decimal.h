#ifndef QUELM_FORMAT_EXACT_DECIMAL_H_
#define QUELM_FORMAT_EXACT_DECIMAL_H_

// The decimal digits of a finite double, computed exactly with integers
// alone: the C++ library of some targets (libc++ before 17) has no
// floating-point std::to_chars, and the C library's printf rounds as its
// own build pleases. The results are those of Go's strconv: the shortest
// digits that read back as the same double (the closest of them when
// several are as short), or the exact value rounded half to even.

#include <cstdint>
#include <cstring>
#include <string>

namespace format {

// The bits of `v` (std::bit_cast's, which not every C++ library has).
inline std::uint64_t BitsOf(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The magnitude 0.d[0]d[1]...d[n-1] x 10^dp, with no trailing zeros; zero
// has no digits and dp 0.
struct ExactDigits {
  std::string digits;
  int dp = 0;
};

// The fewest digits that read back as |v|.
ExactDigits ShortestDigits(double v);

// |v| rounded to `significant` digits (at least 1).
ExactDigits RoundedDigits(double v, int significant);

// |v| rounded to `fraction` digits after the decimal point (at least 0).
ExactDigits FixedDigits(double v, int fraction);

}  // namespace format

#endif  // QUELM_FORMAT_EXACT_DECIMAL_H_
