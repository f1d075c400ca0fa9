#include "gotemplate/exec.h"

#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "format/format.h"
#include "gotemplate/builtins.h"
#include "gotemplate/field_cache.h"

namespace gotemplate {
namespace {

using format::Value;
using Kind = Value::Kind;
using Args = std::span<const NodePtr>;

// Unwinds an execution at its first failure, carrying the whole message.
struct Failure {
  std::string message;
};

// How a walk ends: normally, or at a {{break}} or {{continue}} that the
// innermost enclosing range consumes.
enum class Flow : std::uint8_t { kNormal, kBreak, kContinue };

// What a function parameter accepts: any value, or text only.
enum class Param : std::uint8_t { kAny, kText };

// The operands of one call, kept off the heap for the usual few.
class ArgList {
 public:
  void push_back(Value v) {
    if (size_ < inline_.size()) {
      inline_[size_] = std::move(v);
    } else {
      if (spill_.empty()) spill_.assign(inline_.begin(), inline_.end());
      spill_.push_back(std::move(v));
    }
    ++size_;
  }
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
  return s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && !ContainsAny(s, "pP");
}

class Executor {
 public:
  Executor(const TreeSet& trees, std::string* out, const ExecLimits& limits)
      : trees_(trees), out_(out), limits_(limits), output_start_(out->size()) {}

  void Run(std::string_view name, const Value& data);
  // The message of a failure at the node under evaluation.
  std::string Message(std::string_view description) const;

 private:
  struct Variable {
    std::string_view name;
    Value value;
  };

  // Counts one level of nesting for as long as it lives.
  class Nesting {
   public:
    explicit Nesting(Executor* e) : e_(e) {
      if (++e_->nesting_ > e_->limits_.max_nesting) e_->Fail("max expression depth exceeded");
    }
    ~Nesting() { --e_->nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Executor* e_;
  };

  [[noreturn]] void Fail(std::string_view description) const { throw Failure{Message(description)}; }
  void At(const Node& node) { at_ = &node; }
  void Step();
  void Write(std::string_view text);
  [[noreturn]] void FailOutputTooLarge() const;

  Flow Walk(const Value& dot, const Node& node);
  Flow WalkList(const Value& dot, const ListNode& list);
  Flow WalkIfOrWith(const Value& dot, const BranchNode& node);
  void WalkRange(const Value& dot, const BranchNode& node);
  void WalkTemplate(const Value& dot, const TemplateNode& node);
  void PrintValue(const Node& node, const Value& v);

  // One pass of a range body; false when it ended at {{break}}.
  bool RangeIteration(const BranchNode& node, std::size_t scope, const Value& index, const Value& elem);
  void SetRangeVariables(const PipeNode& pipe, std::size_t scope, const Value& index, const Value& elem);
  void RangeOverInteger(const BranchNode& node, std::size_t scope, const Value& count, bool* ran);

  Value EvalPipeline(const Value& dot, const PipeNode* pipe);
  Value EvalCommand(const Value& dot, const CommandNode& cmd, const Value* final);
  Value EvalFieldNode(const Value& dot, const FieldNode& field, Args args, const Value* final);
  Value EvalChainNode(const Value& dot, const ChainNode& chain, Args args, const Value* final);
  Value EvalVariableNode(const VariableNode& variable, Args args, const Value* final);
  Value EvalFieldChain(Value receiver, std::span<const std::string> idents, Args args, const Value* final);
  Value EvalField(const std::string& name, Args args, const Value* final, const Value& receiver);
  Value EvalFunction(const Value& dot, const IdentifierNode& ident, const Node& call, Args args, const Value* final);
  Value EvalCall(const Value& dot, Builtin f, const Node& call, std::string_view name, Args args, const Value* final);
  void CountMadeText(const Node& call, const Value& text);
  Value EvalShortCircuit(const Value& dot, Builtin f, Args args, const Value* final);
  Value EvalArg(const Value& dot, Param param, const Node& node);
  Value EvalConstantArg(Param param, const Node& node);
  Value ValidateType(Value value, Param param) const;
  Value IdealConstant(const NumberNode& number);
  void NotAFunction(Args args, const Value* final) const;

  const Value& VariableValue(std::string_view name) const;
  void SetVariable(std::string_view name, const Value& value);

  const TreeSet& trees_;
  std::string* const out_;
  const ExecLimits& limits_;
  const std::size_t output_start_;

  std::string_view template_name_;  // the template executing now
  const Node* at_ = nullptr;        // the node under evaluation, for messages
  std::vector<Variable> variables_;
  std::size_t variables_base_ = 0;  // where the executing template's variables begin
  std::size_t template_depth_ = 0;
  std::size_t nesting_ = 0;
  std::size_t steps_ = 0;
  std::size_t made_text_ = 0;
  FieldCache fields_;
};

std::string Executor::Message(std::string_view description) const {
  std::string message = "template: ";
  if (at_ == nullptr) {
    message.append(template_name_);
  } else {
    message.append(trees_.Location(at_->pos));
    message.append(": executing ");
    message.append(format::Quote(template_name_));
    message.append(" at <");
    at_->WriteTo(&message);
    message.append(">");
  }
  message.append(": ");
  message.append(description);
  return message;
}

void Executor::Run(std::string_view name, const Value& data) {
  template_name_ = name;
  const ListNode* body = trees_.Find(name);
  if (body == nullptr) Fail(format::Sprintf("%q is an incomplete or empty template", name));
  variables_.push_back({"$", data});
  WalkList(data, *body);
}

void Executor::Step() {
  if (limits_.max_steps != 0 && ++steps_ > limits_.max_steps) {
    Fail(format::Sprintf("exceeded the step limit (%d)", limits_.max_steps));
  }
}

void Executor::Write(std::string_view text) {
  if (out_->size() - output_start_ + text.size() > limits_.max_output) FailOutputTooLarge();
  out_->append(text);
}

void Executor::FailOutputTooLarge() const {
  Fail(format::Sprintf("output too large: more than %d bytes", limits_.max_output));
}

Flow Executor::Walk(const Value& dot, const Node& node) {
  switch (node.kind) {
    case NodeKind::kText:
      Write(static_cast<const TextNode&>(node).text);
      return Flow::kNormal;
    case NodeKind::kAction: {
      const PipeNode& pipe = *static_cast<const ActionNode&>(node).pipe;
      Value value = EvalPipeline(dot, &pipe);
      if (pipe.decl.empty()) PrintValue(node, value);
      return Flow::kNormal;
    }
    case NodeKind::kList: return WalkList(dot, static_cast<const ListNode&>(node));
    case NodeKind::kIf:
    case NodeKind::kWith: return WalkIfOrWith(dot, static_cast<const BranchNode&>(node));
    case NodeKind::kRange: WalkRange(dot, static_cast<const BranchNode&>(node)); return Flow::kNormal;
    case NodeKind::kTemplate: WalkTemplate(dot, static_cast<const TemplateNode&>(node)); return Flow::kNormal;
    case NodeKind::kBreak: return Flow::kBreak;
    case NodeKind::kContinue: return Flow::kContinue;
    default:
      At(node);
      Fail(format::Sprintf("unknown node: %s", node.String()));
  }
}

Flow Executor::WalkList(const Value& dot, const ListNode& list) {
  Nesting nesting(this);
  for (const NodePtr& node : list.nodes) {
    if (Flow flow = Walk(dot, *node); flow != Flow::kNormal) return flow;
  }
  return Flow::kNormal;
}

Flow Executor::WalkIfOrWith(const Value& dot, const BranchNode& node) {
  const std::size_t scope = variables_.size();
  const Value value = EvalPipeline(dot, node.pipe.get());
  Flow flow = Flow::kNormal;
  if (IsTrue(value)) {
    flow = WalkList(node.kind == NodeKind::kWith ? value : dot, *node.list);
  } else if (node.else_list != nullptr) {
    flow = WalkList(dot, *node.else_list);
  }
  variables_.resize(scope);
  return flow;
}

void Executor::SetRangeVariables(const PipeNode& pipe, std::size_t scope, const Value& index, const Value& elem) {
  if (pipe.decl.empty()) return;
  if (pipe.is_assign) {
    // With two variables the index comes first; with one, the element.
    if (pipe.decl.size() > 1) {
      SetVariable(pipe.decl[0]->ident[0], index);
      SetVariable(pipe.decl[1]->ident[0], elem);
    } else {
      SetVariable(pipe.decl[0]->ident[0], elem);
    }
    return;
  }
  // The declarations sit on top of the stack, the element's last.
  variables_[scope - 1].value = elem;
  if (pipe.decl.size() > 1) variables_[scope - 2].value = index;
}

bool Executor::RangeIteration(const BranchNode& node, std::size_t scope, const Value& index, const Value& elem) {
  Step();
  SetRangeVariables(*node.pipe, scope, index, elem);
  const Flow flow = WalkList(elem, *node.list);
  variables_.resize(scope);
  return flow != Flow::kBreak;
}

void Executor::RangeOverInteger(const BranchNode& node, std::size_t scope, const Value& count, bool* ran) {
  if (node.pipe->decl.size() > 1) {
    Fail(format::Sprintf("can't use %v to iterate over more than one variable", count));
  }
  const bool is_signed = count.kind() == Kind::kInt;
  if (is_signed && count.as_int() <= 0) return;
  const std::uint64_t n = is_signed ? static_cast<std::uint64_t>(count.as_int()) : count.as_uint();
  for (std::uint64_t i = 0; i < n; ++i) {
    *ran = true;
    const Value elem = is_signed ? Value(static_cast<std::int64_t>(i), count.type_name()) : Value(i, count.type_name());
    if (!RangeIteration(node, scope, elem, elem)) return;
  }
}

void Executor::WalkRange(const Value& dot, const BranchNode& node) {
  At(node);
  const std::size_t outer_scope = variables_.size();
  const Value value = EvalPipeline(dot, node.pipe.get());
  const std::size_t scope = variables_.size();
  bool ran = false;
  switch (value.kind()) {
    case Kind::kList: {
      const std::size_t n = value.size();
      for (std::size_t i = 0; i < n; ++i) {
        ran = true;
        if (!RangeIteration(node, scope, Value(static_cast<std::int64_t>(i), "int"), value.at(i))) break;
      }
      break;
    }
    case Kind::kInt:
    case Kind::kUint: RangeOverInteger(node, scope, value, &ran); break;
    case Kind::kNil: break;  // nothing to iterate: the else branch, if any
    default: Fail(format::Sprintf("range can't iterate over %v", value));
  }
  if (!ran && node.else_list != nullptr) WalkList(dot, *node.else_list);
  variables_.resize(outer_scope);
}

void Executor::WalkTemplate(const Value& dot, const TemplateNode& node) {
  At(node);
  const ListNode* body = trees_.Find(node.name);
  if (body == nullptr) Fail(format::Sprintf("template %q not defined", node.name));
  if (template_depth_ == limits_.max_template_depth) {
    Fail(format::Sprintf("exceeded maximum template depth (%d)", limits_.max_template_depth));
  }
  Step();
  // Variables the pipeline declares stay in the caller's scope; the callee
  // sees none of the caller's, only its own "$".
  const Value new_dot = EvalPipeline(dot, node.pipe.get());
  const std::size_t caller_base = variables_base_;
  const std::size_t caller_top = variables_.size();
  const std::string_view caller_name = template_name_;
  variables_base_ = caller_top;
  variables_.push_back({"$", new_dot});
  template_name_ = node.name;
  ++template_depth_;
  WalkList(new_dot, *body);
  --template_depth_;
  template_name_ = caller_name;
  variables_.resize(caller_top);
  variables_base_ = caller_base;
}

void Executor::PrintValue(const Node& node, const Value& v) {
  At(node);
  switch (v.kind()) {
    case Kind::kNil: Write("<no value>"); return;
    case Kind::kString: Write(v.as_string()); return;
    default: {
      // Formatted in place; what passes the bound is taken back.
      const std::size_t before = out_->size();
      format::AppendPrint(out_, std::span<const Value>(&v, 1));
      if (out_->size() - output_start_ > limits_.max_output) {
        out_->resize(before);
        FailOutputTooLarge();
      }
    }
  }
}

Value Executor::EvalPipeline(const Value& dot, const PipeNode* pipe) {
  if (pipe == nullptr) return Value();
  At(*pipe);
  Value value;
  bool have_value = false;
  for (const auto& cmd : pipe->cmds) {
    // Each command's result is the final operand of the next.
    value = EvalCommand(dot, *cmd, have_value ? &value : nullptr);
    have_value = true;
  }
  for (const auto& variable : pipe->decl) {
    if (pipe->is_assign) {
      SetVariable(variable->ident[0], value);
    } else {
      variables_.push_back({variable->ident[0], value});
    }
  }
  return value;
}

Value Executor::EvalCommand(const Value& dot, const CommandNode& cmd, const Value* final) {
  const Args args(cmd.args);
  const Node& first = *args[0];
  switch (first.kind) {
    case NodeKind::kField: return EvalFieldNode(dot, static_cast<const FieldNode&>(first), args, final);
    case NodeKind::kChain: return EvalChainNode(dot, static_cast<const ChainNode&>(first), args, final);
    case NodeKind::kIdentifier:
      return EvalFunction(dot, static_cast<const IdentifierNode&>(first), cmd, args, final);
    case NodeKind::kPipe:
      // A parenthesised pipeline holds its operands inside.
      NotAFunction(args, final);
      return EvalPipeline(dot, static_cast<const PipeNode*>(&first));
    case NodeKind::kVariable: return EvalVariableNode(static_cast<const VariableNode&>(first), args, final);
    default: break;
  }
  At(first);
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
  const Value receiver = EvalArg(dot, Param::kAny, *chain.node);
  return EvalFieldChain(receiver, chain.field, args, final);
}

Value Executor::EvalVariableNode(const VariableNode& variable, Args args, const Value* final) {
  At(variable);
  const Value& value = VariableValue(variable.ident[0]);
  if (variable.ident.size() == 1) {
    NotAFunction(args, final);
    return value;
  }
  return EvalFieldChain(value, std::span(variable.ident).subspan(1), args, final);
}

Value Executor::EvalFieldChain(Value receiver, std::span<const std::string> idents, Args args, const Value* final) {
  for (std::size_t i = 0; i + 1 < idents.size(); ++i) receiver = EvalField(idents[i], {}, nullptr, receiver);
  // Only the last name of the chain gets the command's operands.
  return EvalField(idents.back(), args, final, receiver);
}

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

Value Executor::EvalFunction(const Value& dot, const IdentifierNode& ident, const Node& call, Args args,
                             const Value* final) {
  At(ident);
  const std::optional<Builtin> f = FindBuiltin(ident.ident);
  if (!f) Fail(format::Sprintf("%q is not a defined function", ident.ident));
  return EvalCall(dot, *f, call, ident.ident, args, final);
}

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
  if (f == Builtin::kAnd || f == Builtin::kOr) return EvalShortCircuit(dot, f, args, final);
  auto param_at = [&](std::size_t i) { return i == 0 && signature.text_first ? Param::kText : Param::kAny; };
  ArgList argv;
  for (std::size_t i = 0; i < args.size(); ++i) argv.push_back(EvalArg(dot, param_at(i), *args[i]));
  if (final != nullptr) argv.push_back(ValidateType(*final, param_at(count - 1)));
  Value result;
  if (errors::Error err = CallBuiltin(f, argv.view(), &result)) {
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
  made_text_ += text.as_string().size();
  if (made_text_ > limits_.max_text) {
    At(call);
    Fail(format::Sprintf("text made by functions exceeds %d bytes", limits_.max_text));
  }
}

// and stops at its first false operand, or at its first true one, leaving
// the rest unevaluated.
Value Executor::EvalShortCircuit(const Value& dot, Builtin f, Args args, const Value* final) {
  const bool deciding = f == Builtin::kOr;
  Value value;
  for (const NodePtr& arg : args) {
    value = EvalArg(dot, Param::kAny, *arg);
    if (IsTrue(value) == deciding) return value;
  }
  if (final != nullptr) value = *final;
  return value;
}

Value Executor::EvalArg(const Value& dot, Param param, const Node& node) {
  At(node);
  switch (node.kind) {
    case NodeKind::kDot: return ValidateType(dot, param);
    case NodeKind::kNil:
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
  if (number.is_float && !IsHexInt(text) && !text.starts_with('\'') && ContainsAny(text, ".eEpP")) {
    return Value(number.float64);
  }
  if (number.is_int) return Value(number.int64, "int");
  if (number.is_uint) Fail(format::Sprintf("%s overflows int", text));
  return Value();
}

const Value& Executor::VariableValue(std::string_view name) const {
  for (std::size_t i = variables_.size(); i > variables_base_; --i) {
    if (variables_[i - 1].name == name) return variables_[i - 1].value;
  }
  Fail(format::Sprintf("undefined variable: %s", name));
}

void Executor::SetVariable(std::string_view name, const Value& value) {
  for (std::size_t i = variables_.size(); i > variables_base_; --i) {
    if (variables_[i - 1].name == name) {
      variables_[i - 1].value = value;
      return;
    }
  }
  Fail(format::Sprintf("undefined variable: %s", name));
}

}  // namespace

errors::Error ExecuteTree(const TreeSet& trees, std::string_view name, const Value& data, std::string* out,
                          const ExecLimits& limits) {
  Executor executor(trees, out, limits);
  try {
    executor.Run(name, data);
  } catch (const Failure& failure) {
    return errors::Error::New(failure.message);
  } catch (const std::bad_alloc&) {
    return errors::Error::New(executor.Message("output too large for memory"));
  } catch (const std::length_error&) {
    return errors::Error::New(executor.Message("output too large for memory"));
  }
  return {};
}

}  // namespace gotemplate
