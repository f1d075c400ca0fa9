/*
 * Parses the inside of an action or of parentheses into a PipeNode. Pipeline takes the
 * declarations, then calls Command for each stage; Command gathers operands, Operand joins a Term
 * with the fields that touch it, and Term goes back to Pipeline at an opening parenthesis. Spaces
 * are tokens here because they separate operands. Declared names are appended to variables_, which
 * UseVariable searches and Parser::Control cuts back at the end of a control structure.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "format/format.h"
#include "gotemplate/builtins.h"
#include "gotemplate/literal.h"
#include "gotemplate/parser.h"

// Pipelines and what they are made of: declarations, commands, operands.

namespace gotemplate {
namespace {

std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    std::size_t dot = text.find('.', start);
    // Without a further dot the length is far too large, and substr cuts it to the rest of the
    // text. "$x.A" gives {"$x", "A"}; text without a dot gives one part, so the result is never
    // empty.
    parts.emplace_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// These are the token types for which Term builds a node. The two lists must stay in step: a type
// missing here could not begin a stage.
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

std::unique_ptr<PipeNode> Parser::Pipeline(std::string_view context, TokenType end) {
  auto pipe = std::make_unique<PipeNode>(PeekNonSpace().pos);
  while (Declarations(pipe.get(), context)) {
  }
  for (;;) {
    Token token = NextNonSpace();
    // Command leaves the closing token unread, so that it is compared here with the closer this
    // pipeline needs. A "}}" before the ")" of an open parenthesis starts no operand and fails
    // below.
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
    // The tokens go back as they were read. The space must be among them: without it Command would
    // find "foo" directly after "$x" and reject it.
    if (after_variable.type == TokenType::kSpace) {
      Backup3(std::move(variable), std::move(after_variable));
    } else {
      Backup2(std::move(variable));
    }
    return false;
  }
  pipe->decl.push_back(std::make_unique<VariableNode>(variable.pos, SplitFields(variable.value)));
  // The name is known before the value is parsed, so the pipeline to the right may already mention
  // it.
  variables_.emplace_back(variable.value);
  if (next.type != TokenType::kChar) return false;
  // At the first comma decl holds one variable and a second may follow; in "$a, $b, $c" the second
  // comma finds two and fails. Outside range the first comma fails already.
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
    // args[0] exists because Command refuses to return without operands. Stages are counted from 1
    // in the message: in ".A | 3" the constant has i = 1 and is reported as stage 2.
    switch (pipe.cmds[i]->args[0]->kind) {
      case NodeKind::kBool: case NodeKind::kDot: case NodeKind::kNil: case NodeKind::kNumber: case NodeKind::kString:
        Fail("non executable command in pipeline stage " + std::to_string(i + 1));
      default:
        break;
    }
  }
}

// Reads one stage up to "|" or a closer. The "|" is consumed, while the closer is put back for
// Pipeline to check.
std::unique_ptr<CommandNode> Parser::Command() {
  auto command = std::make_unique<CommandNode>(PeekNonSpace().pos);
  for (;;) {
    PeekNonSpace();  // skips leading spaces
    // The operand is null when the spaces led only to "|" or a closer, as in "len . }}". That
    // token is still unread and is judged by Next below.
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
  // Peek rather than PeekNonSpace, because a space ends the operand: "(.X).A" is one chain, but
  // "(.X) .A" is two operands.
  if (!node || Peek().type != TokenType::kField) return node;
  // Gathers the fields first and gets its node only in the default case. A merged field or
  // variable takes its position from here, that of the first added field.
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
    case TokenType::kIdentifier: {
      const std::optional<Builtin> function = FindBuiltin(token.value);
      if (!function) Fail("function " + format::Quote(token.value) + " not defined");
      return std::make_unique<IdentifierNode>(token.pos, *function);
    }
    case TokenType::kDot: return std::make_unique<DotNode>(token.pos);
    case TokenType::kNil: return std::make_unique<NilNode>(token.pos);
    case TokenType::kVariable: return UseVariable(token);
    // Drops the leading dot, which would otherwise give an empty first name.
    case TokenType::kField: return std::make_unique<FieldNode>(token.pos, SplitFields(token.value.substr(1)));
    case TokenType::kBool: return std::make_unique<BoolNode>(token.pos, token.value == "true");
    case TokenType::kCharConstant:
    case TokenType::kComplex:
    case TokenType::kNumber: return Number(token);
    case TokenType::kLeftParen: {
      Nesting nesting(this);
      // The inner Pipeline consumes the closing parenthesis, so Operand can look for fields right
      // after it.
      return Pipeline("parenthesized pipeline", TokenType::kRightParen);
    }
    case TokenType::kString:
    case TokenType::kRawString: {
      std::optional<std::string> text = Unquote(token.value);
      if (!text) Fail("invalid syntax");
      return std::make_unique<StringNode>(token.pos, std::string(token.value), *std::move(text));
    }
    default:
      // Finding no term is not a failure in itself; the token goes back and Command decides.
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
  // Only the part before the first dot is looked up, with its "$"; anything after it is a field
  // name.
  if (std::find(variables_.begin(), variables_.end(), ident[0]) == variables_.end()) {
    Fail("undefined variable " + format::Quote(ident[0]));
  }
  return std::make_unique<VariableNode>(token.pos, std::move(ident));
}

}  // namespace gotemplate
