#ifndef QUELM_GOTEMPLATE_LITERAL_H_
#define QUELM_GOTEMPLATE_LITERAL_H_

// The constants of the action language, read as Go reads its literals:
// quoted and raw strings, character constants and numbers.

#include <optional>
#include <string>
#include <string_view>

#include "gotemplate/node.h"

namespace gotemplate {

// The value of a quoted ("...", '...') or raw (`...`) literal, or nullopt
// when it is malformed. A raw string loses its carriage returns; bytes that
// are not UTF-8 in a quoted string become U+FFFD.
std::optional<std::string> Unquote(std::string_view literal);

struct UnquotedChar {
  char32_t value;
  bool multibyte;  // `value` is a code point to encode, not a byte (\x, \ooo)
  std::string_view tail;
};
// The first character of `s`, the inside of a literal quoted with `quote`.
std::optional<UnquotedChar> UnquoteChar(std::string_view s, char quote);

// Go's ParseFloat of `text`: decimal or hexadecimal (with a p exponent), with
// "_" between digits; nullopt for bad syntax or a value beyond float64.
std::optional<double> ParseFloat(std::string_view text);

// Fills the forms of *number from its text, which the lexer produced as a
// number, complex or character token. Returns the parse error's description,
// empty on success.
std::string ParseNumber(NumberNode* number, bool is_char, bool is_complex);

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_LITERAL_H_
