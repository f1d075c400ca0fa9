/*
 * Turns the words of a command line into values in variables that the definer of each flag owns.
 * Flags are first added to a FlagSet; Parse then walks the words once with a short-lived Parser,
 * which looks up each flag in the set and hands its text to Flag::Set. Words that are no flags go
 * to the positional list. The first error ends the walk, and whatever was stored before it stays
 * stored.
 */
#include "cli/flag_set.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "format/format.h"

namespace cli {
namespace {

// Matches the spellings exactly, without folding case: "tRUE" and "" give nullopt, which keeps
// "not a truth value" apart from "off".
std::optional<bool> ParseTruthValue(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kOn = {"1", "t", "T", "true", "TRUE", "True"};
  static constexpr std::array<std::string_view, 6> kOff = {"0", "f", "F", "false", "FALSE", "False"};
  if (std::find(kOn.begin(), kOn.end(), text) != kOn.end()) return true;
  if (std::find(kOff.begin(), kOff.end(), text) != kOff.end()) return false;
  return std::nullopt;
}

// The flag as messages name it: "-h, --help", or "--name" without a letter.
std::string DisplayName(const Flag& flag) {
  if (flag.letter() == 0) return "--" + flag.name();
  return std::string("-") + flag.letter() + ", --" + flag.name();
}

// A letter as a quoted character: a byte above 0x7f is shown as the
// character of that code point, as for any other lone byte.
std::string QuoteLetter(char letter) {
  // Going through unsigned char keeps a high byte positive where char is signed: 0xc3 becomes 195,
  // not -61.
  return format::QuoteRune(static_cast<std::int32_t>(static_cast<unsigned char>(letter)));
}

// One pass over the words of a command line.
class Parser {
 public:
  Parser(FlagSet& flags, std::span<const std::string> words, std::vector<std::string>* positional)
      : flags_(flags), words_(words), positional_(positional) {}

  errors::Error Run() {
    while (next_ < words_.size()) {
      // next_ moves on before the word is handled, so a flag that needs a value finds it at next_.
      const std::string& word = words_[next_++];
      // The length test comes first because it guards word[0] here and word[1] below; it also
      // makes "" and "-" positional.
      if (word.size() < 2 || word[0] != '-') {
        positional_->push_back(word);
      } else if (word == "--") {
        // next_ is already past the "--", so that word is dropped, while a second "--" further on
        // is copied like the rest.
        positional_->insert(positional_->end(), words_.begin() + static_cast<std::ptrdiff_t>(next_),
                            words_.end());
        break;
      } else if (auto error = word[1] == '-' ? ParseLong(word) : ParseShortGroup(word)) {
        return error;
      }
    }
    return {};
  }

 private:
  bool HasNextWord() const { return next_ < words_.size(); }
  const std::string& TakeNextWord() { return words_[next_++]; }

  errors::Error ParseLong(std::string_view word) {
    const std::string_view body = word.substr(2);
    if (body.empty() || body[0] == '-' || body[0] == '=') {
      return errors::Error::New(format::Sprintf("bad flag syntax: %s", word));
    }
    // Splits at the first "=", so "--file=a=b" stores "a=b". Without one, the npos makes the name
    // the whole body.
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    Flag* flag = flags_.Find(name);
    if (flag == nullptr) return errors::Error::New(format::Sprintf("unknown flag: --%s", name));
    if (equals != std::string_view::npos) return flag->Set(body.substr(equals + 1));
    // A switch leaves the next word alone: in "--help false" the "false" becomes positional.
    if (flag->is_switch()) return flag->Set("true");
    // The next word is taken whatever it looks like, so "--file --type" stores "--type".
    if (HasNextWord()) return flag->Set(TakeNextWord());
    return errors::Error::New(format::Sprintf("flag needs an argument: %s", word));
  }

  // Each successful ParseLetter call shortens the group by at least one letter, so the loop ends.
  // "-hfa.yaml" turns h on, then f takes "a.yaml" and empties the group.
  errors::Error ParseShortGroup(std::string_view word) {
    std::string_view letters = word.substr(1);
    while (!letters.empty()) {
      if (auto error = ParseLetter(&letters)) return error;
    }
    return {};
  }

  // Parses the first letter of *letters and leaves in *letters what the
  // group still holds after it: nothing once a value flag has taken the rest.
  errors::Error ParseLetter(std::string_view* letters) {
    // Messages quote the group from the failing letter on: "-hvxy" reports 'x' in "-xy".
    const std::string_view group = *letters;
    const char letter = group[0];
    Flag* flag = flags_.FindLetter(letter);
    if (flag == nullptr) {
      return errors::Error::New(
          format::Sprintf("unknown shorthand flag: %s in -%s", QuoteLetter(letter), group));
    }
    *letters = group.substr(1);
    // Needs a character after the "=". "-f=" therefore falls through and stores "=", while "-h="
    // turns h on and then fails on "=" as the next letter.
    if (group.size() > 2 && group[1] == '=') {
      *letters = {};
      return flag->Set(group.substr(2));
    }
    if (flag->is_switch()) return flag->Set("true");
    if (group.size() > 1) {
      *letters = {};
      return flag->Set(group.substr(1));
    }
    if (HasNextWord()) return flag->Set(TakeNextWord());
    return errors::Error::New(
        format::Sprintf("flag needs an argument: %s in -%s", QuoteLetter(letter), group));
  }

  FlagSet& flags_;
  std::span<const std::string> words_;
  // Index of the first word not yet taken; it only grows.
  std::size_t next_ = 0;
  std::vector<std::string>* positional_;
};

}  // namespace

// Each constructor sets one of the two targets, and is_switch() tells the kinds apart by that. The
// target is written here at once and again by Set, so it must outlive the flag.
Flag::Flag(const TextFlag& definition, std::string* target)
    : name_(definition.name),
      letter_(definition.letter),
      help_(definition.help),
      default_text_(definition.default_value),
      text_target_(target) {
  *text_target_ = definition.default_value;
}

Flag::Flag(const Switch& definition, bool* target)
    : name_(definition.name),
      letter_(definition.letter),
      help_(definition.help),
      default_text_(definition.default_on ? "true" : "false"),
      switch_target_(target) {
  *switch_target_ = definition.default_on;
}

// A switch checks its value before storing, so a failed call leaves the variable and given_ as
// they were. When a flag is repeated, the last value wins.
errors::Error Flag::Set(std::string_view value) {
  if (is_switch()) {
    const std::optional<bool> on = ParseTruthValue(value);
    if (!on) {
      return errors::Error::New(format::Sprintf("invalid argument %q for %q flag: %v", value,
                                                DisplayName(*this), "not a truth value"));
    }
    *switch_target_ = *on;
  } else {
    text_target_->assign(value);
  }
  given_ = true;
  return {};
}

// An error value would burden every caller with a failure that no input can
// cause, and a debug-only assert would let a release build show one of the
// two flags silently.
void FlagSet::RefuseTaken(std::string_view name, char letter) const {
  // The name is looked up before the letter, so if they clash with two different flags, the
  // message shows the owner of the name.
  const Flag* taken = Find(name);
  if (taken == nullptr) taken = FindLetter(letter);
  if (taken == nullptr) return;
  const std::string line = format::Sprintf("cli: flag --%s clashes with the flag %s defined before it\n", name,
                                           DisplayName(*taken));
  static_cast<void>(std::fwrite(line.data(), 1, line.size(), stderr));
  std::abort();
}

Flag& FlagSet::Add(const TextFlag& definition, std::string* target) {
  // Must run before the flag is built: the constructor overwrites *target, and a flag already in
  // the set would clash with itself.
  RefuseTaken(definition.name, definition.letter);
  return flags_.emplace_back(definition, target);
}

Flag& FlagSet::Add(const Switch& definition, bool* target) {
  RefuseTaken(definition.name, definition.letter);
  return flags_.emplace_back(definition, target);
}

Flag* FlagSet::Find(std::string_view name) {
  // The cast to const selects the other overload; without it this function would call itself
  // forever.
  return const_cast<Flag*>(static_cast<const FlagSet*>(this)->Find(name));
}

const Flag* FlagSet::Find(std::string_view name) const {
  for (const Flag& flag : flags_) {
    if (flag.name() == name) return &flag;
  }
  return nullptr;
}

const Flag* FlagSet::FindLetter(char letter) const {
  // Zero marks a flag without a letter. Without this line two such flags would count as a clash.
  if (letter == 0) return nullptr;
  for (const Flag& flag : flags_) {
    if (flag.letter() == letter) return &flag;
  }
  return nullptr;
}

Flag* FlagSet::FindLetter(char letter) {
  return const_cast<Flag*>(static_cast<const FlagSet*>(this)->FindLetter(letter));
}

std::vector<const Flag*> FlagSet::SortedByName() const {
  std::vector<const Flag*> sorted;
  sorted.reserve(flags_.size());
  for (const Flag& flag : flags_) sorted.push_back(&flag);
  // Names are unique within a set, so the order does not depend on how std::sort treats equal
  // elements.
  std::sort(sorted.begin(), sorted.end(), [](const Flag* a, const Flag* b) { return a->name() < b->name(); });
  return sorted;
}

errors::Error FlagSet::Parse(std::span<const std::string> words, std::vector<std::string>* positional) {
  // The position dies with the Parser, but values and given marks stay in the flags, so a second
  // Parse on the same set builds on the first.
  return Parser(*this, words, positional).Run();
}

}  // namespace cli
