#ifndef QUELM_GOTEMPLATE_NODE_H_
#define QUELM_GOTEMPLATE_NODE_H_

// The parse tree of a template. The parser builds it once; the executor walks
// it read-only. Every node records where it began (a byte offset into the
// template text, from which a message derives line and column) and prints
// itself back in normalised form with String(): that text is the element an
// execution error names ("executing \"t\" at <.Foo.Bar>").
//
// Nodes are plain structs with public members, owned by their parent through
// std::unique_ptr. The executor dispatches on `kind` and downcasts with
// static_cast; each concrete type's kind is fixed by its constructor.

#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gotemplate/builtins.h"

namespace gotemplate {

// A byte offset into the template text.
using Pos = std::size_t;

enum class NodeKind : std::uint8_t {
  kList,        // ListNode: a sequence of nodes
  kText,        // TextNode: plain text between actions
  kAction,      // ActionNode: {{pipeline}}
  kPipe,        // PipeNode: [decl :=|=] cmd | cmd ...
  kCommand,     // CommandNode: one stage of a pipeline, its operands
  kField,       // FieldNode: .A.B
  kChain,       // ChainNode: (pipeline).A.B
  kVariable,    // VariableNode: $x.A.B
  kIdentifier,  // IdentifierNode: a function name
  kDot,         // DotNode: .
  kNil,         // NilNode: nil
  kBool,        // BoolNode: true, false
  kNumber,      // NumberNode: 1, 0x1F, 1.5e3, 'a', 1+2i
  kString,      // StringNode: "x", `x`
  kIf,          // IfNode
  kRange,       // RangeNode
  kWith,        // WithNode
  kBreak,       // BreakNode: {{break}}
  kContinue,    // ContinueNode: {{continue}}
  kTemplate,    // TemplateNode: {{template "name" pipeline}}
};

struct Node {
  Node(NodeKind kind, Pos pos) : kind(kind), pos(pos) {}
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The node printed back as template text, in normalised spacing.
  std::string String() const {
    std::string s;
    WriteTo(&s);
    return s;
  }
  virtual void WriteTo(std::string* out) const = 0;

  const NodeKind kind;
  const Pos pos;
};

using NodePtr = std::unique_ptr<Node>;

struct ListNode final : Node {
  explicit ListNode(Pos pos) : Node(NodeKind::kList, pos) {}
  void WriteTo(std::string* out) const override;
  std::vector<NodePtr> nodes;
};

struct TextNode final : Node {
  TextNode(Pos pos, std::string text) : Node(NodeKind::kText, pos), text(std::move(text)) {}
  void WriteTo(std::string* out) const override;
  std::string text;
};

// $x.Field.Field, or $ alone. ident[0] is the variable's name with its "$".
struct VariableNode final : Node {
  VariableNode(Pos pos, std::vector<std::string> ident)
      : Node(NodeKind::kVariable, pos), ident(std::move(ident)) {}
  void WriteTo(std::string* out) const override;
  std::vector<std::string> ident;
};

struct CommandNode final : Node {
  explicit CommandNode(Pos pos) : Node(NodeKind::kCommand, pos) {}
  void WriteTo(std::string* out) const override;
  std::vector<NodePtr> args;  // args[0] names what runs: function, field, ...
};

struct PipeNode final : Node {
  explicit PipeNode(Pos pos) : Node(NodeKind::kPipe, pos) {}
  void WriteTo(std::string* out) const override;
  // "$x = ..." assigns to variables declared before; "$x := ..." declares.
  bool is_assign = false;
  std::vector<std::unique_ptr<VariableNode>> decl;  // at most two (range $i, $e)
  std::vector<std::unique_ptr<CommandNode>> cmds;
};

struct ActionNode final : Node {
  ActionNode(Pos pos, std::unique_ptr<PipeNode> pipe) : Node(NodeKind::kAction, pos), pipe(std::move(pipe)) {}
  void WriteTo(std::string* out) const override;
  std::unique_ptr<PipeNode> pipe;
};

// .A.B: a chain of field names applied to dot.
struct FieldNode final : Node {
  FieldNode(Pos pos, std::vector<std::string> ident) : Node(NodeKind::kField, pos), ident(std::move(ident)) {}
  void WriteTo(std::string* out) const override;
  std::vector<std::string> ident;  // without the dots: {"A", "B"}
};

// (pipeline).A.B: field names applied to a term that is neither dot, a
// field nor a variable (those absorb their fields into their own node).
struct ChainNode final : Node {
  ChainNode(Pos pos, NodePtr node) : Node(NodeKind::kChain, pos), node(std::move(node)) {}
  void WriteTo(std::string* out) const override;
  NodePtr node;
  std::vector<std::string> field;  // without the dots
};

// A function name, resolved when parsed: only the built-ins have one.
struct IdentifierNode final : Node {
  IdentifierNode(Pos pos, Builtin function) : Node(NodeKind::kIdentifier, pos), function(function) {}
  void WriteTo(std::string* out) const override;
  std::string_view name() const { return NameOf(function); }
  Builtin function;
};

struct DotNode final : Node {
  explicit DotNode(Pos pos) : Node(NodeKind::kDot, pos) {}
  void WriteTo(std::string* out) const override;
};

struct NilNode final : Node {
  explicit NilNode(Pos pos) : Node(NodeKind::kNil, pos) {}
  void WriteTo(std::string* out) const override;
};

struct BoolNode final : Node {
  BoolNode(Pos pos, bool value) : Node(NodeKind::kBool, pos), value(value) {}
  void WriteTo(std::string* out) const override;
  bool value;
};

// A numeric constant, with every form it can take: 1 is an int, a uint and
// a float; 1.5 only a float; 'a' an int, uint and float; 1+2i a complex
// (and also the other forms when the imaginary part is 0).
struct NumberNode final : Node {
  NumberNode(Pos pos, std::string text) : Node(NodeKind::kNumber, pos), text(std::move(text)) {}
  void WriteTo(std::string* out) const override;
  bool is_int = false;
  bool is_uint = false;
  bool is_float = false;
  bool is_complex = false;
  std::int64_t int64 = 0;
  std::uint64_t uint64 = 0;
  double float64 = 0;
  std::complex<double> complex128;
  std::string text;  // as written
};

struct StringNode final : Node {
  StringNode(Pos pos, std::string quoted, std::string text)
      : Node(NodeKind::kString, pos), quoted(std::move(quoted)), text(std::move(text)) {}
  void WriteTo(std::string* out) const override;
  std::string quoted;  // as written, with its quotes
  std::string text;    // the value
};

// if, range and with. An "else if" / "else with" chain is an else_list
// holding one IfNode / WithNode.
struct BranchNode : Node {
  BranchNode(NodeKind kind, Pos pos) : Node(kind, pos) {}
  void WriteTo(std::string* out) const override;
  std::unique_ptr<PipeNode> pipe;
  std::unique_ptr<ListNode> list;
  std::unique_ptr<ListNode> else_list;  // null without {{else}}
};

struct IfNode final : BranchNode {
  explicit IfNode(Pos pos) : BranchNode(NodeKind::kIf, pos) {}
};

struct RangeNode final : BranchNode {
  explicit RangeNode(Pos pos) : BranchNode(NodeKind::kRange, pos) {}
};

struct WithNode final : BranchNode {
  explicit WithNode(Pos pos) : BranchNode(NodeKind::kWith, pos) {}
};

struct BreakNode final : Node {
  explicit BreakNode(Pos pos) : Node(NodeKind::kBreak, pos) {}
  void WriteTo(std::string* out) const override;
};

struct ContinueNode final : Node {
  explicit ContinueNode(Pos pos) : Node(NodeKind::kContinue, pos) {}
  void WriteTo(std::string* out) const override;
};

// {{template "name"}} or {{template "name" pipeline}}; {{block}} parses into
// a definition plus one of these.
struct TemplateNode final : Node {
  TemplateNode(Pos pos, std::string name) : Node(NodeKind::kTemplate, pos), name(std::move(name)) {}
  void WriteTo(std::string* out) const override;
  std::string name;
  std::unique_ptr<PipeNode> pipe;  // null without a pipeline
};

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_NODE_H_
