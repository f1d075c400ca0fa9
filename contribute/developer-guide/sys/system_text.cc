/*
 * Turns errno and signal numbers into words by binary search in constant tables, and falls back to
 * a prefix plus the number when no text is found.
 */
#include "sys/system_text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <span>
#include <string_view>

namespace sys {
namespace {

struct NumberedText {
  int number;
  std::string_view text;
};

#include "sys/system_text_table.inc"

// The text of `number`, empty when the table has none.
std::string_view Lookup(std::span<const NumberedText> table, int number) {
  // The search needs the table in ascending order. For a missing number it stops at the next
  // larger entry or the end, hence the equality check.
  const auto found = std::lower_bound(table.begin(), table.end(), number,
                                      [](const NumberedText& entry, int n) { return entry.number < n; });
  return found != table.end() && found->number == number ? found->text : std::string_view();
}

std::string TextOr(std::string_view text, std::string_view unnamed, int number) {
  if (!text.empty()) return std::string(text);
  return std::string(unnamed) + std::to_string(number);
}

}  // namespace

std::string ErrnoText(int err) { return TextOr(Lookup(kErrnoTexts, err), "errno ", err); }

std::string SignalName(int signal) { return TextOr(Lookup(kSignalNames, signal), "signal ", signal); }

}  // namespace sys
