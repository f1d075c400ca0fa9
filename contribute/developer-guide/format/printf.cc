// The directive parser of Printf and the plain Print forms.

#include <cstddef>
#include <limits>

#include "format/printer.h"
#include "format/utf8.h"

namespace format {
namespace {

// Widths, precisions and indexes above this are taken as no number at all.
constexpr int kMaxNumber = 1000000;

// `value` counts only when `present` is true; no digits and too many digits both come back as 0
// and false.
struct Number {
  int value = 0;
  bool present = false;
};

// Reads decimal digits of format[*i, end), leaving *i after them; a number
// too large gives none and *i at `end`.
Number ParseNumber(std::string_view format, std::size_t* i, std::size_t end) {
  Number n;
  for (; *i < end && format[*i] >= '0' && format[*i] <= '9'; ++*i) {
    // Tested before the next digit is added, so value gets no higher than 1000000 * 10 + 9 =
    // 10000009 and the multiplication cannot overflow an int.
    if (n.value > kMaxNumber) {
      *i = end;
      // For a width or precision `end` is the end of the format, so the rest of the text is
      // swallowed and Directive then reports NOVERB.
      return {};
    }
    n.value = n.value * 10 + (format[*i] - '0');
    n.present = true;
  }
  return n;
}

// Clears the directive's flags, width and precision.
void ResetFlags(Flags* flags) { *flags = Flags(); }

bool IsStringValue(const Value& v) { return v.kind() == Value::Kind::kString; }

}  // namespace

bool Printer::ParseIndex(std::string_view format, std::size_t* i, Cursor* cursor) {
  if (*i >= format.size() || format[*i] != '[') return false;
  // Set before the index is checked, so even a malformed one turns off the EXTRA report for the
  // whole call.
  cursor->reordered = true;
  const std::size_t close = format.find(']', *i + 1);
  // The shortest index, "[1]", takes three characters.
  if (format.size() - *i < 3 || close == std::string_view::npos) {
    // No closing bracket: only the '[' is taken.
    ++*i;
    cursor->good_index = false;
    return false;
  }
  std::size_t digits_end = *i + 1;
  const Number n = ParseNumber(format, &digits_end, close);
  *i = close + 1;
  // "[]" has no number and "[2x]" stops short of the bracket. Parsing goes on after the ']' in
  // both cases.
  if (!n.present || digits_end != close) {
    cursor->good_index = false;
    return false;
  }
  // Well formed but out of range: the result is true, yet cursor->next stays where it was. With
  // two arguments "[2]" sets next to 1, while "[3]" ends up here.
  if (n.value < 1 || static_cast<std::size_t>(n.value) > cursor->args.size()) {
    cursor->good_index = false;
    return true;
  }
  cursor->next = static_cast<std::size_t>(n.value) - 1;
  return true;
}

bool Printer::TakeIntArgument(Cursor* cursor, int* value) {
  *value = 0;
  if (cursor->next >= cursor->args.size()) return false;
  // The argument is used up even if it proves to be no int, so the verb takes the one after it.
  const Value& arg = cursor->args[cursor->next++];
  bool is_int = false;
  // The range is checked in 64 bits before the cast, which would otherwise cut a large value down
  // to some unrelated int.
  if (arg.kind() == Value::Kind::kInt && arg.as_int() >= std::numeric_limits<int>::min() &&
      arg.as_int() <= std::numeric_limits<int>::max()) {
    *value = static_cast<int>(arg.as_int());
    is_int = true;
  } else if (arg.kind() == Value::Kind::kUint && arg.as_uint() <= std::numeric_limits<int>::max()) {
    *value = static_cast<int>(arg.as_uint());
    is_int = true;
  }
  // This bound also lets ParseWidth negate a negative width without overflow.
  if (*value > kMaxNumber || *value < -kMaxNumber) {
    *value = 0;
    is_int = false;
  }
  return is_int;
}

// Copies the text between directives and hands each '%' to Directive, which returns an index
// beyond it, so the loop always advances. Arguments left at the end are reported: "%d" with 1 and
// 2 gives "1%!(EXTRA int=2)".
void Printer::Printf(std::string_view format, std::span<const Value> args) {
  Cursor cursor{args};
  for (std::size_t i = 0; i < format.size();) {
    const std::size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      out().append(format.substr(i));
      break;
    }
    out().append(format.substr(i, percent - i));
    i = Directive(format, percent + 1, &cursor);
  }
  if (!cursor.reordered && cursor.next < args.size()) ReportExtra(cursor);
}

std::size_t Printer::Directive(std::string_view format, std::size_t i, Cursor* cursor) {
  // Both the index state and the flags belong to one directive; only cursor->next and reordered
  // carry over to the following one.
  cursor->good_index = true;
  ResetFlags(&fmt_.flags);
  i = ParseFlags(format, i);
  // The common "%s", "%-d": a letter right after the flags takes the next argument.
  if (i < format.size() && format[i] >= 'a' && format[i] <= 'z' && cursor->next < cursor->args.size()) {
    PrintVerb(cursor->args[cursor->next++], static_cast<unsigned char>(format[i]));
    return i + 1;
  }
  // The parts come in a fixed order, and an index may stand before the width, the precision or the
  // verb. In "%[3]*.[2]*[1]f" the width is argument 3, the precision argument 2 and the printed
  // value argument 1.
  bool after_index = ParseIndex(format, &i, cursor);
  ParseWidth(format, &i, cursor, &after_index);
  ParsePrecision(format, &i, cursor, &after_index);
  // Skipped when an index already stands right before the verb, so in "%[1][2]d" the second '[' is
  // taken as the verb.
  if (!after_index) after_index = ParseIndex(format, &i, cursor);
  if (i >= format.size()) {
    out().append("%!(NOVERB)");
    return format.size();
  }
  utf8::Decoded verb{static_cast<unsigned char>(format[i]), 1};
  // A byte that is not valid UTF-8 decodes with width 1, so the walk still moves on and the verb
  // is shown as U+FFFD.
  if (verb.rune >= 0x80) verb = utf8::DecodeRune(format.substr(i));
  PrintDirectiveVerb(verb.rune, cursor);
  return i + verb.width;
}

std::size_t Printer::ParseFlags(std::string_view format, std::size_t i) {
  Flags& flags = fmt_.flags;
  for (; i < format.size(); ++i) {
    switch (format[i]) {
      case '#': flags.sharp = true; break;
      // Only leading zeros count as flags: in "%05d" the 0 is taken here and the 5 is left for
      // ParseWidth. After a '-' the zero has no effect, whichever of the two comes first.
      case '0': flags.zero = !flags.minus; break;  // zeros pad on the left only
      case '+': flags.plus = true; break;
      case '-': flags.minus = true, flags.zero = false; break;
      case ' ': flags.space = true; break;
      default: return i;
    }
  }
  return i;
}

void Printer::ParseWidth(std::string_view format, std::size_t* i, Cursor* cursor, bool* after_index) {
  Flags& flags = fmt_.flags;
  if (*i < format.size() && format[*i] == '*') {
    ++*i;
    flags.width_present = TakeIntArgument(cursor, &flags.width);
    if (!flags.width_present) out().append("%!(BADWIDTH)");
    // An argument of -5 acts like "%-5d": width 5, padded on the right, with any '0' flag dropped.
    if (flags.width < 0) {  // a negative width pads on the right
      flags.width = -flags.width;
      flags.minus = true;
      flags.zero = false;
    }
    *after_index = false;
    return;
  }
  const Number width = ParseNumber(format, i, format.size());
  flags.width = width.value, flags.width_present = width.present;
  if (*after_index && flags.width_present) cursor->good_index = false;  // "%[3]2d"
}

void Printer::ParsePrecision(std::string_view format, std::size_t* i, Cursor* cursor, bool* after_index) {
  Flags& flags = fmt_.flags;
  if (*i + 1 >= format.size() || format[*i] != '.') return;
  ++*i;
  if (*after_index) cursor->good_index = false;  // "%[3].2d"
  *after_index = ParseIndex(format, i, cursor);
  if (*i < format.size() && format[*i] == '*') {
    ++*i;
    flags.precision_present = TakeIntArgument(cursor, &flags.precision);
    // Unlike a width, a negative precision has no meaning, so it is reported as BADPREC and
    // treated as not given.
    if (flags.precision < 0) flags.precision = 0, flags.precision_present = false;
    if (!flags.precision_present) out().append("%!(BADPREC)");
    *after_index = false;
    return;
  }
  // A lone '.' means precision 0.
  flags.precision = ParseNumber(format, i, format.size()).value;
  flags.precision_present = true;
}

// '%' is tested first, so it prints even after a bad index or with no arguments left. A bad index
// is reported before a missing argument, and neither case moves the cursor.
void Printer::PrintDirectiveVerb(char32_t verb, Cursor* cursor) {
  if (verb == '%') {
    out().push_back('%');  // takes no operand, ignores width and precision
  } else if (!cursor->good_index) {
    WriteVerbError(verb, "(BADINDEX)");
  } else if (cursor->next >= cursor->args.size()) {
    WriteVerbError(verb, "(MISSING)");
  } else {
    PrintVerb(cursor->args[cursor->next++], verb);
  }
}

void Printer::WriteVerbError(char32_t verb, std::string_view what) {
  out().append("%!");
  WriteVerb(verb);
  out().append(what);
}

void Printer::PrintVerb(const Value& arg, char32_t verb) {
  Flags& flags = fmt_.flags;
  if (verb == 'v') {
    // Moved rather than copied, so that plain '#' and '+' do not also change the numbers inside a
    // %v operand. Other verbs, as in "%+d", keep the two flags as they are.
    flags.sharp_v = flags.sharp, flags.sharp = false;
    flags.plus_v = flags.plus, flags.plus = false;
  }
  PrintArg(arg, verb);
}

void Printer::ReportExtra(const Cursor& cursor) {
  // Without this the last directive's width and flags would shape the leftover values too.
  ResetFlags(&fmt_.flags);
  out().append("%!(EXTRA ");
  for (std::size_t i = cursor.next; i < cursor.args.size(); ++i) {
    if (i > cursor.next) out().append(", ");
    const Value& arg = cursor.args[i];
    if (arg.is_nil()) {
      out().append("<nil>");
      continue;
    }
    out().append(arg.type_name());
    out().push_back('=');
    PrintArg(arg, 'v');
  }
  out().push_back(')');
}

// A space goes only between two neighbours that are both not strings: 1, 2, "a", 3 prints as "1
// 2a3".
void Printer::Print(std::span<const Value> args) {
  bool previous_is_string = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool is_string = IsStringValue(args[i]);
    if (i > 0 && !is_string && !previous_is_string) out().push_back(' ');
    PrintArg(args[i], 'v');
    previous_is_string = is_string;
  }
}

// Here strings get the space as well, and an empty list still prints the newline.
void Printer::Println(std::span<const Value> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out().push_back(' ');
    PrintArg(args[i], 'v');
  }
  out().push_back('\n');
}

}  // namespace format
