// Evaluating pipelines: commands, fields, variables, constants and calls.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/format.h"
#include "gotemplate/executor.h"

namespace gotemplate::internal {
namespace {

// The operands of one call, kept off the heap for the usual few.
class ArgList {
 public:
  // The first four operands stay in inline_. The fifth copies those four into spill_ and joins
  // them there, so that view() can always hand out one contiguous span; later ones go straight to
  // spill_.
  void push_back(Value v) {
    if (size_ < inline_.size()) {
      inline_[size_] = std::move(v);
    } else {
      if (spill_.empty()) spill_.assign(inline_.begin(), inline_.end());
      spill_.push_back(std::move(v));
    }
    ++size_;
  }
  // The span points into this object, so it is valid only until the next push_back and no longer
  // than the list lives.
  std::span<const Value> view() const {
    return size_ <= inline_.size() ? std::span<const Value>(inline_.data(), size_) : std::span<const Value>(spill_);
  }

 private:
  std::array<Value, 4> inline_;
  std::vector<Value> spill_;
  std::size_t size_ = 0;
};

bool ContainsAny(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != s.npos; }

// 0x1E is an integer however many E's its digits hold.
bool IsHexInt(std::string_view s) {
  // A p marks a hexadecimal float such as 0x1p-2, which must not pass for an integer.
  return s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && !ContainsAny(s, "pP");
}

}  // namespace

// Runs the commands from left to right and then binds the result to the declared variables. A null
// pipe gives nil. In {{printf "%d" 3 | len}} the first command yields "3", which len takes as its
// operand, giving 1.
Value Executor::EvalPipeline(const Value& dot, const PipeNode* pipe) {
  if (pipe == nullptr) return Value();
  At(*pipe);
  // The next command reads this value through a pointer while it runs. That works because the
  // value is overwritten only after EvalCommand has returned.
  Value value;
  // Kept apart from the value itself, since a first command that yields nil must still pass that
  // nil on as an operand.
  bool have_value = false;
  for (const auto& cmd : pipe->cmds) {
    // Each command's result is the final operand of the next.
    value = EvalCommand(dot, *cmd, have_value ? &value : nullptr);
    have_value = true;
  }
  // Variables are bound after the last command, so an expression that mentions $x still sees the
  // old $x. A declaration pushes a new entry that hides an older one of the same name; an
  // assignment overwrites the nearest entry.
  for (const auto& variable : pipe->decl) {
    if (pipe->is_assign) {
      SetVariable(variable->ident[0], value);
    } else {
      variables_.push_back({variable->ident[0], value});
    }
  }
  return value;
}

// Chooses by the first node of the command, which must exist. The first switch takes the kinds
// that accept operands or refuse them on their own; the second one yields dot and constants, which
// take none.
Value Executor::EvalCommand(const Value& dot, const CommandNode& cmd, const Value* final) {
  const Args args(cmd.args);
  const Node& first = *args[0];
  switch (first.kind) {
    case NodeKind::kField: return EvalFieldNode(dot, static_cast<const FieldNode&>(first), args, final);
    case NodeKind::kChain: return EvalChainNode(dot, static_cast<const ChainNode&>(first), args, final);
    case NodeKind::kIdentifier:
      return EvalFunction(dot, static_cast<const IdentifierNode&>(first), cmd, args, final);
    // Operands are refused before anything inside the parentheses is marked, so {{(1) 2}} is
    // reported at the whole pipeline <(1) 2>.
    case NodeKind::kPipe:
      // A parenthesised pipeline holds its operands inside.
      NotAFunction(args, final);
      return EvalPipeline(dot, static_cast<const PipeNode*>(&first));
    case NodeKind::kVariable: return EvalVariableNode(static_cast<const VariableNode&>(first), args, final);
    default: break;
  }
  At(first);
  // Comes before the value is looked at: {{nil 1}} therefore complains about the argument, and
  // {{nil}} alone gets the message that nil is not a command.
  NotAFunction(args, final);
  switch (first.kind) {
    case NodeKind::kBool: return Value(static_cast<const BoolNode&>(first).value);
    case NodeKind::kDot: return dot;
    case NodeKind::kNil: Fail("nil is not a command");
    case NodeKind::kNumber: return IdealConstant(static_cast<const NumberNode&>(first));
    case NodeKind::kString: return Value(std::string_view(static_cast<const StringNode&>(first).text));
    default: Fail(format::Sprintf("can't evaluate command %q", first.String()));
  }
}

// The list includes the command's own first node, so a size of 1 means no operands. Nested
// evaluations pass an empty list.
void Executor::NotAFunction(Args args, const Value* final) const {
  if (args.size() > 1 || final != nullptr) {
    Fail(format::Sprintf("can't give argument to non-function %s", args[0]->String()));
  }
}

Value Executor::EvalFieldNode(const Value& dot, const FieldNode& field, Args args, const Value* final) {
  At(field);
  return EvalFieldChain(dot, field.ident, args, final);
}

Value Executor::EvalChainNode(const Value& dot, const ChainNode& chain, Args args, const Value* final) {
  At(chain);
  if (chain.field.empty()) Fail("internal error: no fields in evalChainNode");
  if (chain.node->kind == NodeKind::kNil) Fail(format::Sprintf("indirection through explicit nil in %s", chain.String()));
  // Evaluating the receiver moves the reported position inside the parentheses and it is not set
  // back, so a missing field in {{(1).Foo}} is reported at <1>.
  const Value receiver = EvalArg(dot, Param::kAny, *chain.node);
  return EvalFieldChain(receiver, chain.field, args, final);
}

// The first name is the variable with its $, the others are fields: $x.Name looks up $x and then
// walks Name. A variable without fields accepts no operands.
Value Executor::EvalVariableNode(const VariableNode& variable, Args args, const Value* final) {
  At(variable);
  const Value& value = VariableValue(variable.ident[0]);
  if (variable.ident.size() == 1) {
    NotAFunction(args, final);
    return value;
  }
  return EvalFieldChain(value, std::span(variable.ident).subspan(1), args, final);
}

// Replaces the receiver name by name, which is why it is taken by value. For .Provider.Name the
// loop steps to the provider and the last line reads Name from it. The list of names must not be
// empty.
Value Executor::EvalFieldChain(Value receiver, std::span<const std::string> idents, Args args, const Value* final) {
  for (std::size_t i = 0; i + 1 < idents.size(); ++i) receiver = EvalField(idents[i], {}, nullptr, receiver);
  // Only the last name of the chain gets the command's operands.
  return EvalField(idents.back(), args, final, receiver);
}

// Any field of nil is nil again, so .Foo.Bar on nil data is no error. On a record the name is
// looked up before operands are refused: {{.Foo 1}} reports the missing field, {{.Name 1}} the
// argument.
Value Executor::EvalField(const std::string& name, Args args, const Value* final, const Value& receiver) {
  if (receiver.is_nil()) return Value();
  if (receiver.kind() == Kind::kRecord) {
    if (const std::optional<std::size_t> index = fields_.Find(receiver.record_type(), name)) {
      if (args.size() > 1 || final != nullptr) {
        Fail(format::Sprintf("%s has arguments but cannot be invoked as function", name));
      }
      return receiver.field(*index);
    }
  }
  Fail(format::Sprintf("can't evaluate field %s in type %s", name, receiver.type_name()));
}

// Marks the function name first, so a wrong number of operands is reported there. The call node is
// kept for errors of the function itself.
Value Executor::EvalFunction(const Value& dot, const IdentifierNode& ident, const Node& call, Args args,
                             const Value* final) {
  At(ident);
  return EvalCall(dot, ident.function, call, ident.name(), args, final);
}

// Checks the number of operands, evaluates them from left to right with the piped value last, and
// calls the function. The piped value counts as an operand, so {{.Keywords | len}} satisfies the
// one that len wants.
Value Executor::EvalCall(const Value& dot, Builtin f, const Node& call, std::string_view name, Args args,
                         const Value* final) {
  if (!args.empty()) args = args.subspan(1);  // the function's own name
  const Signature signature = SignatureOf(f);
  const std::size_t count = args.size() + (final != nullptr ? 1 : 0);
  if (signature.variadic) {
    if (count < signature.fixed) {
      Fail(format::Sprintf("wrong number of args for %s: want at least %d got %d", name, signature.fixed,
                           args.size()));
    }
  } else if (count != signature.fixed) {
    Fail(format::Sprintf("wrong number of args for %s: want %d got %d", name, signature.fixed, count));
  }
  // Must come before the operands are evaluated, because and and or may leave some of them
  // unevaluated.
  if (f == Builtin::kAnd || f == Builtin::kOr) return EvalShortCircuit(dot, f, args, final);
  auto param_at = [&](std::size_t i) { return i == 0 && signature.text_first ? Param::kText : Param::kAny; };
  ArgList argv;
  for (std::size_t i = 0; i < args.size(); ++i) argv.push_back(EvalArg(dot, param_at(i), *args[i]));
  // The piped value is checked as the last operand. When it is the sole one it has index 0, and so
  // must be text if the function wants text first.
  if (final != nullptr) argv.push_back(ValidateType(*final, param_at(count - 1)));
  Value result;
  if (errors::Error err = CallBuiltin(f, argv.view(), &result)) {
    // Evaluating the operands moved the position, so it is set back to the call before the failure
    // is reported.
    At(call);
    Fail(format::Sprintf("error calling %s: %s", name, err.message()));
  }
  if (MakesText(f) && result.kind() == Kind::kString) CountMadeText(call, result);
  return result;
}

// Text that functions make counts against its own bound, printed or not: a
// loop that doubles a variable's text would otherwise exhaust the memory
// without writing a byte.
void Executor::CountMadeText(const Node& call, const Value& text) {
  // A running total that does not shrink when a variable drops its text, so many small texts reach
  // the bound as surely as one large text.
  made_text_ += text.as_string().size();
  if (made_text_ > limits_.max_text) {
    At(call);
    Fail(format::Sprintf("text made by functions exceeds %d bytes", limits_.max_text));
  }
}

// and stops at its first false operand, or at its first true one, leaving
// the rest unevaluated.
Value Executor::EvalShortCircuit(const Value& dot, Builtin f, Args args, const Value* final) {
  // The truth value that ends the search: true for or, false for and. {{and 0 (.Foo)}} returns 0
  // without touching .Foo. A piped value is already evaluated and comes last, so it is returned
  // without a test.
  const bool deciding = f == Builtin::kOr;
  Value value;
  for (const NodePtr& arg : args) {
    value = EvalArg(dot, Param::kAny, *arg);
    if (IsTrue(value) == deciding) return value;
  }
  if (final != nullptr) value = *final;
  return value;
}

// Evaluates one operand and checks it against what the parameter accepts. Fields, variables and
// functions found here get no operands of their own, since the neighbouring nodes belong to the
// outer call.
Value Executor::EvalArg(const Value& dot, Param param, const Node& node) {
  At(node);
  switch (node.kind) {
    case NodeKind::kDot: return ValidateType(dot, param);
    case NodeKind::kNil:
      // As an operand nil is allowed, as in {{eq . nil}}, although it cannot stand as a command.
      if (param == Param::kAny) return Value();
      Fail("cannot assign nil to string");
    case NodeKind::kField:
      return ValidateType(EvalFieldNode(dot, static_cast<const FieldNode&>(node), {}, nullptr), param);
    case NodeKind::kVariable:
      return ValidateType(EvalVariableNode(static_cast<const VariableNode&>(node), {}, nullptr), param);
    case NodeKind::kPipe: return ValidateType(EvalPipeline(dot, static_cast<const PipeNode*>(&node)), param);
    case NodeKind::kIdentifier: {
      const auto& ident = static_cast<const IdentifierNode&>(node);
      return ValidateType(EvalFunction(dot, ident, ident, {}, nullptr), param);
    }
    case NodeKind::kChain:
      return ValidateType(EvalChainNode(dot, static_cast<const ChainNode&>(node), {}, nullptr), param);
    default: return EvalConstantArg(param, node);
  }
}

Value Executor::EvalConstantArg(Param param, const Node& node) {
  // A text parameter takes a string constant and converts nothing, so a number here fails with
  // "expected string".
  if (param == Param::kText) {
    if (node.kind != NodeKind::kString) Fail(format::Sprintf("expected string; found %s", node.String()));
    return Value(std::string_view(static_cast<const StringNode&>(node).text));
  }
  switch (node.kind) {
    case NodeKind::kBool: return Value(static_cast<const BoolNode&>(node).value);
    case NodeKind::kNumber: return IdealConstant(static_cast<const NumberNode&>(node));
    case NodeKind::kString: return Value(std::string_view(static_cast<const StringNode&>(node).text));
    default: Fail(format::Sprintf("can't handle assignment of %s to empty interface argument", node.String()));
  }
}

Value Executor::ValidateType(Value value, Param param) const {
  if (param == Param::kAny || value.kind() == Kind::kString) return value;
  if (value.is_nil()) Fail("invalid value; expected string");
  Fail(format::Sprintf("wrong type for value; expected string; got %s", value.type_name()));
}

// An untyped constant takes the type its form suggests: complex, float when
// written with a fraction or exponent, else int.
Value Executor::IdealConstant(const NumberNode& number) {
  At(number);
  const std::string_view text = number.text;
  if (number.is_complex) return Value(number.complex128);
  // The spelling decides, not just the flag: 1e3 is a float, 0x1E an integer despite its E.
  // Character constants are excluded because '.' and 'e' contain the characters searched for.
  if (number.is_float && !IsHexInt(text) && !text.starts_with('\'') && ContainsAny(text, ".eEpP")) {
    return Value(number.float64);
  }
  if (number.is_int) return Value(number.int64, "int");
  // A number that fits only an unsigned integer, such as 18446744073709551615, is an error and
  // does not change type.
  if (number.is_uint) Fail(format::Sprintf("%s overflows int", text));
  return Value();
}

// Searches from the newest entry down, so an inner declaration hides an outer one, and stops at
// variables_base_. The index is one too high throughout, since an unsigned counter cannot go below
// zero. The reference points into variables_, so a later push can invalidate it.
const Value& Executor::VariableValue(std::string_view name) const {
  for (std::size_t i = variables_.size(); i > variables_base_; --i) {
    if (variables_[i - 1].name == name) return variables_[i - 1].value;
  }
  Fail(format::Sprintf("undefined variable: %s", name));
}

// Same search as for reading, so {{$x = 2}} inside an if changes the $x declared outside it.
void Executor::SetVariable(std::string_view name, const Value& value) {
  for (std::size_t i = variables_.size(); i > variables_base_; --i) {
    if (variables_[i - 1].name == name) {
      variables_[i - 1].value = value;
      return;
    }
  }
  Fail(format::Sprintf("undefined variable: %s", name));
}

}  // namespace gotemplate::internal
