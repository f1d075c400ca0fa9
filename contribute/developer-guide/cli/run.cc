// Command::Run: one pass of the tree over a command line.

#include "cli/command.h"
#include "cli/help.h"
#include "cli/help_command.h"
#include "cli/resolve.h"
#include "format/format.h"

namespace cli {

errors::Error Command::Run(std::span<const std::string> words, const Streams& streams) {
  AttachHelpCommand();
  Resolution resolution;
  if (auto error = Resolve(*this, words, &resolution)) {
    // An unknown command has no usage text of its own to show.
    streams.err.Write(
        format::Sprintf("Error: %s\nRun '%v --help' for usage.\n", error.message(), CommandPath()));
    return error;
  }
  Command& command = *resolution.command;
  if (auto error = command.Execute(resolution.words, streams)) {
    streams.err.Write("Error: " + error.message() + "\n" + UsageText(command) + "\n");
    return error;
  }
  return {};
}

void Command::AttachHelpCommand() {
  if (children_.empty() || help_command_ != nullptr) return;
  help_command_ = &Attach(MakeHelpCommand(name()));
}

errors::Error Command::Execute(std::span<const std::string> words, const Streams& streams) {
  AttachHelpSwitch();
  std::vector<std::string> args;
  if (auto error = flags_.Parse(words, &args)) return error;
  if (help_requested_ || !runnable()) {
    streams.out.Write(HelpText(*this));
    return {};
  }
  if (auto error = attributes_.positional.Check(args)) return error;
  if (auto error = CheckRequiredFlags()) return error;
  attributes_.handler(*this, args, streams);
  return {};
}

}  // namespace cli
