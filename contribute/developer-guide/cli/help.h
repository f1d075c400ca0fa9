#ifndef QUELM_CLI_HELP_H_
#define QUELM_CLI_HELP_H_

// The help and usage texts of a command, in a fixed layout:
//
//   <long description, else short description>
//
//   Usage:
//     <usage line>                       (with a handler)
//     <command path> [command]           (with available children)
//
//   Examples:
//   <example>
//
//   Available Commands:
//     <name, padded to the longest child name, at least 11> <short description>
//
//   Flags:
//   <flag table>
//
//   Use "<command path> [command] --help" for more information about a command.
//
// Each section shows only when it has something to show.

#include <string>

#include "cli/command.h"
#include "cli/flag_set.h"

namespace cli {

// The description (trailing whitespace removed) and an empty line, when the
// command has one; then the usage text, when it has a handler or children.
std::string HelpText(const Command& command);

// From "Usage:" to the closing newline.
std::string UsageText(const Command& command);

// One line per flag in order of long name: "  -f, --file string", then the
// help text three columns after the longest such part, then
// ` (default "x")` when the default is not empty (or not off, for a switch).
std::string FlagTable(const FlagSet& flags);

}  // namespace cli

#endif  // QUELM_CLI_HELP_H_
