#include "cli/suggest.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace cli {
namespace {

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

constexpr std::size_t kMaxSuggestionDistance = 2;

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // row[j]: the distance between the prefix of `a` read so far and b[0, j).
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      diagonal = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, substitution});
    }
  }
  return row[b.size()];
}

bool IsSuggestion(std::string_view typed, std::string_view candidate) {
  const std::string word = ToLowerAscii(typed);
  const std::string name = ToLowerAscii(candidate);
  if (name.starts_with(word)) return true;
  // The distance is at least the difference in length: a long word costs
  // nothing to turn down.
  const std::size_t length_difference =
      std::max(word.size(), name.size()) - std::min(word.size(), name.size());
  return length_difference <= kMaxSuggestionDistance && EditDistance(word, name) <= kMaxSuggestionDistance;
}

std::string SuggestionBlock(std::string_view typed, std::span<const std::string_view> candidates) {
  std::string block;
  for (std::string_view name : candidates) {
    if (!IsSuggestion(typed, name)) continue;
    if (block.empty()) block = "\n\nDid you mean this?\n";
    block.append("\t").append(name).append("\n");
  }
  return block;
}

}  // namespace cli
