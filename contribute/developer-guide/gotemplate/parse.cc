#include "gotemplate/parse.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "format/format.h"
#include "gotemplate/builtins.h"
#include "gotemplate/lexer.h"
#include "gotemplate/literal.h"

namespace gotemplate {
namespace {

// Nested control structures (an else-if chain nests too), parenthesised
// pipelines and blocks recurse in the parser, the printer, the executor and
// the tree's destructor. Measured per level of the costliest of these
// (parentheses, parse plus print plus destroy): about 1 KiB of stack in an
// optimised build, 6.5 KiB under the address and undefined-behaviour
// sanitizers. 500 levels stay within 3.5 MiB even then, well inside the
// usual 8 MiB, and far beyond what a real template nests.
constexpr int kMaxNesting = 500;

// Unwinds the parser to Parse() with the finished message.
struct ParseFailure {
  std::string message;
};

// The {{end}} and {{else}} that close a list; they never enter the tree.
enum class Closer { kNone, kEnd, kElse };

struct Item {
  NodePtr node;
  Closer closer = Closer::kNone;
  Pos pos = 0;

  std::string String() const { return closer == Closer::kEnd ? "{{end}}" : "{{else}}"; }
};

struct Branch {
  std::unique_ptr<PipeNode> pipe;
  std::unique_ptr<ListNode> list;
  std::unique_ptr<ListNode> else_list;
};

// Whitespace as bytes.TrimSpace knows it, UTF-8 encoded.
bool IsBlankText(std::string_view s) {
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
  return std::all_of(list.nodes.begin(), list.nodes.end(), [](const NodePtr& node) {
    return node->kind == NodeKind::kText && IsBlankText(static_cast<const TextNode&>(*node).text);
  });
}

std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    std::size_t dot = text.find('.', start);
    parts.emplace_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

bool StartsOperand(TokenType type) {
  switch (type) {
    case TokenType::kBool: case TokenType::kCharConstant: case TokenType::kComplex: case TokenType::kDot:
    case TokenType::kField: case TokenType::kIdentifier: case TokenType::kNumber: case TokenType::kNil:
    case TokenType::kRawString: case TokenType::kString: case TokenType::kVariable: case TokenType::kLeftParen:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Parses one template body: the top level of the text, or the body of one
// {{define}} or {{block}}, which get parsers of their own over the same
// lexer (their variables start afresh). A parse error names the line of the
// furthest token this parser has read.
class Parser {
 public:
  Parser(Lexer* lexer, TreeSet* set, int* nesting) : lexer_(lexer), set_(set), nesting_(nesting) {}

  void ParseTopLevel(std::string name);

 private:
  // Token look-ahead: up to three tokens can be pushed back.
  Token Next();
  Token Peek();
  Token NextNonSpace();
  Token PeekNonSpace();
  void Backup() { ++peek_count_; }
  void Backup2(Token t1);
  void Backup3(Token t2, Token t1);
  Token Expect(TokenType type, std::string_view context);

  [[noreturn]] void Fail(std::string_view description);
  [[noreturn]] void Unexpected(const Token& token, std::string_view context);

  void ParseDefinition();
  void Add(std::unique_ptr<ListNode> root);
  std::pair<std::unique_ptr<ListNode>, Item> ItemList();
  Item TextOrAction();
  Item Action();
  Item ElseControl();
  Item EndControl();
  NodePtr BreakOrContinue(const Token& keyword);
  Branch Control(std::string_view context);
  NodePtr IfControl();
  NodePtr RangeControl();
  NodePtr WithControl();
  NodePtr TemplateControl();
  NodePtr BlockControl();
  std::string TemplateName(const Token& token, std::string_view context);
  std::unique_ptr<PipeNode> Pipeline(std::string_view context, TokenType end);
  bool Declarations(PipeNode* pipe, std::string_view context);
  void CheckPipeline(const PipeNode& pipe, std::string_view context);
  std::unique_ptr<CommandNode> Command();
  NodePtr Operand();
  NodePtr Term();
  NodePtr Number(const Token& token);
  NodePtr UseVariable(const Token& token);
  // Counts one level of nesting for its lifetime; fails past kMaxNesting.
  class Nesting {
   public:
    explicit Nesting(Parser* parser) : parser_(parser) {
      if (++*parser_->nesting_ > kMaxNesting) parser_->Fail("max expression depth exceeded");
    }
    ~Nesting() { --*parser_->nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser* parser_;
  };

  Lexer* lexer_;
  TreeSet* set_;
  int* nesting_;  // shared by the parsers of one text
  std::string name_;
  std::array<Token, 3> token_;
  int peek_count_ = 0;
  std::vector<std::string> variables_{"$"};
  int range_depth_ = 0;
  std::size_t action_line_ = 0;  // line of the "{{" being parsed, 0 outside actions
};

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

void Parser::ParseTopLevel(std::string name) {
  name_ = std::move(name);
  auto root = std::make_unique<ListNode>(Peek().pos);
  while (Peek().type != TokenType::kEOF) {
    if (Peek().type == TokenType::kLeftDelim) {
      Token delim = Next();
      if (NextNonSpace().type == TokenType::kDefine) {
        Parser(lexer_, set_, nesting_).ParseDefinition();
        continue;
      }
      Backup2(std::move(delim));
    }
    Item item = TextOrAction();
    if (item.closer != Closer::kNone) Fail("unexpected " + item.String());
    root->nodes.push_back(std::move(item.node));
  }
  Add(std::move(root));
}

void Parser::ParseDefinition() {
  constexpr std::string_view kContext = "define clause";
  Token token = NextNonSpace();
  if (token.type != TokenType::kString && token.type != TokenType::kRawString) Unexpected(token, kContext);
  name_ = TemplateName(token, kContext);
  Expect(TokenType::kRightDelim, kContext);
  auto [root, closer] = ItemList();
  if (closer.closer != Closer::kEnd) Fail("unexpected " + closer.String() + " in " + std::string(kContext));
  Add(std::move(root));
}

void Parser::Add(std::unique_ptr<ListNode> root) {
  auto [it, inserted] = set_->trees_.try_emplace(name_);
  if (inserted || IsEmptyTree(*it->second)) {
    it->second = std::move(root);
  } else if (!IsEmptyTree(*root)) {
    Fail("template: multiple definition of template " + format::Quote(name_));
  }
}

std::pair<std::unique_ptr<ListNode>, Item> Parser::ItemList() {
  auto list = std::make_unique<ListNode>(PeekNonSpace().pos);
  while (PeekNonSpace().type != TokenType::kEOF) {
    Item item = TextOrAction();
    if (item.closer != Closer::kNone) return {std::move(list), std::move(item)};
    list->nodes.push_back(std::move(item.node));
  }
  Fail("unexpected EOF");
}

Item Parser::TextOrAction() {
  Token token = NextNonSpace();
  switch (token.type) {
    case TokenType::kText:
      return {std::make_unique<TextNode>(token.pos, std::string(token.value))};
    case TokenType::kLeftDelim: {
      action_line_ = token.line;
      Item item = Action();
      action_line_ = 0;
      return item;
    }
    default:
      Unexpected(token, "input");
  }
}

Item Parser::Action() {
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

Item Parser::ElseControl() {
  // "{{else if" and "{{else with" leave their keyword for the chain to read.
  Token peek = PeekNonSpace();
  if (peek.type == TokenType::kIf || peek.type == TokenType::kWith) return {nullptr, Closer::kElse, peek.pos};
  Token token = Expect(TokenType::kRightDelim, "else");
  return {nullptr, Closer::kElse, token.pos};
}

Item Parser::EndControl() {
  Token token = Expect(TokenType::kRightDelim, "end");
  return {nullptr, Closer::kEnd, token.pos};
}

Branch Parser::Control(std::string_view context) {
  Nesting nesting(this);
  std::size_t outer_variables = variables_.size();
  Branch branch;
  branch.pipe = Pipeline(context, TokenType::kRightDelim);
  bool is_range = context == "range";
  range_depth_ += is_range;
  auto [list, next] = ItemList();
  range_depth_ -= is_range;
  branch.list = std::move(list);
  if (next.closer == Closer::kElse) {
    // {{if a}}x{{else if b}}y{{end}} is {{if a}}x{{else}}{{if b}}y{{end}}{{end}}:
    // the inner chain consumes the one {{end}}.
    TokenType chained = Peek().type;
    if ((context == "if" && chained == TokenType::kIf) || (context == "with" && chained == TokenType::kWith)) {
      Next();
      branch.else_list = std::make_unique<ListNode>(next.pos);
      branch.else_list->nodes.push_back(chained == TokenType::kIf ? IfControl() : WithControl());
    } else {
      auto [else_list, end] = ItemList();
      if (end.closer != Closer::kEnd) Fail("expected end; found " + end.String());
      branch.else_list = std::move(else_list);
    }
  }
  variables_.resize(outer_variables);
  return branch;
}

template <typename BranchType>
NodePtr MakeBranch(Branch branch) {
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
  if (NextNonSpace().type != TokenType::kRightDelim) {
    Backup();
    node->pipe = Pipeline(kContext, TokenType::kRightDelim);
  }
  return node;
}

NodePtr Parser::BlockControl() {
  constexpr std::string_view kContext = "block clause";
  Nesting nesting(this);
  Token token = NextNonSpace();
  auto node = std::make_unique<TemplateNode>(token.pos, TemplateName(token, kContext));
  node->pipe = Pipeline(kContext, TokenType::kRightDelim);
  Parser body(lexer_, set_, nesting_);
  body.name_ = node->name;
  auto [root, end] = body.ItemList();
  if (end.closer != Closer::kEnd) Fail("unexpected " + end.String() + " in " + std::string(kContext));
  body.Add(std::move(root));
  return node;
}

std::string Parser::TemplateName(const Token& token, std::string_view context) {
  if (token.type != TokenType::kString && token.type != TokenType::kRawString) Unexpected(token, context);
  std::optional<std::string> name = Unquote(token.value);
  if (!name) Fail("invalid syntax");
  return *std::move(name);
}

std::unique_ptr<PipeNode> Parser::Pipeline(std::string_view context, TokenType end) {
  auto pipe = std::make_unique<PipeNode>(PeekNonSpace().pos);
  while (Declarations(pipe.get(), context)) {
  }
  for (;;) {
    Token token = NextNonSpace();
    if (token.type == end) {
      CheckPipeline(*pipe, context);
      return pipe;
    }
    if (!StartsOperand(token.type)) Unexpected(token, context);
    Backup();
    pipe->cmds.push_back(Command());
  }
}

// Reads "$x :=", "$x =" or "$i, $e :=" (the last in range only) at the start
// of a pipeline. Returns whether to look for one more variable.
bool Parser::Declarations(PipeNode* pipe, std::string_view context) {
  Token variable = PeekNonSpace();
  if (variable.type != TokenType::kVariable) return false;
  Next();
  // "$x foo" is an argument, not a declaration: three tokens of look-ahead.
  Token after_variable = Peek();
  Token next = PeekNonSpace();
  if (next.type == TokenType::kAssign || next.type == TokenType::kDeclare) {
    pipe->is_assign = next.type == TokenType::kAssign;
    NextNonSpace();
  } else if (next.type == TokenType::kChar && next.value == ",") {
    NextNonSpace();
  } else {
    if (after_variable.type == TokenType::kSpace) {
      Backup3(std::move(variable), std::move(after_variable));
    } else {
      Backup2(std::move(variable));
    }
    return false;
  }
  pipe->decl.push_back(std::make_unique<VariableNode>(variable.pos, SplitFields(variable.value)));
  variables_.emplace_back(variable.value);
  if (next.type != TokenType::kChar) return false;
  if (context == "range" && pipe->decl.size() < 2) {
    TokenType following = PeekNonSpace().type;
    if (following == TokenType::kVariable || following == TokenType::kRightDelim ||
        following == TokenType::kRightParen) {
      return true;
    }
    Fail("range can only initialize variables");
  }
  Fail("too many declarations in " + std::string(context));
}

void Parser::CheckPipeline(const PipeNode& pipe, std::string_view context) {
  if (pipe.cmds.empty()) Fail("missing value for " + std::string(context));
  // Only the first stage may be a constant: the others receive an argument.
  for (std::size_t i = 1; i < pipe.cmds.size(); ++i) {
    switch (pipe.cmds[i]->args[0]->kind) {
      case NodeKind::kBool: case NodeKind::kDot: case NodeKind::kNil: case NodeKind::kNumber: case NodeKind::kString:
        Fail("non executable command in pipeline stage " + std::to_string(i + 1));
      default:
        break;
    }
  }
}

std::unique_ptr<CommandNode> Parser::Command() {
  auto command = std::make_unique<CommandNode>(PeekNonSpace().pos);
  for (;;) {
    PeekNonSpace();  // skips leading spaces
    if (NodePtr operand = Operand()) command->args.push_back(std::move(operand));
    Token token = Next();
    if (token.type == TokenType::kSpace) continue;
    if (token.type == TokenType::kRightDelim || token.type == TokenType::kRightParen) {
      Backup();
    } else if (token.type != TokenType::kPipe) {
      Unexpected(token, "operand");
    }
    break;
  }
  if (command->args.empty()) Fail("empty command");
  return command;
}

NodePtr Parser::Operand() {
  NodePtr node = Term();
  if (!node || Peek().type != TokenType::kField) return node;
  auto chain = std::make_unique<ChainNode>(Peek().pos, nullptr);
  while (Peek().type == TokenType::kField) chain->field.emplace_back(Next().value.substr(1));
  // A field or variable takes the fields into its own node; a constant
  // cannot have fields at all.
  switch (node->kind) {
    case NodeKind::kField: {
      std::vector<std::string> ident = std::move(static_cast<FieldNode&>(*node).ident);
      ident.insert(ident.end(), chain->field.begin(), chain->field.end());
      return std::make_unique<FieldNode>(chain->pos, std::move(ident));
    }
    case NodeKind::kVariable: {
      std::vector<std::string> ident = std::move(static_cast<VariableNode&>(*node).ident);
      ident.insert(ident.end(), chain->field.begin(), chain->field.end());
      return std::make_unique<VariableNode>(chain->pos, std::move(ident));
    }
    case NodeKind::kBool: case NodeKind::kString: case NodeKind::kNumber: case NodeKind::kNil: case NodeKind::kDot:
      Fail("unexpected . after term " + format::Quote(node->String()));
    default:
      chain->node = std::move(node);
      return chain;
  }
}

NodePtr Parser::Term() {
  Token token = NextNonSpace();
  switch (token.type) {
    case TokenType::kIdentifier:
      if (!FindBuiltin(token.value)) Fail("function " + format::Quote(token.value) + " not defined");
      return std::make_unique<IdentifierNode>(token.pos, std::string(token.value));
    case TokenType::kDot: return std::make_unique<DotNode>(token.pos);
    case TokenType::kNil: return std::make_unique<NilNode>(token.pos);
    case TokenType::kVariable: return UseVariable(token);
    case TokenType::kField: return std::make_unique<FieldNode>(token.pos, SplitFields(token.value.substr(1)));
    case TokenType::kBool: return std::make_unique<BoolNode>(token.pos, token.value == "true");
    case TokenType::kCharConstant:
    case TokenType::kComplex:
    case TokenType::kNumber: return Number(token);
    case TokenType::kLeftParen: {
      Nesting nesting(this);
      return Pipeline("parenthesized pipeline", TokenType::kRightParen);
    }
    case TokenType::kString:
    case TokenType::kRawString: {
      std::optional<std::string> text = Unquote(token.value);
      if (!text) Fail("invalid syntax");
      return std::make_unique<StringNode>(token.pos, std::string(token.value), *std::move(text));
    }
    default:
      Backup();
      return nullptr;
  }
}

NodePtr Parser::Number(const Token& token) {
  auto number = std::make_unique<NumberNode>(token.pos, std::string(token.value));
  std::string error =
      ParseNumber(number.get(), token.type == TokenType::kCharConstant, token.type == TokenType::kComplex);
  if (!error.empty()) Fail(error);
  return number;
}

NodePtr Parser::UseVariable(const Token& token) {
  std::vector<std::string> ident = SplitFields(token.value);
  if (std::find(variables_.begin(), variables_.end(), ident[0]) == variables_.end()) {
    Fail("undefined variable " + format::Quote(ident[0]));
  }
  return std::make_unique<VariableNode>(token.pos, std::move(ident));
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
