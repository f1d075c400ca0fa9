/*
 * Builds the automatic help command and does its work: the arguments are resolved from the root,
 * and either the found command's help or an error with the root's usage is written.
 */
#include "cli/help_command.h"

#include "cli/help.h"
#include "cli/resolve.h"
#include "format/format.h"

namespace cli {

Outcome ShowHelpOfTopic(Command& help, std::span<const std::string> args, const Streams& streams) {
  Command& root = help.root();
  Resolution topic;
  // Resolve yields true on failure, so topic.command is read only below this branch.
  if (Resolve(root, args, &topic)) {
    streams.err.Write(format::Sprintf("Unknown help topic %s\n", QuoteTopic(args)));
    streams.err.Write(UsageText(root));
    return Outcome::kUsageError;
  }
  // Comes before HelpText, which reads the flags as they stand.
  topic.command->AttachHelpSwitch();
  streams.out.Write(HelpText(*topic.command));
  return Outcome::kHelp;
}

std::unique_ptr<Command> MakeHelpCommand(std::string_view root_name) {
  return std::make_unique<Command>(Command::Attributes{
      .use = "help [command]",
      .short_description = "Help about any command",
      .long_description = "Help provides help for any command in the application.\nSimply type " +
                          std::string(root_name) + " help [path to command] for full details.",
      .positional = PositionalRule::Any(),
  });
}

std::string QuoteTopic(std::span<const std::string> words) {
  std::string list = "[";
  for (const std::string& word : words) {
    // Longer than "[" means a word is already there; no words give "[]".
    if (list.size() > 1) list += ' ';
    list += format::CanBackquote(word) ? "`" + word + "`" : format::Quote(word);
  }
  list += ']';
  return list;
}

}  // namespace cli
