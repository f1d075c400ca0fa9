#ifndef QUELM_FORMAT_FORMATTER_H_
#define QUELM_FORMAT_FORMATTER_H_

// The lowest layer of the printf engine: writes one scalar in one verb's form
// under the flags, width and precision of the directive, straight into the
// output. It knows nothing of Value or of argument lists (see printer.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace format {

// The modifiers of one directive, as parsed from "%[flags][width][.prec]verb".
struct Flags {
  bool plus = false;   // '+': always a sign; ASCII-only %q
  bool minus = false;  // '-': pad on the right
  bool sharp = false;  // '#': alternate form
  bool space = false;  // ' ': a blank for the sign; spaced %x of text
  bool zero = false;   // '0': pad with zeros after the sign
  // %+v and %#v: the v verb takes over '+' and '#' for field names and Go syntax.
  bool plus_v = false;
  bool sharp_v = false;
  bool width_present = false;
  bool precision_present = false;
  int width = 0;      // never negative
  int precision = 0;  // never negative
};

class Formatter {
 public:
  explicit Formatter(std::string* out) : out_(out) {}

  std::string* out() const { return out_; }

  // Writes `s` padded to the width (counted in code points).
  void Pad(std::string_view s);
  // Writes n padding bytes: zeros under the '0' flag, blanks otherwise.
  void WritePadding(int n);

  void Boolean(bool b);
  // An integer in base 2, 8, 10 or 16; `verb` 'O' adds the "0o" prefix and
  // `upper` selects "0X" and upper-case digits.
  void Integer(std::uint64_t u, int base, bool is_signed, char32_t verb, bool upper);
  void Character(std::uint64_t c);        // %c
  void QuotedCharacter(std::uint64_t c);  // %q of an integer
  void Unicode(std::uint64_t u);          // %U: "U+0078", with '#' "U+0078 'x'"
  // `verb` is one of b e E f g G x X; `precision` -1 means the shortest exact form.
  void Float(double v, char verb, int precision);

  void Text(std::string_view s);                   // %s
  void QuotedText(std::string_view s);             // %q
  void HexText(std::string_view s, bool upper);    // %x %X of the bytes

  Flags flags;

 private:
  std::string_view Truncate(std::string_view s) const;
  // Pads `s` with the '0' flag ignored: numbers that handle zeros themselves.
  void PadWithoutZeros(std::string_view s);
  // Pads what was written to *out from `start` on, as Pad would have.
  void PadFrom(std::size_t start);

  std::string* out_;
};

}  // namespace format

#endif  // QUELM_FORMAT_FORMATTER_H_
