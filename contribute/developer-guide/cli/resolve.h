#ifndef QUELM_CLI_RESOLVE_H_
#define QUELM_CLI_RESOLVE_H_

// Finding the command a command line names, before any flag is parsed.

#include <span>
#include <string>
#include <vector>

#include "cli/command.h"
#include "errors/error.h"

namespace cli {

struct Resolution {
  Command* command = nullptr;      // the command reached
  std::vector<std::string> words;  // the line without the command words
};

// Descends from `root`: at each level the first word that is neither a flag
// word nor the separate value of one must name a child exactly; the first
// word of the same text (which may be an earlier flag's value) is taken out
// and the search goes on one level down. It stops when no such word is
// left, at "--", or at a word naming no child. A word of two dashes and a
// name, or of a dash and a letter, without "=" carries the next word as its
// value unless it names a switch of the command searched.
//
// Stopping on the root at a word that names none of its children is the
// unknown-command error (with suggestions) when the root has children and
// takes only their names; *resolution is filled either way.
errors::Error Resolve(Command& root, std::span<const std::string> words, Resolution* resolution);

}  // namespace cli

#endif  // QUELM_CLI_RESOLVE_H_
