#ifndef QUELM_GOTEMPLATE_PARSER_H_
#define QUELM_GOTEMPLATE_PARSER_H_

// The parser behind Parse(): recursive descent over the lexer's tokens with
// the look-ahead of Go's parser, so that messages name the same line. Internal
// to the gotemplate unit.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gotemplate/lexer.h"
#include "gotemplate/node.h"
#include "gotemplate/parse.h"

namespace gotemplate {

// Nested control structures (an else-if chain nests too), parenthesised
// pipelines and blocks recurse in the parser, the printer, the executor and
// the tree's destructor. Measured per level of the costliest of these
// (parentheses, parse plus print plus destroy): about 1 KiB of stack in an
// optimised build, 6.5 KiB under the address and undefined-behaviour
// sanitizers. 500 levels stay within 3.5 MiB even then, well inside the
// usual 8 MiB, and far beyond what a real template nests.
inline constexpr int kMaxParseNesting = 500;

// Unwinds the parser to Parse() with the finished message.
struct ParseFailure {
  std::string message;
};

// The {{end}} and {{else}} that close a list; they never enter the tree.
enum class ListCloser { kNone, kEnd, kElse };

struct ListItem {
  NodePtr node;
  ListCloser closer = ListCloser::kNone;
  Pos pos = 0;

  std::string String() const { return closer == ListCloser::kEnd ? "{{end}}" : "{{else}}"; }
};

struct BranchParts {
  std::unique_ptr<PipeNode> pipe;
  std::unique_ptr<ListNode> list;
  std::unique_ptr<ListNode> else_list;
};

// Parses one template body: the top level of the text, or the body of one
// {{define}} or {{block}}, which get parsers of their own over the same
// lexer (their variables start afresh). A parse error names the line of the
// furthest token this parser has read.
class Parser {
 public:
  Parser(Lexer* lexer, TreeSet* set, int* nesting) : lexer_(lexer), set_(set), nesting_(nesting) {}

  // Parses the whole text as the template `name`, with its definitions.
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
  std::pair<std::unique_ptr<ListNode>, ListItem> ItemList();
  ListItem TextOrAction();
  ListItem Action();
  ListItem ElseControl();
  ListItem EndControl();
  NodePtr BreakOrContinue(const Token& keyword);
  BranchParts Control(std::string_view context);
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

  // Counts one level of nesting for its lifetime; fails past kMaxParseNesting.
  class Nesting {
   public:
    explicit Nesting(Parser* parser) : parser_(parser) {
      if (++*parser_->nesting_ > kMaxParseNesting) parser_->Fail("max expression depth exceeded");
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

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_PARSER_H_
