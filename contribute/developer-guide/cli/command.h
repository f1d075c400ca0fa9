#ifndef QUELM_CLI_COMMAND_H_
#define QUELM_CLI_COMMAND_H_

// A tree of commands, each with its own flags, run once over a command line:
//
//   auto root = std::make_unique<cli::Command>(cli::Command::Attributes{.use = "tool"});
//   cli::Command& run = root->Attach(std::make_unique<cli::Command>(...));
//   run.flags().Add(cli::TextFlag{.name = "file", .letter = 'f', .help = "..."}, &path);
//   root->Run(words, streams);
//
// The run resolves the command from the words (flags may stand anywhere),
// parses that command's flags, then shows help, reports a command-line error
// on the error stream, or calls the handler. The automatic `help` command and
// each command's `--help`/`-h` switch are attached as the tree runs.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/flag_set.h"
#include "cli/sink.h"
#include "errors/error.h"

namespace cli {

class Command;

// What one run of a tree came to; a program turns it into its exit status.
enum class Outcome {
  kHelp,        // help was shown: asked for, or of a command without a handler
  kUsageError,  // a command-line error was written to the error stream
  kHandled,     // the command's handler ran
};

// Called with the command run, its positional words and the run's streams.
using Handler =
    std::function<void(Command& command, std::span<const std::string> args, const Streams& streams)>;

// What a command accepts as positional words once its flags are parsed.
class PositionalRule {
 public:
  // Only the names of children. On the root a first command word that names
  // no child is an unknown command; below the root the words go unchecked.
  static PositionalRule ChildNames() { return PositionalRule(kUnlimited, true); }
  static PositionalRule Any() { return PositionalRule(kUnlimited, false); }
  // "accepts at most N arg(s), received M" beyond `count` words.
  static PositionalRule AtMost(int count) { return PositionalRule(count, false); }

  bool child_names_only() const { return child_names_only_; }
  errors::Error Check(std::span<const std::string> args) const;

 private:
  static constexpr int kUnlimited = -1;
  PositionalRule(int at_most, bool child_names_only)
      : at_most_(at_most), child_names_only_(child_names_only) {}
  int at_most_;
  bool child_names_only_;
};

class Command {
 public:
  struct Attributes {
    // The name up to the first blank, then what the usage line shows after
    // it: "chart [flags]".
    std::string use{};
    std::string short_description{};  // beside the name in the parent's list
    std::string long_description{};   // at the top of the command's help
    std::string example{};            // under "Examples:", unchanged
    PositionalRule positional = PositionalRule::ChildNames();
    Handler handler{};               // none: the command shows its help
    bool no_flags_in_usage = false;  // never append " [flags]" to the usage line
    bool hidden = false;             // left out of command lists and suggestions
  };

  explicit Command(Attributes attributes) : attributes_(std::move(attributes)) {}
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  const Attributes& attributes() const { return attributes_; }
  std::string_view name() const;
  // The names from the root down, joined by blanks: "tool generate chart".
  std::string CommandPath() const;
  // The parent's path and the use text, with " [flags]" appended unless the
  // command bears the no-flags mark, has no flag, or its use text shows it.
  std::string UsageLine() const;

  Command* parent() const { return parent_; }
  Command& root();
  const std::vector<std::unique_ptr<Command>>& children() const { return children_; }
  // Attaches `child` last and returns it.
  Command& Attach(std::unique_ptr<Command> child);
  // The child whose name equals `name` exactly, or null.
  Command* FindChild(std::string_view name) const;
  // The length of the longest child name, the automatic help command's too.
  std::size_t LongestChildName() const;

  FlagSet& flags() { return flags_; }
  const FlagSet& flags() const { return flags_; }

  // With a handler, or the automatic help command, which Execute runs itself
  // since its words, unlike a handler's, can be a command-line error.
  bool runnable() const { return static_cast<bool>(attributes_.handler) || IsAutomaticHelp(); }
  // The automatic help command of its parent.
  bool IsAutomaticHelp() const { return parent_ != nullptr && parent_->help_command_ == this; }
  // Listed in its parent's help and open to suggestions: not hidden, not the
  // automatic help command, and with a handler or available children.
  bool IsAvailable() const;
  bool HasAvailableChildren() const;

  // Adds the `--help`/`-h` switch ("help for <name>") unless the command has
  // a flag named "help"; without the letter when `h` is taken.
  void AttachHelpSwitch();
  bool help_requested() const { return help_requested_; }

  // Runs the tree below this root once over `words`, the command line after
  // the program's name. Help and handler output go to streams.out. A
  // command-line error (an unknown help topic too) is written to streams.err
  // and the handler is then not called.
  Outcome Run(std::span<const std::string> words, const Streams& streams);

 private:
  void AttachHelpCommand();
  // Steps after resolution: flags, help, positional words, required flags,
  // then the handler.
  Outcome Execute(std::span<const std::string> words, const Streams& streams);
  // Writes "Error: MESSAGE", this command's usage text and an empty line.
  Outcome ReportUsageError(const errors::Error& error, const Streams& streams) const;
  errors::Error CheckRequiredFlags() const;

  Attributes attributes_;
  Command* parent_ = nullptr;
  std::vector<std::unique_ptr<Command>> children_;
  Command* help_command_ = nullptr;
  FlagSet flags_;
  bool help_requested_ = false;
};

}  // namespace cli

#endif  // QUELM_CLI_COMMAND_H_
