/*
 * Hands the parser its tokens through a small push-back buffer, turns failures into errors and
 * positions into line and column. The buffer is read from the top down: peek_count_ tokens are
 * waiting, the next at token_[peek_count_ - 1], and slot 0 holds the token last taken from the
 * lexer. Parse runs a Parser over a TreeSet of its own, and a ParseFailure thrown at any depth of
 * the descent is caught there.
 */
#include "gotemplate/parse.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gotemplate/lexer.h"
#include "gotemplate/parser.h"

namespace gotemplate {

Token Parser::Next() {
  if (peek_count_ > 0) {
    --peek_count_;
  } else {
    token_[0] = lexer_->Next();
  }
  return token_[peek_count_];
}

Token Parser::Peek() {
  if (peek_count_ > 0) return token_[peek_count_ - 1];
  peek_count_ = 1;
  token_[0] = lexer_->Next();
  return token_[0];
}

Token Parser::NextNonSpace() {
  Token token = Next();
  while (token.type == TokenType::kSpace) token = Next();
  return token;
}

Token Parser::PeekNonSpace() {
  Token token = NextNonSpace();
  Backup();
  return token;
}

void Parser::Backup2(Token t1) {
  token_[1] = std::move(t1);
  peek_count_ = 2;
}

// The arguments come in reading order: for "$x foo", t2 is "$x", t1 is the space, and "foo" is
// still in slot 0.
void Parser::Backup3(Token t2, Token t1) {
  token_[1] = std::move(t1);
  token_[2] = std::move(t2);
  peek_count_ = 3;
}

Token Parser::Expect(TokenType type, std::string_view context) {
  Token token = NextNonSpace();
  if (token.type != type) Unexpected(token, context);
  return token;
}

void Parser::Fail(std::string_view description) {
  throw ParseFailure{"template: " + set_->parse_name_ + ":" + std::to_string(token_[0].line) + ": " +
                     std::string(description)};
}

void Parser::Unexpected(const Token& token, std::string_view context) {
  if (token.type != TokenType::kError) Fail("unexpected " + token.Describe() + " in " + std::string(context));
  std::string extra;
  if (action_line_ != 0 && action_line_ != token.line) {
    // "unclosed action started at t:1", not "unclosed action in action started at t:1".
    extra = token.error.ends_with(" action") ? " started at " : " in action started at ";
    extra += set_->parse_name_ + ":" + std::to_string(action_line_);
  }
  Fail(token.error + extra);
}

std::string TreeSet::Location(Pos pos) const {
  std::string_view before = std::string_view(text_).substr(0, std::min(pos, text_.size()));
  std::size_t last_newline = before.rfind('\n');
  std::size_t column = last_newline == std::string_view::npos ? pos : pos - last_newline - 1;
  std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  return parse_name_ + ":" + std::to_string(line) + ":" + std::to_string(column);
}

errors::Error Parse(std::string_view name, std::string_view text, TreeSet* out) {
  TreeSet set;
  set.parse_name_ = std::string(name);
  set.text_ = std::string(text);
  Lexer lexer(set.text_);
  // One counter for the whole parse: nested parsers are given the same pointer.
  int nesting = 0;
  try {
    Parser(&lexer, &set, &nesting).ParseTopLevel(set.parse_name_);
  } catch (const ParseFailure& failure) {
    return errors::Error::New(failure.message);
  }
  *out = std::move(set);
  return {};
}

}  // namespace gotemplate
