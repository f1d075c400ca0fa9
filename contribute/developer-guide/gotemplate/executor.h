#ifndef QUELM_GOTEMPLATE_EXECUTOR_H_
#define QUELM_GOTEMPLATE_EXECUTOR_H_

// The state of one execution and the walk over the parse tree, shared by the
// files that implement it (exec.cc, exec_walk.cc, exec_eval.cc); not part of
// the library's interface. The rules follow the language's own engine: which
// node is "under evaluation" when a message is made, how variables are scoped,
// how operands are checked against a function's parameters.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/value.h"
#include "gotemplate/builtins.h"
#include "gotemplate/field_cache.h"
#include "gotemplate/limits.h"
#include "gotemplate/node.h"
#include "gotemplate/parse.h"

namespace gotemplate::internal {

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
  // The body's break and continue end here. In the else branch a break ends
  // this range too, while a continue belongs to an enclosing range and is
  // returned (the reference recovers a break over the whole range, and a
  // continue only around each iteration).
  Flow WalkRange(const Value& dot, const BranchNode& node);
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

}  // namespace gotemplate::internal

#endif  // QUELM_GOTEMPLATE_EXECUTOR_H_
