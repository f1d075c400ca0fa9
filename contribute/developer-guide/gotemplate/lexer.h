#ifndef QUELM_GOTEMPLATE_LEXER_H_
#define QUELM_GOTEMPLATE_LEXER_H_

// Splits a template text into tokens: text between actions, and inside
// "{{" "}}" the words, operators and constants of the action language.
// Trim markers ("{{- " and " -}}") and comments ("{{/* */}}") are consumed
// here and never reach the parser. The first malformed input yields one
// kError token carrying the description; after it and after kEOF the
// lexer yields kEOF forever.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gotemplate/node.h"

namespace gotemplate {

enum class TokenType : std::uint8_t {
  kError,         // value: the description
  kEOF,
  kText,          // plain text outside actions
  kLeftDelim,     // {{
  kRightDelim,    // }}
  kLeftParen,     // (
  kRightParen,    // )
  kSpace,         // a run of spaces, tabs and newlines
  kPipe,          // |
  kAssign,        // =
  kDeclare,       // :=
  kChar,          // another printable ASCII character, such as ","
  kBool,          // true, false
  kCharConstant,  // 'a'
  kNumber,        // 1, 0x1f, 1.5e3
  kComplex,       // 1+2i
  kString,        // "text", with its quotes
  kRawString,     // `text`, with its quotes
  kField,         // .Name
  kVariable,      // $name, or $
  kIdentifier,    // a function name
  // Keywords.
  kBlock,
  kBreak,
  kContinue,
  kDefine,
  kDot,
  kElse,
  kEnd,
  kIf,
  kNil,
  kRange,
  kTemplate,
  kWith,
};

struct Token {
  TokenType type = TokenType::kEOF;
  Pos pos = 0;         // offset of the token's first byte
  std::size_t line = 0;  // line of pos, counted from 1
  std::string_view value;  // the token's text (a view of the template text)
  std::string error;       // kError only: the description

  bool is_keyword() const { return type >= TokenType::kBlock; }
  // The token as parse errors show it: EOF, <keyword>, the error's text, or
  // the quoted value (cut to 10 characters and "..." when longer).
  std::string Describe() const;
};

class Lexer {
 public:
  explicit Lexer(std::string_view input) : input_(input) {}
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  Token Next();

 private:
  enum class State : std::uint8_t { kText, kLeftDelim, kAction, kDone };

  // Each step reads on from pos_ and yields a token, or nothing when what it
  // read (a comment, trimmed space) produces none.
  std::optional<Token> LexText();
  std::optional<Token> LexLeftDelim();
  std::optional<Token> LexComment();
  std::optional<Token> LexInsideAction();
  std::optional<Token> LexQuoted(char quote, TokenType type, std::string_view unterminated);
  std::optional<Token> LexRawString();
  std::optional<Token> LexNumber();
  std::optional<Token> LexIdentifier();
  std::optional<Token> LexFieldOrVariable(TokenType type);
  Token LexSpace();
  Token LexRightDelim();
  // Moves past " -}}" or "}}" at pos_ and any space the marker trims.
  void SkipRightDelim(bool trim);

  bool ScanNumber();
  // Moves past letters and digits; returns the rune after them.
  char32_t SkipWord();
  bool AtTerminator() const;
  bool AtRightDelim(bool* trim) const;
  char32_t PeekRune() const;
  char32_t NextRune();
  bool Accept(std::string_view valid);
  void AcceptRun(std::string_view valid);

  Token Make(TokenType type, Pos begin, Pos end);
  // The token spanning [start_, pos_); the next one starts at pos_.
  Token Emit(TokenType type);
  // An error token at start_; the lexer yields only kEOF after it.
  Token Error(std::string description);
  std::size_t LineOf(Pos pos);

  std::string_view input_;
  State state_ = State::kText;
  Pos start_ = 0;  // where the pending token begins
  Pos pos_ = 0;    // how far the input has been read
  int paren_depth_ = 0;
  bool unmatched_right_paren_ = false;  // reported after the ")" itself
  // Lines are counted incrementally: tokens come in position order.
  Pos counted_to_ = 0;
  std::size_t line_ = 1;
};

// Whether `r` may appear in a name: a letter, a decimal digit or "_".
bool IsWordRune(char32_t r);

// `r` as Go's %#U shows it: U+0023 '#' (the character only when printable).
std::string DescribeRune(char32_t r);

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_LEXER_H_
