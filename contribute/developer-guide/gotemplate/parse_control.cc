/*
 * Builds the trees by recursive descent. ParseTopLevel and ItemList collect what TextOrAction
 * returns, Action picks a method by keyword, and Control calls ItemList again for the bodies.
 * {{else}} and {{end}} give no node but a ListItem whose closer ends the current list and goes up
 * to the caller, which decides whether it fits. A {{define}} or {{block}} body is read by a Parser
 * of its own on the same lexer, so the parent must have no pushed-back tokens when the child
 * starts. Finished trees enter the common set through Add.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "format/format.h"
#include "gotemplate/literal.h"
#include "gotemplate/parser.h"

// The structure of a template: definitions, lists of text and actions, and
// the control structures that nest them.

namespace gotemplate {
namespace {

// Whitespace as bytes.TrimSpace knows it, UTF-8 encoded.
bool IsBlankText(std::string_view s) {
  // Each entry is one complete UTF-8 sequence, and no such sequence is a prefix of another, so at
  // most one entry matches. U+3000 matches as E3 80 80 and removes three bytes.
  static constexpr std::string_view kUnicodeSpaces[] = {
      "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
      "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
  };
  while (!s.empty()) {
    char c = s[0];
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      s.remove_prefix(1);
      continue;
    }
    auto space = std::find_if(std::begin(kUnicodeSpaces), std::end(kUnicodeSpaces),
                              [&](std::string_view u) { return s.starts_with(u); });
    if (space == std::end(kUnicodeSpaces)) return false;
    s.remove_prefix(space->size());
  }
  return true;
}

// A definition that holds only blank text may be replaced by another.
bool IsEmptyTree(const ListNode& list) {
  // A list without nodes counts as empty too. An action makes the tree non-empty even if it would
  // print nothing.
  return std::all_of(list.nodes.begin(), list.nodes.end(), [](const NodePtr& node) {
    return node->kind == NodeKind::kText && IsBlankText(static_cast<const TextNode&>(*node).text);
  });
}

}  // namespace

void Parser::ParseTopLevel(std::string name) {
  name_ = std::move(name);
  auto root = std::make_unique<ListNode>(Peek().pos);
  while (Peek().type != TokenType::kEOF) {
    if (Peek().type == TokenType::kLeftDelim) {
      Token delim = Next();
      // A definition is recognised only here, at the top level. Inside a list the keyword reaches
      // Action, whose pipeline rejects it as no operand.
      if (NextNonSpace().type == TokenType::kDefine) {
        Parser(lexer_, set_, nesting_).ParseDefinition();
        continue;
      }
      // The token after the delimiter is still in slot 0, so both are read again; spaces between
      // them are gone.
      Backup2(std::move(delim));
    }
    ListItem item = TextOrAction();
    if (item.closer != ListCloser::kNone) Fail("unexpected " + item.String());
    root->nodes.push_back(std::move(item.node));
  }
  // The top level is added after the definitions in the text, so a blank top level does not
  // displace a {{define}} of the same name.
  Add(std::move(root));
}

void Parser::ParseDefinition() {
  constexpr std::string_view kContext = "define clause";
  Token token = NextNonSpace();
  if (token.type != TokenType::kString && token.type != TokenType::kRawString) Unexpected(token, kContext);
  name_ = TemplateName(token, kContext);
  Expect(TokenType::kRightDelim, kContext);
  auto [root, closer] = ItemList();
  if (closer.closer != ListCloser::kEnd) Fail("unexpected " + closer.String() + " in " + std::string(kContext));
  Add(std::move(root));
}

void Parser::Add(std::unique_ptr<ListNode> root) {
  // For a new name try_emplace leaves a null pointer, and testing `inserted` first keeps
  // IsEmptyTree from dereferencing it. For a known name, a blank old tree is replaced, a blank new
  // one is dropped, and two trees with content fail.
  auto [it, inserted] = set_->trees_.try_emplace(name_);
  if (inserted || IsEmptyTree(*it->second)) {
    it->second = std::move(root);
  } else if (!IsEmptyTree(*root)) {
    Fail("template: multiple definition of template " + format::Quote(name_));
  }
}

// Returns the list together with the closer that ended it, which has been consumed. End of input
// is a failure here, since a list read this way always has an open clause waiting for its {{end}}.
std::pair<std::unique_ptr<ListNode>, ListItem> Parser::ItemList() {
  auto list = std::make_unique<ListNode>(PeekNonSpace().pos);
  while (PeekNonSpace().type != TokenType::kEOF) {
    ListItem item = TextOrAction();
    if (item.closer != ListCloser::kNone) return {std::move(list), std::move(item)};
    list->nodes.push_back(std::move(item.node));
  }
  Fail("unexpected EOF");
}

ListItem Parser::TextOrAction() {
  Token token = NextNonSpace();
  switch (token.type) {
    case TokenType::kText:
      return {std::make_unique<TextNode>(token.pos, std::string(token.value))};
    case TokenType::kLeftDelim: {
      // Lets Unexpected name the line where the action began when a lexer error turns up on a
      // later line; 0 means no action is open.
      action_line_ = token.line;
      ListItem item = Action();
      action_line_ = 0;
      return item;
    }
    default:
      Unexpected(token, "input");
  }
}

ListItem Parser::Action() {
  Token token = NextNonSpace();
  switch (token.type) {
    case TokenType::kBlock: return {BlockControl()};
    case TokenType::kBreak:
    case TokenType::kContinue: return {BreakOrContinue(token)};
    case TokenType::kElse: return ElseControl();
    case TokenType::kEnd: return EndControl();
    case TokenType::kIf: return {IfControl()};
    case TokenType::kRange: return {RangeControl()};
    case TokenType::kTemplate: return {TemplateControl()};
    case TokenType::kWith: return {WithControl()};
    default: break;
  }
  // The token was no control keyword but the start of a pipeline, so Pipeline must see it again.
  Backup();
  Pos pos = Peek().pos;
  // Variables declared here live on until the enclosing {{end}}.
  return {std::make_unique<ActionNode>(pos, Pipeline("command", TokenType::kRightDelim))};
}

NodePtr Parser::BreakOrContinue(const Token& keyword) {
  bool is_break = keyword.type == TokenType::kBreak;
  std::string_view action = is_break ? "{{break}}" : "{{continue}}";
  Token token = NextNonSpace();
  if (token.type != TokenType::kRightDelim) Unexpected(token, action);
  if (range_depth_ == 0) Fail(std::string(action) + " outside {{range}}");
  if (is_break) return std::make_unique<BreakNode>(keyword.pos);
  return std::make_unique<ContinueNode>(keyword.pos);
}

ListItem Parser::ElseControl() {
  // "{{else if" and "{{else with" leave their keyword for the chain to read.
  Token peek = PeekNonSpace();
  if (peek.type == TokenType::kIf || peek.type == TokenType::kWith) return {nullptr, ListCloser::kElse, peek.pos};
  Token token = Expect(TokenType::kRightDelim, "else");
  return {nullptr, ListCloser::kElse, token.pos};
}

ListItem Parser::EndControl() {
  Token token = Expect(TokenType::kRightDelim, "end");
  return {nullptr, ListCloser::kEnd, token.pos};
}

BranchParts Parser::Control(std::string_view context) {
  Nesting nesting(this);
  // Names declared from here on, in the pipeline, the body or the else part, are cut off again at
  // the end.
  std::size_t outer_variables = variables_.size();
  BranchParts branch;
  branch.pipe = Pipeline(context, TokenType::kRightDelim);
  bool is_range = context == "range";
  // Raised only for the body: a {{break}} in the {{else}} part of a range is refused unless
  // another range encloses it.
  range_depth_ += is_range;
  auto [list, next] = ItemList();
  range_depth_ -= is_range;
  branch.list = std::move(list);
  if (next.closer == ListCloser::kElse) {
    // {{if a}}x{{else if b}}y{{end}} is {{if a}}x{{else}}{{if b}}y{{end}}{{end}}:
    // the inner chain consumes the one {{end}}.
    TokenType chained = Peek().type;
    // Only the same keyword chains. For "else if" inside a range or with, the bare keyword goes to
    // ItemList, and TextOrAction rejects it.
    if ((context == "if" && chained == TokenType::kIf) || (context == "with" && chained == TokenType::kWith)) {
      Next();
      branch.else_list = std::make_unique<ListNode>(next.pos);
      branch.else_list->nodes.push_back(chained == TokenType::kIf ? IfControl() : WithControl());
    } else {
      auto [else_list, end] = ItemList();
      if (end.closer != ListCloser::kEnd) Fail("expected end; found " + end.String());
      branch.else_list = std::move(else_list);
    }
  }
  variables_.resize(outer_variables);
  return branch;
}

template <typename BranchType>
NodePtr MakeBranch(BranchParts branch) {
  // The position is read here because the next statement moves the pipeline out of `branch`.
  auto node = std::make_unique<BranchType>(branch.pipe->pos);
  node->pipe = std::move(branch.pipe);
  node->list = std::move(branch.list);
  node->else_list = std::move(branch.else_list);
  return node;
}

NodePtr Parser::IfControl() { return MakeBranch<IfNode>(Control("if")); }
NodePtr Parser::RangeControl() { return MakeBranch<RangeNode>(Control("range")); }
NodePtr Parser::WithControl() { return MakeBranch<WithNode>(Control("with")); }

NodePtr Parser::TemplateControl() {
  constexpr std::string_view kContext = "template clause";
  Token token = NextNonSpace();
  auto node = std::make_unique<TemplateNode>(token.pos, TemplateName(token, kContext));
  // If the delimiter follows the name at once, it is consumed here and the node's pipeline stays
  // null.
  if (NextNonSpace().type != TokenType::kRightDelim) {
    Backup();
    node->pipe = Pipeline(kContext, TokenType::kRightDelim);
  }
  return node;
}

// {{block "a" .}}x{{end}} adds a tree "a" holding the text x and returns a call of "a" with the
// pipeline ".". Unlike in {{template}}, the pipeline is required, because Pipeline fails when it
// finds no command.
NodePtr Parser::BlockControl() {
  constexpr std::string_view kContext = "block clause";
  Nesting nesting(this);
  Token token = NextNonSpace();
  auto node = std::make_unique<TemplateNode>(token.pos, TemplateName(token, kContext));
  node->pipe = Pipeline(kContext, TokenType::kRightDelim);
  Parser body(lexer_, set_, nesting_);
  body.name_ = node->name;
  auto [root, end] = body.ItemList();
  if (end.closer != ListCloser::kEnd) Fail("unexpected " + end.String() + " in " + std::string(kContext));
  body.Add(std::move(root));
  return node;
}

std::string Parser::TemplateName(const Token& token, std::string_view context) {
  if (token.type != TokenType::kString && token.type != TokenType::kRawString) Unexpected(token, context);
  std::optional<std::string> name = Unquote(token.value);
  if (!name) Fail("invalid syntax");
  return *std::move(name);
}

}  // namespace gotemplate
