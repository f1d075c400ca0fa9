// Floats under the directive's flags: sign, '#' forms, zero padding.

#include <cstddef>
#include <string>

#include "format/float_text.h"
#include "format/formatter.h"

namespace format {
namespace {

// '#' keeps the decimal point, and for %g %x the trailing zeros up to the
// precision (6 when none is given). Counts the digits as Go does: from the
// first nonzero one, the "0x" prefix's x included.
void ApplyAlternateForm(std::string* out, std::size_t start, char verb, int precision) {
  int digits = 0;
  if (verb == 'g' || verb == 'G' || verb == 'x') digits = precision == -1 ? 6 : precision;
  const bool hex = verb == 'x' || verb == 'X';
  std::size_t tail = out->size();
  bool has_point = false;
  bool saw_nonzero = false;
  for (std::size_t i = start + 1; i < tail; ++i) {
    const char c = (*out)[i];
    if (c == '.') {
      has_point = true;
    } else if (c == 'p' || c == 'P' || (!hex && (c == 'e' || c == 'E'))) {
      tail = i;
    } else {
      if (c != '0') saw_nonzero = true;
      if (saw_nonzero) --digits;
    }
  }
  // A lone 0 counts as one digit.
  if (!has_point && tail - start == 2 && (*out)[start + 1] == '0') --digits;
  if (digits > 0) out->insert(tail, static_cast<std::size_t>(digits), '0');
  if (!has_point) out->insert(tail, 1, '.');
}

}  // namespace

void Formatter::Float(double v, char verb, int precision) {
  if (flags.precision_present) precision = flags.precision;
  // The number goes after a sign slot at `start`, '+' until decided.
  const std::size_t start = out_->size();
  out_->push_back('+');
  AppendFloatText(out_, v, verb, precision);
  std::string& out = *out_;
  if (out[start + 1] == '-' || out[start + 1] == '+') out.erase(start, 1);
  if (flags.space && out[start] == '+' && !flags.plus) out[start] = ' ';

  if (out[start + 1] == 'I' || out[start + 1] == 'N') {
    // Infinities and NaN are not padded with zeros, and NaN shows a sign only when asked.
    if (out[start + 1] == 'N' && !flags.space && !flags.plus) out.erase(start, 1);
    const bool zero = flags.zero;
    flags.zero = false;
    PadFrom(start);
    flags.zero = zero;
    return;
  }
  if (flags.sharp && verb != 'b') ApplyAlternateForm(out_, start, verb, precision);

  const std::size_t length = out.size() - start;
  if (flags.plus || out[start] != '+') {
    if (flags.zero && flags.width_present && static_cast<std::size_t>(flags.width) > length) {
      // Zeros go between the sign and the digits.
      out.insert(start + 1, flags.width - length, '0');
      return;
    }
    PadFrom(start);
    return;
  }
  out.erase(start, 1);
  PadFrom(start);
}

}  // namespace format
