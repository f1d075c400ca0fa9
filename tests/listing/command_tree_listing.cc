// Prints the tool's command tree as a run sees it, the automatic help
// command and every --help switch included, for the tests that hold the
// shell completion scripts to it. One line a command, its path, then its
// commands and flags (value flags marked with "="):
//
//   quelm-sdk generate chart	commands:	flags: --file= -f= --help -h --type= -t=

#include <cstdio>
#include <string>

#include "cli/command.h"
#include "listing/tree_as_run.h"

namespace {

void List(cli::Command& command) {
  command.AttachHelpSwitch();
  std::string commands;
  for (const auto& child : command.children()) {
    if (child->IsAvailable() || child->IsAutomaticHelp()) commands += " " + std::string(child->name());
  }
  std::string flags;
  for (const cli::Flag* flag : command.flags().SortedByName()) {
    const char* value = flag->is_switch() ? "" : "=";
    flags += " --" + flag->name() + value;
    if (flag->letter() != 0) flags += std::string(" -") + flag->letter() + value;
  }
  std::printf("%s\tcommands:%s\tflags:%s\n", command.CommandPath().c_str(), commands.c_str(), flags.c_str());
  for (const auto& child : command.children()) {
    if (child->IsAvailable() || child->IsAutomaticHelp()) List(*child);
  }
}

}  // namespace

int main() {
  const auto tree = listing::BuildTreeAsRun();
  List(*tree->root);
  return 0;
}
