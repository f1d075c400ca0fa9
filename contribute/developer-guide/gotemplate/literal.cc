/*
 * Computes the values of number, character and string constants by Go's rules. ParseNumber takes a
 * node holding the constant's text and fills in each numeric form the value fits exactly or, for
 * floats, nearly; it returns an empty string on success and a message otherwise. Integers go
 * through ParseUint and ParseInt first, and ParseFloatInto serves plain floats and both halves of
 * a complex constant. UnquoteChar decodes one character and hands back the rest, which ParseChar
 * checks for the closing quote and Unquote feeds back in until nothing is left.
 */
#include "gotemplate/literal.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "format/format.h"
#include "format/utf8.h"

namespace gotemplate {
namespace {

// Sets bit 0x20. Other characters may change too, but only letters can turn into letters, so
// comparing the result with a letter is sound.
char Lower(char c) { return static_cast<char>(c | 0x20); }
bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDecimal(c) || (Lower(c) >= 'a' && Lower(c) <= 'f'); }

// The character must satisfy IsHex; nothing is checked here.
int HexValue(char c) { return IsDecimal(c) ? c - '0' : Lower(c) - 'a' + 10; }

bool HasBasePrefix(std::string_view s) {
  return s.size() >= 2 && s[0] == '0' && (Lower(s[1]) == 'b' || Lower(s[1]) == 'o' || Lower(s[1]) == 'x');
}

// Underscores may stand only between digits, or between a base prefix and a digit.
bool UnderscoresOk(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  char saw = '^';  // ^ start, 0 digit, _ underscore, ! other
  std::size_t i = 0;
  bool hex = false;
  if (HasBasePrefix(s)) {
    i = 2;
    // A base prefix counts as a digit, which allows "0x_1f".
    saw = '0';
    hex = Lower(s[1]) == 'x';
  }
  for (; i < s.size(); ++i) {
    if (IsDecimal(s[i]) || (hex && IsHex(s[i]))) {
      saw = '0';
    } else if (s[i] == '_') {
      // Rejects "_1", where nothing precedes the underscore, and the second underscore of "1__0".
      if (saw != '0') return false;
      saw = '_';
    } else {
      if (saw == '_') return false;
      saw = '!';
    }
  }
  // A trailing underscore, as in "1_", has no digit after it.
  return saw != '_';
}

// strconv.ParseUint(s, 0, 64).
std::optional<std::uint64_t> ParseUint(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string_view whole = s;
  unsigned base = 10;
  if (s[0] == '0') {
    // Three characters are needed so that a digit can follow the prefix. A bare "0b" drops to the
    // octal case below, where "b" is no octal digit and fails.
    if (s.size() >= 3 && Lower(s[1]) == 'b') {
      base = 2;
      s.remove_prefix(2);
    } else if (s.size() >= 3 && Lower(s[1]) == 'o') {
      base = 8;
      s.remove_prefix(2);
    } else if (s.size() >= 3 && Lower(s[1]) == 'x') {
      base = 16;
      s.remove_prefix(2);
    } else {
      // A plain leading 0 means octal, so "017" is 15. For "0" nothing remains, and the loop below
      // leaves n at 0.
      base = 8;
      s.remove_prefix(1);
    }
  }
  std::uint64_t n = 0;
  bool underscores = false;
  for (char c : s) {
    if (c == '_') {
      underscores = true;
      continue;
    }
    unsigned digit;
    if (IsDecimal(c)) {
      digit = static_cast<unsigned>(c - '0');
    } else if (Lower(c) >= 'a' && Lower(c) <= 'z') {
      digit = static_cast<unsigned>(Lower(c) - 'a' + 10);
    } else {
      return std::nullopt;
    }
    // Letters up to "z" got a digit value above; this comparison limits them to the base, so
    // "0x1g" fails here.
    if (digit >= base) return std::nullopt;
    // Tests before multiplying, as unsigned overflow would wrap silently. With n at
    // 1844674407370955161 in base 10, a next digit of 5 gives exactly UINT64_MAX and passes, while
    // 6 is refused.
    if (n > (UINT64_MAX - digit) / base) return std::nullopt;
    n = n * base + digit;
  }
  // Checked on the text with its prefix, because an underscore may follow the prefix directly.
  if (underscores && !UnderscoresOk(whole)) return std::nullopt;
  return n;
}

// strconv.ParseInt(s, 0, 64).
std::optional<std::int64_t> ParseInt(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::optional<std::uint64_t> magnitude = ParseUint(s);
  if (!magnitude) return std::nullopt;
  constexpr std::uint64_t kCutoff = std::uint64_t{1} << 63;
  // The negative range reaches one further: a magnitude of 2^63 is allowed with a minus sign and
  // refused without one.
  if (negative ? *magnitude > kCutoff : *magnitude >= kCutoff) return std::nullopt;
  // Negating in unsigned arithmetic avoids signed overflow for the smallest value, whose magnitude
  // has no positive int64.
  return negative ? static_cast<std::int64_t>(0 - *magnitude) : static_cast<std::int64_t>(*magnitude);
}

enum class FloatError { kNone, kSyntax, kRange };

// Go's float syntax, checked before strtod (which is laxer) computes the value.
FloatError ParseFloatInto(std::string_view s, double* value) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool hex = s.size() >= i + 2 && s[i] == '0' && Lower(s[i + 1]) == 'x';
  if (hex) i += 2;
  bool saw_dot = false, saw_digits = false, underscores = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '_') {
      underscores = true;
    } else if (c == '.') {
      // A second dot stops the scan, and the leftover text then fails the check that all of it was
      // read.
      if (saw_dot) break;
      saw_dot = true;
    } else if (hex ? IsHex(c) : IsDecimal(c)) {
      saw_digits = true;
    } else {
      break;
    }
  }
  // Also turns away "inf" and "nan", which strtod would accept.
  if (!saw_digits) return FloatError::kSyntax;
  if (i < s.size() && Lower(s[i]) == (hex ? 'p' : 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // An exponent letter needs at least one digit after its optional sign, so "1e" and "1e+" are
    // errors.
    if (i >= s.size() || !IsDecimal(s[i])) return FloatError::kSyntax;
    for (; i < s.size() && (IsDecimal(s[i]) || s[i] == '_'); ++i) underscores |= s[i] == '_';
  } else if (hex) {
    return FloatError::kSyntax;  // a hexadecimal mantissa needs its p exponent
  }
  if (i != s.size()) return FloatError::kSyntax;
  if (underscores && !UnderscoresOk(s)) return FloatError::kSyntax;
  std::string digits;
  // strtod would stop at an underscore, so they are dropped once their places have been checked.
  for (char c : s) {
    if (c != '_') digits.push_back(c);
  }
  *value = std::strtod(digits.c_str(), nullptr);
  // The text is known to have digits, so infinity can only mean overflow, as with 1e999. A value
  // too small for a double is no error.
  return std::isinf(*value) ? FloatError::kRange : FloatError::kNone;
}

// 2^63 is exactly representable as a double while INT64_MAX is not, so the upper bound is strict.
// The range test also makes the later cast to int64 well defined, and NaN fails it.
bool IsExactInt64(double f) { return f >= -9223372036854775808.0 && f < 9223372036854775808.0 && std::trunc(f) == f; }
bool IsExactUint64(double f) { return f >= 0 && f < 18446744073709551616.0 && std::trunc(f) == f; }

// A number that may be integral takes its integer forms too.
void AddIntegerForms(NumberNode* n, double f) {
  // "1e3" gains both integer forms with 1000, "-2.0" only the signed one and "1.5" neither. A form
  // that is already set is kept.
  if (!n->is_int && IsExactInt64(f)) {
    n->is_int = true;
    n->int64 = static_cast<std::int64_t>(f);
  }
  if (!n->is_uint && IsExactUint64(f)) {
    n->is_uint = true;
    n->uint64 = static_cast<std::uint64_t>(f);
  }
}

void SetComplex(NumberNode* n, std::complex<double> c) {
  n->is_complex = true;
  n->complex128 = c;
  // Without an imaginary part the value also counts as real: "3+0i" becomes the float 3 and the
  // integer 3, while "2i" stays complex only.
  n->is_float = c.imag() == 0;
  if (n->is_float) {
    n->float64 = c.real();
    AddIntegerForms(n, c.real());
  }
}

// Reads a complex constant as fmt.Sscan reads one ("1+2i"): a float token,
// a sign, a float token and "i".
class ComplexScanner {
 public:
  explicit ComplexScanner(std::string_view text) : text_(text) {}

  std::string Scan(std::complex<double>* value) {
    std::string_view real = FloatToken();
    std::size_t sign = pos_;
    if (!Accept("+-")) return kComplexError;
    FloatToken();
    // Taken from the sign onwards so that the sign belongs to the number: "1-2i" splits into "1"
    // and "-2", with the "i" accepted separately.
    std::string_view imag = text_.substr(sign, pos_ - sign);
    if (!Accept("i")) return kComplexError;
    double re = 0, im = 0;
    if (std::string error = Convert(real, &re); !error.empty()) return error;
    if (std::string error = Convert(imag, &im); !error.empty()) return error;
    *value = {re, im};
    return "";
  }

 private:
  static constexpr const char* kComplexError = "syntax error scanning complex number";

  // Collects characters that could form a float and may return something empty or malformed;
  // ParseFloatInto makes the final decision in Convert.
  std::string_view FloatToken() {
    std::size_t start = pos_;
    Accept("+-");
    if (Accept("iI") && Accept("nN") && Accept("fF")) return text_.substr(start, pos_ - start);
    std::string_view digits = "0123456789_";
    std::string_view exponent = "eEpP";
    // The "0" stays consumed when no "x" follows, so "0.5" simply continues with the decimal
    // digits.
    if (Accept("0") && Accept("xX")) {
      digits = "0123456789aAbBcCdDeEfF_";
      exponent = "pP";
    }
    while (Accept(digits)) {
    }
    if (Accept(".")) {
      while (Accept(digits)) {
      }
    }
    if (Accept(exponent)) {
      Accept("+-");
      while (Accept("0123456789_")) {
      }
    }
    return text_.substr(start, pos_ - start);
  }

  static std::string Convert(std::string_view token, double* value) {
    switch (ParseFloatInto(token, value)) {
      case FloatError::kNone: return "";
      case FloatError::kSyntax: return "strconv.ParseFloat: parsing " + format::Quote(token) + ": invalid syntax";
      case FloatError::kRange: return "strconv.ParseFloat: parsing " + format::Quote(token) + ": value out of range";
    }
    return "";
  }

  bool Accept(std::string_view valid) {
    if (pos_ < text_.size() && valid.find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The text must begin with its opening quote. 'a' sets the integer, unsigned and float forms to
// 97.
std::string ParseChar(NumberNode* n) {
  const std::string& text = n->text;
  std::optional<UnquotedChar> c = UnquoteChar(std::string_view(text).substr(1), text[0]);
  if (!c) return "invalid syntax";
  // Exactly the closing quote must be left: 'ab' leaves b' and is malformed. An empty '' fails
  // earlier, as UnquoteChar refuses a bare quote.
  if (c->tail != "'") return "malformed character constant: " + text;
  n->is_int = n->is_uint = n->is_float = true;
  n->int64 = c->value;
  n->uint64 = c->value;
  n->float64 = c->value;
  return "";
}

}  // namespace

std::optional<double> ParseFloat(std::string_view text) {
  double value = 0;
  // Text out of range gives nullopt just as bad syntax does, so callers cannot tell the two apart.
  if (ParseFloatInto(text, &value) != FloatError::kNone) return std::nullopt;
  return value;
}

std::optional<UnquotedChar> UnquoteChar(std::string_view s, char quote) {
  if (s.empty()) return std::nullopt;
  unsigned char c = static_cast<unsigned char>(s[0]);
  // The enclosing quote has to be escaped inside the literal; the other kind of quote may stand
  // bare.
  if (c == static_cast<unsigned char>(quote) && (quote == '\'' || quote == '"')) return std::nullopt;
  if (c >= 0x80) {
    format::utf8::Decoded decoded = format::utf8::DecodeRune(s);
    // The multibyte flag tells Unquote to write the value as UTF-8 and not as one raw byte.
    return UnquotedChar{decoded.rune, true, s.substr(decoded.width)};
  }
  if (c != '\\') return UnquotedChar{c, false, s.substr(1)};
  if (s.size() < 2) return std::nullopt;
  char escape = s[1];
  s.remove_prefix(2);
  switch (escape) {
    case 'a': return UnquotedChar{'\a', false, s};
    case 'b': return UnquotedChar{'\b', false, s};
    case 'f': return UnquotedChar{'\f', false, s};
    case 'n': return UnquotedChar{'\n', false, s};
    case 'r': return UnquotedChar{'\r', false, s};
    case 't': return UnquotedChar{'\t', false, s};
    case 'v': return UnquotedChar{'\v', false, s};
    case '\\': return UnquotedChar{'\\', false, s};
    case '\'':
    case '"':
      // Only the enclosing quote may be escaped, so \' is invalid inside double quotes.
      if (escape != quote) return std::nullopt;
      return UnquotedChar{static_cast<char32_t>(escape), false, s};
    case 'x':
    case 'u':
    case 'U': {
      std::size_t digits = escape == 'x' ? 2 : escape == 'u' ? 4 : 8;
      if (s.size() < digits) return std::nullopt;
      char32_t v = 0;
      for (std::size_t i = 0; i < digits; ++i) {
        if (!IsHex(s[i])) return std::nullopt;
        v = v << 4 | static_cast<char32_t>(HexValue(s[i]));
      }
      s.remove_prefix(digits);
      if (escape == 'x') return UnquotedChar{v, false, s};  // one byte, maybe not UTF-8
      if (!format::utf8::ValidRune(v)) return std::nullopt;
      return UnquotedChar{v, true, s};
    }
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
      char32_t v = static_cast<char32_t>(escape - '0');
      // An octal escape has exactly three digits: \101 goes 1, 8, 65 and gives "A".
      if (s.size() < 2) return std::nullopt;
      for (std::size_t i = 0; i < 2; ++i) {
        if (s[i] < '0' || s[i] > '7') return std::nullopt;
        v = v << 3 | static_cast<char32_t>(s[i] - '0');
      }
      // Three octal digits can reach 511, but the escape stands for one byte: \377 is the largest,
      // and \400 is refused.
      if (v > 255) return std::nullopt;
      return UnquotedChar{v, false, s.substr(2)};
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::string> Unquote(std::string_view literal) {
  if (literal.size() < 2 || literal.front() != literal.back()) return std::nullopt;
  char quote = literal.front();
  std::string_view inside = literal.substr(1, literal.size() - 2);
  if (quote == '`') {
    if (inside.find('`') != std::string_view::npos) return std::nullopt;
    std::string out;
    for (char c : inside) {
      // Go drops carriage returns from raw strings, so a text with CRLF line ends gives the same
      // value as one with LF.
      if (c != '\r') out.push_back(c);
    }
    return out;
  }
  if (quote != '"' && quote != '\'') return std::nullopt;
  std::string out;
  while (!inside.empty()) {
    if (inside[0] == '\n') return std::nullopt;
    std::optional<UnquotedChar> c = UnquoteChar(inside, quote);
    if (!c) return std::nullopt;
    inside = c->tail;
    if (c->value < 0x80 || !c->multibyte) {
      out.push_back(static_cast<char>(c->value));
    } else {
      format::utf8::AppendRune(&out, c->value);
    }
    if (quote == '\'' && !inside.empty()) return std::nullopt;  // one character only
  }
  return out;
}

std::string ParseNumber(NumberNode* n, bool is_char, bool is_complex) {
  const std::string& text = n->text;
  if (is_char) return ParseChar(n);
  if (is_complex) {
    std::complex<double> c;
    if (std::string error = ComplexScanner(text).Scan(&c); !error.empty()) return error;
    SetComplex(n, c);
    return "";
  }
  // An imaginary constant is a complex, which is also real when it is 0i.
  if (!text.empty() && text.back() == 'i') {
    // If the part before the "i" is no float, control falls through to the integer and float
    // attempts, which fail on the "i" and lead to the illegal syntax message.
    if (std::optional<double> f = ParseFloat(std::string_view(text).substr(0, text.size() - 1))) {
      SetComplex(n, {0, *f});
      return "";
    }
  }
  std::optional<std::uint64_t> u = ParseUint(text);
  if (u) {
    n->is_uint = true;
    n->uint64 = *u;
  }
  // Tried whether or not ParseUint succeeded, because the ranges differ: "-5" is only signed,
  // 18446744073709551615 only unsigned, and "7" is both.
  if (std::optional<std::int64_t> i = ParseInt(text)) {
    n->is_int = true;
    n->int64 = *i;
    if (*i == 0) {  // -0 is a uint too
      n->is_uint = true;
      n->uint64 = 0;
    }
  }
  if (n->is_int) {
    n->is_float = true;
    // Integers beyond 2^53 may be rounded here; int64 and uint64 keep the exact value.
    n->float64 = static_cast<double>(n->int64);
  } else if (n->is_uint) {
    n->is_float = true;
    n->float64 = static_cast<double>(n->uint64);
  } else if (std::optional<double> f = ParseFloat(text)) {
    // Integral text that only a float can hold is an integer too large.
    if (text.find_first_of(".eEpP") == std::string::npos) return "integer overflow: " + format::Quote(text);
    n->is_float = true;
    n->float64 = *f;
    // Lets a constant such as "1e3" stand where an integer is wanted.
    AddIntegerForms(n, *f);
  }
  if (!n->is_int && !n->is_uint && !n->is_float) return "illegal number syntax: " + format::Quote(text);
  return "";
}

}  // namespace gotemplate
