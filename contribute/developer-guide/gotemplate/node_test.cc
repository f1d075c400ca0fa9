/*
 * Checks that a pipeline used as a command's argument prints in parentheses, on a tree built by
 * hand without the parser.
 */
#include "gotemplate/node.h"

#include <gtest/gtest.h>

namespace gotemplate {
namespace {

TEST(NodeTest, PipelineArgumentsPrintInParentheses) {
  // The positions are all 0, since printing does not read them.
  auto inner = std::make_unique<PipeNode>(0);
  auto inner_cmd = std::make_unique<CommandNode>(0);
  inner_cmd->args.push_back(std::make_unique<IdentifierNode>(0, Builtin::kLen));
  inner_cmd->args.push_back(std::make_unique<DotNode>(0));
  inner->cmds.push_back(std::move(inner_cmd));
  auto cmd = std::make_unique<CommandNode>(0);
  cmd->args.push_back(std::make_unique<IdentifierNode>(0, Builtin::kNot));
  cmd->args.push_back(std::move(inner));
  EXPECT_EQ(cmd->String(), "not (len .)");
}

}  // namespace
}  // namespace gotemplate
