/*
 * Cuts a template text into tokens, one per call, with a state machine over a single view of the
 * input. Next runs the step for the current state until one yields a token: LexText looks for the
 * next "{{", LexLeftDelim enters the action or skips a comment, and LexInsideAction picks a
 * scanner by the first character. The steps share start_, where the pending token begins, and
 * pos_, how far reading has gone; Emit closes that span and starts the next. Token values are
 * views, so the input must outlive them.
 */
#include "gotemplate/lexer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "format/format.h"
#include "format/rune_range.h"
#include "format/utf8.h"

namespace gotemplate {
namespace {

constexpr std::string_view kLeftDelim = "{{";
constexpr std::string_view kRightDelim = "}}";
constexpr std::string_view kLeftComment = "/*";
constexpr std::string_view kRightComment = "*/";
constexpr Pos kTrimMarkerLength = 2;  // "- " after "{{", " -" before "}}"
// Lies above the largest Unicode code point, 0x10FFFF, so it cannot be mistaken for a character of
// the text.
constexpr char32_t kEndOfInput = 0xFFFFFFFF;

constexpr format::RuneRange kWordRanges[] = {
#include "gotemplate/word_table.inc"
};

bool IsSpace(char32_t r) { return r == ' ' || r == '\t' || r == '\r' || r == '\n'; }

// The space is required: "{{- 3}}" trims, while "{{-3}}" holds the number -3.
bool HasLeftTrimMarker(std::string_view s) { return s.size() >= 2 && s[0] == '-' && IsSpace(s[1]); }

bool HasRightTrimMarker(std::string_view s) { return s.size() >= 2 && IsSpace(s[0]) && s[1] == '-'; }

Pos LeadingSpaceLength(std::string_view s) {
  Pos n = 0;
  while (n < s.size() && IsSpace(s[n])) ++n;
  return n;
}

Pos TrailingSpaceLength(std::string_view s) {
  Pos n = 0;
  while (n < s.size() && IsSpace(s[s.size() - 1 - n])) ++n;
  return n;
}

TokenType KeywordOrIdentifier(std::string_view word) {
  static constexpr std::pair<std::string_view, TokenType> kWords[] = {
      {"block", TokenType::kBlock},       {"break", TokenType::kBreak}, {"continue", TokenType::kContinue},
      {"define", TokenType::kDefine},     {"else", TokenType::kElse},   {"end", TokenType::kEnd},
      {"if", TokenType::kIf},             {"nil", TokenType::kNil},     {"range", TokenType::kRange},
      {"template", TokenType::kTemplate}, {"with", TokenType::kWith},   {"true", TokenType::kBool},
      {"false", TokenType::kBool},
  };
  for (const auto& [text, type] : kWords) {
    if (text == word) return type;
  }
  return TokenType::kIdentifier;
}

}  // namespace

bool IsWordRune(char32_t r) {
  // Setting bit 0x20 folds ASCII capitals onto small letters ('A' 0x41 becomes 'a' 0x61), so one
  // range test covers both cases.
  if (r < 0x80) return r == '_' || (r >= '0' && r <= '9') || ((r | 0x20) >= 'a' && (r | 0x20) <= 'z');
  return format::InRanges(kWordRanges, r);
}

std::string DescribeRune(char32_t r) { return format::Sprintf("%#U", static_cast<std::uint64_t>(r)); }

std::string Token::Describe() const {
  if (type == TokenType::kEOF) return "EOF";
  if (type == TokenType::kError) return error;
  if (is_keyword()) return "<" + std::string(value) + ">";
  if (value.size() <= 10) return format::Quote(value);
  std::size_t cut = 0;
  for (int runes = 0; runes < 10 && cut < value.size(); ++runes) {
    // Advancing by whole decoded runes keeps the cut from splitting a multibyte character.
    cut += format::utf8::DecodeRune(value.substr(cut)).width;
  }
  return format::Quote(value.substr(0, cut)) + "...";
}

Token Lexer::Next() {
  for (;;) {
    std::optional<Token> token;
    switch (state_) {
      case State::kText: token = LexText(); break;
      case State::kLeftDelim: token = LexLeftDelim(); break;
      case State::kAction: token = LexInsideAction(); break;
      case State::kDone: return Make(TokenType::kEOF, input_.size(), input_.size());
    }
    // A step that yields nothing has already moved state_ on, to kText after a comment or to kDone
    // at the end of the text, so the loop makes progress.
    if (token) return *std::move(token);
  }
}

std::optional<Token> Lexer::LexText() {
  Pos delim = input_.find(kLeftDelim, pos_);
  if (delim == std::string_view::npos) {
    pos_ = input_.size();
    state_ = State::kDone;
    if (pos_ > start_) return Emit(TokenType::kText);
    return std::nullopt;
  }
  Pos end = delim;
  if (HasLeftTrimMarker(input_.substr(delim + kLeftDelim.size()))) {
    // Only the token's end moves back. For "ab  {{- x}}" delim is 4 and end becomes 2, so the text
    // is "ab" and the two spaces belong to no token.
    end -= TrailingSpaceLength(input_.substr(start_, delim - start_));
  }
  state_ = State::kLeftDelim;
  pos_ = delim;
  std::optional<Token> text;
  // Text that was trimmed away completely gives no token instead of an empty one.
  if (end > start_) text = Make(TokenType::kText, start_, end);
  start_ = pos_;
  return text;
}

std::optional<Token> Lexer::LexLeftDelim() {
  Pos after_delim = pos_ + kLeftDelim.size();
  Pos marker = HasLeftTrimMarker(input_.substr(after_delim)) ? kTrimMarkerLength : 0;
  if (input_.substr(after_delim + marker).starts_with(kLeftComment)) {
    pos_ = start_ = after_delim + marker;
    return LexComment();
  }
  // Built with Make, since the token must cover just "{{" while reading resumes after the trim
  // marker.
  Token delim = Make(TokenType::kLeftDelim, pos_, after_delim);
  pos_ = start_ = after_delim + marker;
  paren_depth_ = 0;
  state_ = State::kAction;
  return delim;
}

std::optional<Token> Lexer::LexComment() {
  Pos close = input_.find(kRightComment, pos_ + kLeftComment.size());
  if (close == std::string_view::npos) return Error("unclosed comment");
  pos_ = close + kRightComment.size();
  bool trim = false;
  // The closing delimiter, with or without its trim marker, must follow the comment at once; even
  // one extra space is an error.
  if (!AtRightDelim(&trim)) return Error("comment ends before closing delimiter");
  SkipRightDelim(trim);
  return std::nullopt;
}

void Lexer::SkipRightDelim(bool trim) {
  if (trim) pos_ += kTrimMarkerLength;
  pos_ += kRightDelim.size();
  // Spaces after the delimiter are skipped before LexText runs, so they never enter the next text
  // token.
  if (trim) pos_ += LeadingSpaceLength(input_.substr(pos_));
  start_ = pos_;
  state_ = State::kText;
}

// Expects pos_ at "}}" or at the space of " -}}". The token covers only the braces, and
// SkipRightDelim then moves past everything.
Token Lexer::LexRightDelim() {
  bool trim = HasRightTrimMarker(input_.substr(pos_));
  Pos delim = pos_ + (trim ? kTrimMarkerLength : 0);
  Token token = Make(TokenType::kRightDelim, delim, delim + kRightDelim.size());
  SkipRightDelim(trim);
  return token;
}

std::optional<Token> Lexer::LexInsideAction() {
  // The stray ")" went out as a token on the previous call; the error follows on this one.
  if (unmatched_right_paren_) return Error("unexpected right paren " + DescribeRune(')'));
  bool trim = false;
  // Tested before any character is read, because the space and "-" of " -}}" would otherwise be
  // taken as a space and the start of a number.
  if (AtRightDelim(&trim)) {
    if (paren_depth_ == 0) return LexRightDelim();
    return Error("unclosed left paren");
  }
  char32_t r = NextRune();
  switch (r) {
    case kEndOfInput: return Error("unclosed action");
    case ' ': case '\t': case '\r': case '\n':
      // The four space characters are one byte each, so this puts pos_ back at start_, where
      // LexSpace measures the run.
      --pos_;
      return LexSpace();
    case '=': return Emit(TokenType::kAssign);
    case ':':
      if (NextRune() != '=') return Error("expected :=");
      return Emit(TokenType::kDeclare);
    case '|': return Emit(TokenType::kPipe);
    case '"': return LexQuoted('"', TokenType::kString, "unterminated quoted string");
    case '\'': return LexQuoted('\'', TokenType::kCharConstant, "unterminated character constant");
    case '`': return LexRawString();
    case '$': return LexFieldOrVariable(TokenType::kVariable);
    case '(':
      ++paren_depth_;
      return Emit(TokenType::kLeftParen);
    case ')':
      if (--paren_depth_ < 0) unmatched_right_paren_ = true;
      return Emit(TokenType::kRightParen);
    case '.':
      // A digit after the dot makes a number, as in ".5"; otherwise it is a field or the lone dot.
      if (pos_ < input_.size() && (input_[pos_] < '0' || input_[pos_] > '9')) {
        return LexFieldOrVariable(TokenType::kField);
      }
      [[fallthrough]];
    case '+': case '-': case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      // Steps back so that ScanNumber sees the sign, dot or first digit itself.
      pos_ = start_;
      return LexNumber();
    default: break;
  }
  if (IsWordRune(r)) {
    pos_ = start_;
    return LexIdentifier();
  }
  if (r < 0x7F && r > ' ') return Emit(TokenType::kChar);
  return Error("unrecognized character in action: " + DescribeRune(r));
}

Token Lexer::LexSpace() {
  // At least one space stands at pos_, so end - 1 below is a valid index. In "x  -}}" the run has
  // two spaces: the first becomes the kSpace token and the second stays for the delimiter.
  Pos end = pos_ + LeadingSpaceLength(input_.substr(pos_));
  // " -}}" closes the action: its space is part of the delimiter.
  if (HasRightTrimMarker(input_.substr(end - 1)) &&
      input_.substr(end - 1 + kTrimMarkerLength).starts_with(kRightDelim)) {
    --end;
    if (end == start_) return LexRightDelim();
  }
  pos_ = end;
  return Emit(TokenType::kSpace);
}

// Called with pos_ just past the opening quote. Scanning bytes is enough, since no byte of a
// multibyte UTF-8 character equals a quote, backslash or newline.
std::optional<Token> Lexer::LexQuoted(char quote, TokenType type, std::string_view unterminated) {
  for (;;) {
    if (pos_ >= input_.size()) return Error(std::string(unterminated));
    char c = input_[pos_++];
    if (c == '\\') {
      if (pos_ >= input_.size() || input_[pos_] == '\n') return Error(std::string(unterminated));
      // The escaped byte is skipped unseen, so \" does not end the string. Whether the escape is a
      // valid one is not decided here.
      ++pos_;
    } else if (c == '\n') {
      return Error(std::string(unterminated));
    } else if (c == quote) {
      return Emit(type);
    }
  }
}

std::optional<Token> Lexer::LexRawString() {
  // Raw strings have no escapes and may span lines, so the next backquote ends them.
  Pos close = input_.find('`', pos_);
  if (close == std::string_view::npos) return Error("unterminated raw quoted string");
  pos_ = close + 1;
  return Emit(TokenType::kRawString);
}

std::optional<Token> Lexer::LexNumber() {
  // ScanNumber has consumed the offending character as well, so "3k" is quoted whole in the
  // message.
  if (!ScanNumber()) return Error("bad number syntax: " + format::Quote(input_.substr(start_, pos_ - start_)));
  char32_t sign = PeekRune();
  if (sign != '+' && sign != '-') return Emit(TokenType::kNumber);
  // A complex constant, 1+2i: no spaces, and the second part ends in 'i'.
  if (!ScanNumber() || input_[pos_ - 1] != 'i') {
    return Error("bad number syntax: " + format::Quote(input_.substr(start_, pos_ - start_)));
  }
  return Emit(TokenType::kComplex);
}

// Checks the rough shape only: "1__2" passes, because underscores count as digits here. Returns
// false when a word character follows the number.
bool Lexer::ScanNumber() {
  Accept("+-");
  std::string_view digits = "0123456789_";
  if (Accept("0")) {
    // A leading 0 alone does not make a float octal.
    if (Accept("xX")) {
      digits = "0123456789abcdefABCDEF_";
    } else if (Accept("oO")) {
      digits = "01234567_";
    } else if (Accept("bB")) {
      digits = "01_";
    }
  }
  AcceptRun(digits);
  if (Accept(".")) AcceptRun(digits);
  // The size of the digit set tells the base: 11 characters for decimal, 23 for hexadecimal.
  // Binary and octal numbers take no exponent, and in hexadecimal "e" is a digit, so the exponent
  // letter is "p".
  bool decimal = digits.size() == 11;
  bool hex = digits.size() == 23;
  if ((decimal && Accept("eE")) || (hex && Accept("pP"))) {
    Accept("+-");
    AcceptRun("0123456789_");
  }
  Accept("i");
  if (IsWordRune(PeekRune())) {
    NextRune();
    return false;
  }
  return true;
}

std::optional<Token> Lexer::LexIdentifier() {
  char32_t r = SkipWord();
  // A name must be followed by a terminator, so a quote directly after it is an error that names
  // the quote.
  if (!AtTerminator()) return Error("bad character " + DescribeRune(r));
  return Emit(KeywordOrIdentifier(input_.substr(start_, pos_ - start_)));
}

std::optional<Token> Lexer::LexFieldOrVariable(TokenType type) {
  // Nothing follows the "$" or "." already read: a lone "$" is still a variable, a lone "."
  // becomes kDot.
  if (AtTerminator()) return Emit(type == TokenType::kVariable ? TokenType::kVariable : TokenType::kDot);
  char32_t r = SkipWord();
  if (!AtTerminator()) return Error("bad character " + DescribeRune(r));
  return Emit(type);
}

char32_t Lexer::SkipWord() {
  for (;;) {
    Pos before = pos_;
    char32_t r = NextRune();
    if (!IsWordRune(r)) {
      pos_ = before;
      return r;
    }
  }
}

bool Lexer::AtTerminator() const {
  switch (char32_t r = PeekRune()) {
    // A dot ends a name, which is how "$x.Name" splits into a variable and a field.
    case kEndOfInput: case '.': case ',': case '|': case ':': case ')': case '(':
      return true;
    default:
      // A single "}" does not end a name; only the full "}}" does.
      return IsSpace(r) || input_.substr(pos_).starts_with(kRightDelim);
  }
}

bool Lexer::AtRightDelim(bool* trim) const {
  std::string_view rest = input_.substr(pos_);
  *trim = HasRightTrimMarker(rest) && rest.substr(kTrimMarkerLength).starts_with(kRightDelim);
  return *trim || rest.starts_with(kRightDelim);
}

char32_t Lexer::PeekRune() const {
  if (pos_ >= input_.size()) return kEndOfInput;
  return format::utf8::DecodeRune(input_.substr(pos_)).rune;
}

char32_t Lexer::NextRune() {
  // The end of input does not move pos_, so reading again gives the same answer.
  if (pos_ >= input_.size()) return kEndOfInput;
  format::utf8::Decoded decoded = format::utf8::DecodeRune(input_.substr(pos_));
  pos_ += decoded.width;
  return decoded.rune;
}

bool Lexer::Accept(std::string_view valid) {
  if (pos_ < input_.size() && valid.find(input_[pos_]) != std::string_view::npos) {
    ++pos_;
    return true;
  }
  return false;
}

void Lexer::AcceptRun(std::string_view valid) {
  while (Accept(valid)) {
  }
}

Token Lexer::Make(TokenType type, Pos begin, Pos end) {
  Token token;
  token.type = type;
  token.pos = begin;
  token.line = LineOf(begin);
  token.value = input_.substr(begin, end - begin);
  return token;
}

Token Lexer::Emit(TokenType type) {
  Token token = Make(type, start_, pos_);
  start_ = pos_;
  return token;
}

Token Lexer::Error(std::string description) {
  // The token is empty and sits at start_, so an unterminated string is reported on the line of
  // its opening quote.
  Token token = Make(TokenType::kError, start_, start_);
  token.error = std::move(description);
  state_ = State::kDone;
  return token;
}

std::size_t Lexer::LineOf(Pos pos) {
  // Counting resumes from the last position asked for, so rising positions scan each byte once. An
  // earlier position restarts from the top, which keeps the answer right at the cost of a rescan.
  if (pos < counted_to_) {
    counted_to_ = 0;
    line_ = 1;
  }
  line_ += static_cast<std::size_t>(std::count(input_.begin() + counted_to_, input_.begin() + pos, '\n'));
  counted_to_ = pos;
  return line_;
}

}  // namespace gotemplate
