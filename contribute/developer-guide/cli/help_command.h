#ifndef QUELM_CLI_HELP_COMMAND_H_
#define QUELM_CLI_HELP_COMMAND_H_

// The automatic `help [command]` command that a run attaches to the root.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "cli/command.h"

namespace cli {

// The help command of the root named `root_name`. It has no handler: a run
// of it is ShowHelpOfTopic.
std::unique_ptr<Command> MakeHelpCommand(std::string_view root_name);

// The help command's work, with its outcome: resolves `args` from the root
// and shows that command's help on the output stream, or writes "Unknown help
// topic [`w` ...]" and the root's usage text to the error stream (a usage
// error) when they name no command.
Outcome ShowHelpOfTopic(Command& help, std::span<const std::string> args, const Streams& streams);

// The words as a list: "[`a` `b`]", a word holding a backquote or a control
// character in double quotes with backslash escapes instead.
std::string QuoteTopic(std::span<const std::string> words);

}  // namespace cli

#endif  // QUELM_CLI_HELP_COMMAND_H_
