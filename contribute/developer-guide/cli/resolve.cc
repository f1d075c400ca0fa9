#include "cli/resolve.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/suggest.h"
#include "format/format.h"

namespace cli {
namespace {

// Whether `word`, met while searching the children of `command`, carries the
// next word as its value. Only a switch known to the command takes none.
bool CarriesNextWord(const Command& command, std::string_view word) {
  if (word.find('=') != std::string_view::npos) return false;
  const Flag* flag = nullptr;
  if (word.starts_with("--")) {
    flag = command.flags().Find(word.substr(2));
  } else if (word.size() == 2 && word[0] == '-') {
    flag = command.flags().FindLetter(word[1]);
  } else {
    return false;
  }
  return flag == nullptr || !flag->is_switch();
}

// The position of the first word that can name a child of `command`.
std::optional<std::size_t> FirstCommandWord(const Command& command, std::span<const std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") return std::nullopt;
    if (CarriesNextWord(command, word)) {
      ++i;
    } else if (!word.starts_with('-')) {
      return i;
    }
  }
  return std::nullopt;
}

errors::Error UnknownCommand(const Command& root, std::string_view word) {
  std::vector<std::string_view> candidates;
  for (const auto& child : root.children()) {
    if (child->IsAvailable()) candidates.push_back(child->name());
  }
  return errors::Error::New(format::Sprintf("unknown command %q for %q%s", word, root.CommandPath(),
                                            SuggestionBlock(word, candidates)));
}

bool RejectsUnknownWords(const Command& command) {
  return command.parent() == nullptr && !command.children().empty() &&
         command.attributes().positional.child_names_only();
}

}  // namespace

errors::Error Resolve(Command& root, std::span<const std::string> words, Resolution* resolution) {
  resolution->command = &root;
  resolution->words.assign(words.begin(), words.end());
  for (;;) {
    Command& command = *resolution->command;
    const std::optional<std::size_t> position = FirstCommandWord(command, resolution->words);
    if (!position) return {};
    const auto word = resolution->words.begin() + static_cast<std::ptrdiff_t>(*position);
    Command* child = command.FindChild(*word);
    if (child == nullptr) {
      return RejectsUnknownWords(command) ? UnknownCommand(command, *word) : errors::Error();
    }
    // The first word of that text goes, even when it stood earlier on the
    // line as a flag's separate value.
    resolution->words.erase(std::find(resolution->words.begin(), word + 1, *word));
    resolution->command = child;
  }
}

}  // namespace cli
