#ifndef QUELM_FORMAT_FLOAT_TEXT_H_
#define QUELM_FORMAT_FLOAT_TEXT_H_

// A float64 as text, exactly as Go's strconv.FormatFloat writes it: the
// formats 'b' (binary exponent), 'e' 'E' (scientific), 'f' (fixed), 'g' 'G'
// (the shorter of e and f, no trailing zeros) and 'x' 'X' (hexadecimal
// mantissa). A precision of -1 asks for the fewest digits that read back as
// the same number. Positive numbers have no sign, except "+Inf".

#include <string>

namespace format {

void AppendFloatText(std::string* out, double v, char fmt, int precision);

}  // namespace format

#endif  // QUELM_FORMAT_FLOAT_TEXT_H_
