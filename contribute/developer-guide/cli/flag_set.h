#ifndef QUELM_CLI_FLAG_SET_H_
#define QUELM_CLI_FLAG_SET_H_

// The flags of one command: value flags, which take a text, and switches,
// which are on or off. Each has a long name and may have a one-letter form.
// Every flag stores into a variable its definer owns; defining a flag stores
// its default there.

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"

namespace cli {

// A value flag: `--name=value`, `--name value`, `-l=value`, `-lvalue`, `-l value`.
struct TextFlag {
  std::string name{};
  char letter = 0;  // 0: no one-letter form
  std::string default_value{};
  std::string help{};
};

// A switch: `--name` or `-l` turns it on; `--name=false` and `-l=0` set it
// to the truth value written.
struct Switch {
  std::string name{};
  char letter = 0;
  bool default_on = false;
  std::string help{};
};

class Flag {
 public:
  Flag(const TextFlag& definition, std::string* target);
  Flag(const Switch& definition, bool* target);

  const std::string& name() const { return name_; }
  char letter() const { return letter_; }
  const std::string& help() const { return help_; }
  bool is_switch() const { return switch_target_ != nullptr; }
  // The default as help shows it: the text of a value flag, "true" or
  // "false" for a switch.
  const std::string& default_text() const { return default_text_; }

  // Whether the flag was given on the line, even with an empty value.
  bool given() const { return given_; }
  bool required() const { return required_; }
  void MarkRequired() { required_ = true; }

  // Stores `value`. A switch takes only a truth value (1 t T true TRUE True,
  // 0 f F false FALSE False) and otherwise fails with
  // "invalid argument "x" for "-h, --help" flag: ...".
  errors::Error Set(std::string_view value);

 private:
  std::string name_;
  char letter_;
  std::string help_;
  std::string default_text_;
  std::string* text_target_ = nullptr;
  bool* switch_target_ = nullptr;
  bool given_ = false;
  bool required_ = false;
};

class FlagSet {
 public:
  // The long name and the letter must be new to this set. A second flag of
  // either is a mistake in the program's own command tree, not in any input,
  // so it ends the process at once (std::abort) with a line on standard
  // error naming both flags, on the first run of any build. The returned
  // reference stays valid for the set's lifetime.
  Flag& Add(const TextFlag& definition, std::string* target);
  Flag& Add(const Switch& definition, bool* target);

  Flag* Find(std::string_view name);
  const Flag* Find(std::string_view name) const;
  Flag* FindLetter(char letter);
  const Flag* FindLetter(char letter) const;

  bool empty() const { return flags_.empty(); }
  // The flags in order of long name, compared byte by byte.
  std::vector<const Flag*> SortedByName() const;

  // Parses `words` from left to right, storing every flag given and
  // appending the other words to *positional. "--" ends the flags. Stops at
  // the first error, whose message is the one the command line shows.
  errors::Error Parse(std::span<const std::string> words, std::vector<std::string>* positional);

 private:
  void RefuseTaken(std::string_view name, char letter) const;

  std::deque<Flag> flags_;  // a deque keeps references to flags stable
};

}  // namespace cli

#endif  // QUELM_CLI_FLAG_SET_H_
