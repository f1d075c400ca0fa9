// Walking the tree: text and actions, if/with/range, template calls.

#include <cstdint>
#include <span>
#include <string>

#include "format/format.h"
#include "gotemplate/executor.h"

namespace gotemplate::internal {

// Renders one node and reports how it ended. Break and continue write nothing; they become a Flow
// that passes up through enclosing lists and branches to the nearest range.
Flow Executor::Walk(const Value& dot, const Node& node) {
  switch (node.kind) {
    case NodeKind::kText:
      Write(static_cast<const TextNode&>(node).text);
      return Flow::kNormal;
    case NodeKind::kAction: {
      const PipeNode& pipe = *static_cast<const ActionNode&>(node).pipe;
      Value value = EvalPipeline(dot, &pipe);
      // A pipeline that declares or assigns variables, such as {{$x := 1}}, is evaluated but
      // prints nothing.
      if (pipe.decl.empty()) PrintValue(node, value);
      return Flow::kNormal;
    }
    case NodeKind::kList: return WalkList(dot, static_cast<const ListNode&>(node));
    case NodeKind::kIf:
    case NodeKind::kWith: return WalkIfOrWith(dot, static_cast<const BranchNode&>(node));
    case NodeKind::kRange: return WalkRange(dot, static_cast<const BranchNode&>(node));
    case NodeKind::kTemplate: WalkTemplate(dot, static_cast<const TemplateNode&>(node)); return Flow::kNormal;
    case NodeKind::kBreak: return Flow::kBreak;
    case NodeKind::kContinue: return Flow::kContinue;
    default:
      At(node);
      Fail(format::Sprintf("unknown node: %s", node.String()));
  }
}

Flow Executor::WalkList(const Value& dot, const ListNode& list) {
  // Counts this list as one nesting level until return, so deeply nested blocks fail at
  // max_nesting.
  Nesting nesting(this);
  for (const NodePtr& node : list.nodes) {
    if (Flow flow = Walk(dot, *node); flow != Flow::kNormal) return flow;
  }
  return Flow::kNormal;
}

// Variables declared in the pipeline are visible in both branches and dropped at the end. Only a
// taken "with" body gets a new dot; the else branch keeps the old one.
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

// Declared variables are found by position: with two of them and a scope of 6, the index is
// variables_[4] and the element variables_[5]. So scope must be the stack size taken just after
// the pipeline ran.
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

// Each pass trims the stack back to scope, which drops what the body declared but keeps the
// range's own variables for the next pass. A continue just ends the pass, so only a break yields
// false.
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
  // A count of zero or less leaves *ran false, so the caller takes the else branch; 3 yields 0, 1,
  // 2. Past this point a signed count is positive and the cast keeps its value.
  if (is_signed && count.as_int() <= 0) return;
  const std::uint64_t n = is_signed ? static_cast<std::uint64_t>(count.as_int()) : count.as_uint();
  for (std::uint64_t i = 0; i < n; ++i) {
    *ran = true;
    const Value elem = is_signed ? Value(static_cast<std::int64_t>(i), count.type_name()) : Value(i, count.type_name());
    if (!RangeIteration(node, scope, elem, elem)) return;
  }
}

Flow Executor::WalkRange(const Value& dot, const BranchNode& node) {
  At(node);
  const std::size_t outer_scope = variables_.size();
  const Value value = EvalPipeline(dot, node.pipe.get());
  // Taken after the pipeline, so the range's own variables lie between outer_scope and scope: they
  // outlive every pass and go at the final resize.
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
  Flow flow = Flow::kNormal;
  if (!ran && node.else_list != nullptr) flow = WalkList(dot, *node.else_list);
  variables_.resize(outer_scope);
  // Only the else branch can set flow, since RangeIteration has already reduced the body's to a
  // bool.
  return flow == Flow::kContinue ? flow : Flow::kNormal;
}

void Executor::WalkTemplate(const Value& dot, const TemplateNode& node) {
  At(node);
  const ListNode* body = trees_.Find(node.name);
  if (body == nullptr) Fail(format::Sprintf("template %q not defined", node.name));
  // Checked before the argument is evaluated; with a limit of 3, a fourth nested call fails.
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
  // The returned Flow is dropped, so a break in the callee cannot end a range in the caller.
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
      // Text already in the string before this execution does not count, and output of exactly
      // max_output passes.
      if (out_->size() - output_start_ > limits_.max_output) {
        out_->resize(before);
        FailOutputTooLarge();
      }
    }
  }
}

}  // namespace gotemplate::internal
