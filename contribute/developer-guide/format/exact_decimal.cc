#include "format/exact_decimal.h"

#include <cstdint>
#include <vector>

namespace format {
namespace {

constexpr int kMantissaBits = 52;
constexpr int kMinExponent = -1022;

// A non-negative integer in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint64_t n) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(n % kBase));
      n /= kBase;
    } while (n != 0);
  }

  // Multiplies by factor^count, in steps small enough for 64-bit products.
  void MultiplyByPower(std::uint32_t factor, std::uint32_t step_factor, int step, int count) {
    for (; count >= step; count -= step) Multiply(step_factor);
    for (; count > 0; --count) Multiply(factor);
  }

  std::string Text() const {
    std::string text = std::to_string(limbs_.back());
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string limb = std::to_string(limbs_[i]);
      text.append(9 - limb.size(), '0').append(limb);
    }
    return text;
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;

  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  std::vector<std::uint32_t> limbs_;
};

void Trim(ExactDigits* d) {
  while (!d->digits.empty() && d->digits.back() == '0') d->digits.pop_back();
  if (d->digits.empty()) d->dp = 0;
}

// Exactly mant x 2^exp2.
ExactDigits Exact(std::uint64_t mant, int exp2) {
  ExactDigits d;
  if (mant == 0) return d;
  BigDecimal n(mant);
  int scale = 0;
  if (exp2 >= 0) {
    n.MultiplyByPower(2, 1u << 29, 29, exp2);
  } else {
    // mant / 2^k = mant * 5^k / 10^k
    n.MultiplyByPower(5, 1220703125u, 13, -exp2);
    scale = exp2;
  }
  d.digits = n.Text();
  d.dp = static_cast<int>(d.digits.size()) + scale;
  Trim(&d);
  return d;
}

void RoundDown(ExactDigits* d, int nd) {
  d->digits.resize(static_cast<std::size_t>(nd));
  Trim(d);
}

void RoundUp(ExactDigits* d, int nd) {
  int i = nd - 1;
  while (i >= 0 && d->digits[static_cast<std::size_t>(i)] == '9') --i;
  if (i < 0) {
    d->digits.assign(1, '1');
    ++d->dp;
    return;
  }
  d->digits.resize(static_cast<std::size_t>(i) + 1);
  ++d->digits.back();
}

// To nearest at nd digits, an exact half to the even digit.
void Round(ExactDigits* d, int nd) {
  const int size = static_cast<int>(d->digits.size());
  if (nd < 0 || nd >= size) return;
  const char next = d->digits[static_cast<std::size_t>(nd)];
  const bool half = next == '5' && nd + 1 == size;
  const bool up = half ? nd > 0 && (d->digits[static_cast<std::size_t>(nd) - 1] - '0') % 2 != 0 : next >= '5';
  if (up) {
    RoundUp(d, nd);
  } else {
    RoundDown(d, nd);
  }
}

struct Bits {
  std::uint64_t mant;  // with the leading bit of a normal number
  int exp;             // the value is mant x 2^(exp - 52)
};

Bits Decompose(double v) {
  const auto bits = BitsOf(v);
  Bits b{bits & ((std::uint64_t{1} << kMantissaBits) - 1), static_cast<int>((bits >> kMantissaBits) & 0x7FF)};
  if (b.exp == 0) {
    b.exp = kMinExponent;
  } else {
    b.mant |= std::uint64_t{1} << kMantissaBits;
    b.exp -= 1023;
  }
  return b;
}

char DigitAt(const ExactDigits& d, int i) {
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
}

// How far the digits of d have drawn from those of the upper bound after
// one more pair, m of d and u of the bound: 0 not at all, 1 by one in the
// last place (only 9s of d against 0s since), 2 by more.
int NextUpperDelta(int delta, char m, char u) {
  if (delta == 0) return m + 1 < u ? 2 : (m != u ? 1 : 0);
  if (delta == 1 && (m != '9' || u != '0')) return 2;
  return delta;
}

// Cuts d, the exact value of mant x 2^(exp - 52), to the fewest digits that
// still lie strictly between the halfway points to the neighbouring doubles
// (or on one, when the mantissa is even and so wins the tie).
void RoundShortest(ExactDigits* d, std::uint64_t mant, int exp) {
  const int nd = static_cast<int>(d->digits.size());
  // The closest shorter number is at least 10^(dp-nd) away, beyond the bounds.
  if (exp > kMinExponent && 332 * (d->dp - nd) >= 100 * (exp - kMantissaBits)) return;
  const ExactDigits upper = Exact(mant * 2 + 1, exp - kMantissaBits - 1);
  const bool wide_below = mant > (std::uint64_t{1} << kMantissaBits) || exp == kMinExponent;
  const std::uint64_t mantlo = wide_below ? mant - 1 : mant * 2 - 1;
  const int explo = wide_below ? exp : exp - 1;
  const ExactDigits lower = Exact(mantlo * 2 + 1, explo - kMantissaBits - 1);
  const bool inclusive = mant % 2 == 0;
  const int lower_nd = static_cast<int>(lower.digits.size());
  const int upper_nd = static_cast<int>(upper.digits.size());
  int upper_delta = 0;
  for (int ui = 0;; ++ui) {
    const int mi = ui - upper.dp + d->dp;
    if (mi >= nd) break;
    const int li = ui - upper.dp + lower.dp;
    const char l = DigitAt(lower, li), m = DigitAt(*d, mi), u = DigitAt(upper, ui);
    const bool ok_down = l != m || (inclusive && li + 1 == lower_nd);
    upper_delta = NextUpperDelta(upper_delta, m, u);
    const bool ok_up = upper_delta > 0 && (inclusive || upper_delta > 1 || ui + 1 < upper_nd);
    if (ok_down && ok_up) return Round(d, mi + 1);
    if (ok_down) return RoundDown(d, mi + 1);
    if (ok_up) return RoundUp(d, mi + 1);
  }
}

ExactDigits ExactValue(double v) {
  const Bits b = Decompose(v);
  return Exact(b.mant, b.exp - kMantissaBits);
}

}  // namespace

ExactDigits ShortestDigits(double v) {
  const Bits b = Decompose(v);
  ExactDigits d = Exact(b.mant, b.exp - kMantissaBits);
  if (b.mant != 0) RoundShortest(&d, b.mant, b.exp);
  return d;
}

ExactDigits RoundedDigits(double v, int significant) {
  ExactDigits d = ExactValue(v);
  Round(&d, significant);
  return d;
}

ExactDigits FixedDigits(double v, int fraction) {
  ExactDigits d = ExactValue(v);
  // Below half a unit of the last place shown, the number is zero there.
  if (d.dp + fraction < 0) return {};
  Round(&d, d.dp + fraction);
  return d;
}

}  // namespace format
