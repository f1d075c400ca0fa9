// Command::Run: one pass of the tree over a command line.

#include "cli/command.h"
#include "cli/help.h"
#include "cli/help_command.h"
#include "cli/resolve.h"
#include "format/format.h"

namespace cli {

Outcome Command::Run(std::span<const std::string> words, const Streams& streams) {
  AttachHelpCommand();
  Resolution resolution;
  if (auto error = Resolve(*this, words, &resolution)) {
    // An unknown command has no usage text of its own to show.
    streams.err.Write(
        format::Sprintf("Error: %s\nRun '%v --help' for usage.\n", error.message(), CommandPath()));
    return Outcome::kUsageError;
  }
  return resolution.command->Execute(resolution.words, streams);
}

void Command::AttachHelpCommand() {
  if (children_.empty() || help_command_ != nullptr) return;
  help_command_ = &Attach(MakeHelpCommand(name()));
}

Outcome Command::Execute(std::span<const std::string> words, const Streams& streams) {
  AttachHelpSwitch();
  std::vector<std::string> args;
  if (auto error = flags_.Parse(words, &args)) return ReportUsageError(error, streams);
  if (help_requested_ || !runnable()) {
    streams.out.Write(HelpText(*this));
    return Outcome::kHelp;
  }
  if (auto error = attributes_.positional.Check(args)) return ReportUsageError(error, streams);
  if (auto error = CheckRequiredFlags()) return ReportUsageError(error, streams);
  // The automatic help command is the one handler whose words can be wrong.
  if (IsAutomaticHelp()) return ShowHelpOfTopic(*this, args, streams);
  attributes_.handler(*this, args, streams);
  return Outcome::kHandled;
}

Outcome Command::ReportUsageError(const errors::Error& error, const Streams& streams) const {
  streams.err.Write("Error: " + error.message() + "\n" + UsageText(*this) + "\n");
  return Outcome::kUsageError;
}

}  // namespace cli
