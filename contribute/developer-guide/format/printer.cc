// Printing one Value under one verb.

#include "format/printer.h"

#include "format/utf8.h"

namespace format {

void Printer::WriteVerb(char32_t verb) { utf8::AppendRune(&out(), verb); }

// An int 5 under 'z' becomes "%!z(int=5)". The value goes back through PrintArg as 'v', a verb
// that each scalar kind accepts, so a scalar does not end up here a second time.
void Printer::BadVerb(const Value& arg, char32_t verb) {
  out().append("%!");
  WriteVerb(verb);
  out().push_back('(');
  // A nil's type_name() is "<nil>" too, so the general branch would print it twice, as
  // "<nil>=<nil>".
  if (arg.is_nil()) {
    out().append("<nil>");
  } else {
    out().append(arg.type_name());
    out().push_back('=');
    PrintArg(arg, 'v');
  }
  out().push_back(')');
}

// The order of the tests matters: nil goes first because it has no payload to read, then the verbs
// that concern the operand as a whole, and only then the choice by kind.
void Printer::PrintArg(const Value& arg, char32_t verb, int depth) {
  if (arg.is_nil()) {
    if (depth > 0) {
      // An element of interface type that holds nothing.
      out().append(fmt_.flags.sharp_v ? "interface {}(nil)" : "<nil>");
    } else if (verb == 'T' || verb == 'v') {
      fmt_.Pad("<nil>");
    } else {
      BadVerb(arg, verb);
    }
    return;
  }
  // This returns before the switch, so %T on a list names the list's own type and does not visit
  // its elements.
  if (depth == 0 && verb == 'T') {
    fmt_.Text(arg.type_name());
    return;
  }
  // There are no pointers to show, and no value is an error to wrap: Go
  // rejects the whole operand, not each element of a list or record.
  if (depth == 0 && (verb == 'p' || verb == 'w')) {
    BadVerb(arg, verb);
    return;
  }
  switch (arg.kind()) {
    case Value::Kind::kBool:
      if (verb == 't' || verb == 'v') {
        fmt_.Boolean(arg.as_bool());
      } else {
        BadVerb(arg, verb);
      }
      return;
    case Value::Kind::kInt:
    case Value::Kind::kUint: PrintInteger(arg, verb); return;
    case Value::Kind::kFloat: PrintFloat(arg, verb); return;
    case Value::Kind::kComplex: PrintComplex(arg, verb); return;
    case Value::Kind::kString: PrintString(arg, verb); return;
    case Value::Kind::kList: PrintList(arg, verb, depth); return;
    case Value::Kind::kRecord: PrintRecord(arg, verb, depth); return;
    // Already handled at the top; listed so that the switch names every kind.
    case Value::Kind::kNil: return;
  }
}

void Printer::PrintInteger(const Value& arg, char32_t verb) {
  const bool is_signed = arg.kind() == Value::Kind::kInt;
  // A negative int64 wraps to its two's complement bits, -1 becoming 2^64 - 1; is_signed is passed
  // along to tell how those bits are to be read.
  const std::uint64_t u = is_signed ? static_cast<std::uint64_t>(arg.as_int()) : arg.as_uint();
  switch (verb) {
    case 'v':
      if (fmt_.flags.sharp_v && !is_signed) {
        // Go syntax shows unsigned integers in hexadecimal.
        const bool sharp = fmt_.flags.sharp;
        // PrintVerb has moved '#' into sharp_v and cleared sharp, so it is turned on here for this
        // one number. It is put back afterwards because the same flags serve whatever this
        // directive prints next.
        fmt_.flags.sharp = true;
        fmt_.Integer(u, 16, false, 'v', false);
        fmt_.flags.sharp = sharp;
        return;
      }
      [[fallthrough]];
    case 'd': fmt_.Integer(u, 10, is_signed, verb, false); return;
    case 'b': fmt_.Integer(u, 2, is_signed, verb, false); return;
    case 'o':
    case 'O': fmt_.Integer(u, 8, is_signed, verb, false); return;
    case 'x': fmt_.Integer(u, 16, is_signed, verb, false); return;
    case 'X': fmt_.Integer(u, 16, is_signed, verb, true); return;
    // These three verbs get the bits without is_signed, so a negative int arrives as a very large
    // unsigned number.
    case 'c': fmt_.Character(u); return;
    case 'q': fmt_.QuotedCharacter(u); return;
    case 'U': fmt_.Unicode(u); return;
    default: BadVerb(arg, verb);
  }
}

namespace {

// The strconv format and default precision of a float verb; false for a verb
// that does not print floats.
bool FloatForm(char32_t verb, char* form, int* precision) {
  // When the result is false neither output has been written, so callers must test it before using
  // them. Precision -1 is strconv's request for the fewest digits that read back as the same
  // number; the forms 'f' and 'e' default to 6 digits instead.
  switch (verb) {
    case 'v': *form = 'g', *precision = -1; return true;
    case 'b':
    case 'g':
    case 'G':
    case 'x':
    case 'X': *form = static_cast<char>(verb), *precision = -1; return true;
    case 'f':
    case 'e':
    case 'E': *form = static_cast<char>(verb), *precision = 6; return true;
    case 'F': *form = 'f', *precision = 6; return true;
    default: return false;
  }
}

}  // namespace

void Printer::PrintFloat(const Value& arg, char32_t verb) {
  char form;
  int precision;
  if (FloatForm(verb, &form, &precision)) {
    fmt_.Float(arg.as_float(), form, precision);
  } else {
    BadVerb(arg, verb);
  }
}

void Printer::PrintComplex(const Value& arg, char32_t verb) {
  char form;
  int precision;
  if (!FloatForm(verb, &form, &precision)) {
    BadVerb(arg, verb);
    return;
  }
  // Saved only after the verb is accepted, so BadVerb sees the flags as the directive gave them.
  // Both Float calls share one width and precision, which therefore apply to each part and not to
  // the whole. Under %v, 1 and 2 give "(1+2i)".
  const bool plus = fmt_.flags.plus;
  out().push_back('(');
  fmt_.Float(arg.as_complex().real(), form, precision);
  // The imaginary part always has a sign.
  fmt_.flags.plus = true;
  fmt_.Float(arg.as_complex().imag(), form, precision);
  out().append("i)");
  fmt_.flags.plus = plus;
}

// Only %v looks at sharp_v, which makes %#v quote the text as %q does. A numeric verb is refused:
// "hi" under 'd' becomes "%!d(string=hi)".
void Printer::PrintString(const Value& arg, char32_t verb) {
  const std::string_view s = arg.as_string();
  switch (verb) {
    case 'v':
      if (fmt_.flags.sharp_v) {
        fmt_.QuotedText(s);
      } else {
        fmt_.Text(s);
      }
      return;
    case 's': fmt_.Text(s); return;
    case 'x': fmt_.HexText(s, false); return;
    case 'X': fmt_.HexText(s, true); return;
    case 'q': fmt_.QuotedText(s); return;
    default: BadVerb(arg, verb);
  }
}

}  // namespace format
