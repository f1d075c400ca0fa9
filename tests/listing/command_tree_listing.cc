// Prints the tool's command tree as a run sees it, the automatic help
// command and every --help switch included, for the tests that hold the
// shell completion scripts to it. One line a command, its path, then its
// commands and flags (value flags marked with "="):
//
//   quelm-sdk generate chart	commands:	flags: --file= -f= --help -h --type= -t=

#include <cstdio>
#include <string>

#include "bin/main/command_tree.h"
#include "cli/command.h"
#include "cli/sink.h"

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
  std::string filePath;
  std::string chartType;
  auto root = commands::BuildCommandTree([](auto, auto, auto) { return errors::Error(); },
                                         [](const errors::Error&) {}, filePath, chartType);
  // A run attaches the help command; help with no words touches nothing else.
  cli::StringSink out;
  cli::StringSink err;
  const std::string words[] = {"help"};
  static_cast<void>(root->Run(words, cli::Streams{out, err}));
  List(*root);
  return 0;
}
