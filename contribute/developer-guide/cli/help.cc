/*
 * Builds the help and usage texts as strings from a command and its flags, without changing
 * either. HelpText puts the description in front of UsageText, which appends its sections in a
 * fixed order and calls on AppendCommandList and FlagTable for the two tables. Each optional
 * section brings its own leading line breaks, so one that is left out leaves no gap.
 */
#include "cli/help.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "format/format.h"

namespace cli {
namespace {

constexpr std::size_t kMinNameWidth = 11;

// Returns a view into `text`, empty when there is nothing but whitespace; the caller must keep the
// characters alive while using it.
std::string_view TrimTrailingWhitespace(std::string_view text) {
  const std::size_t end = text.find_last_not_of(" \t\n\v\f\r");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string FlagPart(const Flag& flag) {
  // Both prefixes are eight characters wide, so the long names line up with or without a letter.
  std::string part = flag.letter() == 0 ? "      --" : std::string("  -") + flag.letter() + ", --";
  part += flag.name();
  if (!flag.is_switch()) part += " string";
  return part;
}

std::string FlagDescription(const Flag& flag) {
  std::string description = flag.help();
  if (flag.is_switch()) {
    // A switch that is off by default gets no note, just as a value flag with an empty default
    // gets none.
    if (flag.default_text() == "true") description += " (default true)";
  } else if (!flag.default_text().empty()) {
    description += format::Sprintf(" (default %q)", flag.default_text());
  }
  return description;
}

// Lines after the first go on at the description column.
std::string IndentContinuationLines(std::string_view text, std::size_t column) {
  std::string indented;
  for (char c : text) {
    indented += c;
    if (c == '\n') indented.append(column, ' ');
  }
  return indented;
}

std::vector<const Command*> ChildrenByName(const Command& command) {
  std::vector<const Command*> sorted;
  for (const auto& child : command.children()) sorted.push_back(child.get());
  // A stable sort keeps children of equal name in the order the command holds them.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Command* a, const Command* b) { return a->name() < b->name(); });
  return sorted;
}

void AppendCommandList(const Command& command, std::string* text) {
  // LongestChildName also counts children that the loop below skips, so a hidden command can widen
  // the column.
  const std::size_t width = std::max(kMinNameWidth, command.LongestChildName());
  text->append("\n\nAvailable Commands:");
  for (const Command* child : ChildrenByName(command)) {
    // The second test lets the automatic help command in even when it does not count as available.
    if (!child->IsAvailable() && !child->IsAutomaticHelp()) continue;
    const std::string_view name = child->name();
    // The min keeps the unsigned subtraction from wrapping if a name is longer than the width.
    text->append("\n  ").append(name).append(width - std::min(width, name.size()), ' ');
    text->append(" ").append(child->attributes().short_description);
  }
}

}  // namespace

std::string HelpText(const Command& command) {
  const Command::Attributes& attributes = command.attributes();
  const std::string& description =
      attributes.long_description.empty() ? attributes.short_description : attributes.long_description;
  std::string text;
  if (!description.empty()) text.append(TrimTrailingWhitespace(description)).append("\n\n");
  // A command with neither handler nor children is a plain help topic: its text ends after the
  // description and the empty line.
  if (command.runnable() || !command.children().empty()) text += UsageText(command);
  return text;
}

std::string UsageText(const Command& command) {
  const bool lists_children = command.HasAvailableChildren();
  std::string text = "Usage:";
  if (command.runnable()) text.append("\n  ").append(command.UsageLine());
  if (lists_children) text.append("\n  ").append(command.CommandPath()).append(" [command]");
  if (!command.attributes().example.empty()) {
    text.append("\n\nExamples:\n").append(command.attributes().example);
  }
  if (lists_children) AppendCommandList(command, &text);
  if (!command.flags().empty()) {
    // Drops the table's last newline, and the padding of a last flag without help text, so that
    // the next section starts at a known place.
    text.append("\n\nFlags:\n").append(TrimTrailingWhitespace(FlagTable(command.flags())));
  }
  if (lists_children) {
    text.append("\n\nUse \"").append(command.CommandPath());
    text.append(" [command] --help\" for more information about a command.");
  }
  text += "\n";
  return text;
}

std::string FlagTable(const FlagSet& flags) {
  const std::vector<const Flag*> sorted = flags.SortedByName();
  std::vector<std::string> parts;
  std::size_t longest = 0;
  for (const Flag* flag : sorted) {
    parts.push_back(FlagPart(*flag));
    longest = std::max(longest, parts.back().size());
  }
  // Parts are built first because the column depends on the longest: 31 characters put
  // descriptions at column 34. Each part is thus followed by at least three spaces, and the
  // subtraction below cannot wrap.
  const std::size_t column = longest + 3;
  std::string table;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    table.append(parts[i]).append(column - parts[i].size(), ' ');
    table.append(IndentContinuationLines(FlagDescription(*sorted[i]), column)).append("\n");
  }
  return table;
}

}  // namespace cli
