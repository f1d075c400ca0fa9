#ifndef QUELM_CLI_SUGGEST_H_
#define QUELM_CLI_SUGGEST_H_

// "Did you mean this?" for a mistyped command word.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace cli {

// The Levenshtein distance over bytes: each insertion, deletion or
// substitution of a byte costs 1. Time O(|a|·|b|), memory O(|b|).
std::size_t EditDistance(std::string_view a, std::string_view b);

// Whether `candidate` is worth suggesting for `typed`: once both are
// lower-cased (ASCII letters), within edit distance 2, or a name that begins
// with the typed word.
bool IsSuggestion(std::string_view typed, std::string_view candidate);

// The block appended to an unknown-command message: empty without
// suggestions, else "\n\nDid you mean this?\n" and "\t<name>\n" per
// suggestion, in the order of `candidates`.
std::string SuggestionBlock(std::string_view typed, std::span<const std::string_view> candidates);

}  // namespace cli

#endif  // QUELM_CLI_SUGGEST_H_
