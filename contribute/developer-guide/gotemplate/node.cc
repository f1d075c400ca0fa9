/*
 * Each WriteTo appends to the same output string and recurses into the node's children, so a whole
 * tree is printed in one walk without building a string per node. The tree stores no parentheses;
 * WriteOperand puts them back where a pipeline serves as an argument or as the base of a chain.
 * Children are dereferenced without a check, except the else list of a branch and the pipeline of
 * a template call, which may be null.
 */
#include "gotemplate/node.h"

#include "format/format.h"

namespace gotemplate {
namespace {

// The prefix goes before each part, the separator only between parts: {"A", "B"} with prefix "."
// prints ".A.B", and {"$x", "A"} with separator "." prints "$x.A".
void WriteJoined(const std::vector<std::string>& parts, std::string_view prefix, std::string_view separator,
                 std::string* out) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out->append(separator);
    out->append(prefix);
    out->append(parts[i]);
  }
}

// A pipeline used as an operand is printed in the parentheses it needs.
void WriteOperand(const Node& node, std::string* out) {
  if (node.kind != NodeKind::kPipe) {
    node.WriteTo(out);
    return;
  }
  out->push_back('(');
  node.WriteTo(out);
  out->push_back(')');
}

}  // namespace

void ListNode::WriteTo(std::string* out) const {
  for (const NodePtr& node : nodes) node->WriteTo(out);
}

void TextNode::WriteTo(std::string* out) const { out->append(text); }

void VariableNode::WriteTo(std::string* out) const { WriteJoined(ident, "", ".", out); }

void CommandNode::WriteTo(std::string* out) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out->push_back(' ');
    WriteOperand(*args[i], out);
  }
}

void PipeNode::WriteTo(std::string* out) const {
  if (!decl.empty()) {
    for (std::size_t i = 0; i < decl.size(); ++i) {
      if (i > 0) out->append(", ");
      decl[i]->WriteTo(out);
    }
    out->append(" := ");
  }
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    if (i > 0) out->append(" | ");
    cmds[i]->WriteTo(out);
  }
}

void ActionNode::WriteTo(std::string* out) const {
  out->append("{{");
  pipe->WriteTo(out);
  out->append("}}");
}

void FieldNode::WriteTo(std::string* out) const { WriteJoined(ident, ".", "", out); }

void ChainNode::WriteTo(std::string* out) const {
  WriteOperand(*node, out);
  WriteJoined(field, ".", "", out);
}

void IdentifierNode::WriteTo(std::string* out) const { out->append(name()); }

void DotNode::WriteTo(std::string* out) const { out->push_back('.'); }

void NilNode::WriteTo(std::string* out) const { out->append("nil"); }

void BoolNode::WriteTo(std::string* out) const { out->append(value ? "true" : "false"); }

void NumberNode::WriteTo(std::string* out) const { out->append(text); }

void StringNode::WriteTo(std::string* out) const { out->append(quoted); }

// An "else if" chain comes back in its nested form, {{else}}{{if b}}y{{end}}{{end}}, because the
// tree holds the inner branch as a node of the else list.
void BranchNode::WriteTo(std::string* out) const {
  out->append("{{");
  out->append(kind == NodeKind::kIf ? "if" : kind == NodeKind::kRange ? "range" : "with");
  out->push_back(' ');
  pipe->WriteTo(out);
  out->append("}}");
  list->WriteTo(out);
  if (else_list) {
    out->append("{{else}}");
    else_list->WriteTo(out);
  }
  out->append("{{end}}");
}

void BreakNode::WriteTo(std::string* out) const { out->append("{{break}}"); }

void ContinueNode::WriteTo(std::string* out) const { out->append("{{continue}}"); }

void TemplateNode::WriteTo(std::string* out) const {
  out->append("{{template ");
  // The name is stored as a value without quotes, so it is quoted anew, whereas StringNode keeps
  // its literal as written.
  out->append(format::Quote(name));
  if (pipe) {
    out->push_back(' ');
    pipe->WriteTo(out);
  }
  out->append("}}");
}

}  // namespace gotemplate
