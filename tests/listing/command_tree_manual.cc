// Prints the tool's command tree as JSON for scripts/make-man-pages.py, with
// the help command and every --help switch a run attaches, one object a
// command in the order of a walk from the root:
//
//   [{"path": "quelm-sdk generate chart", "synopsis": ["quelm-sdk generate chart [flags]"],
//     "description": "...", "example": "...", "commands": [{"name": ..., "summary": ...}],
//     "flags": [{"name": "file", "letter": "f", "value": true, "required": true, ...}],
//     "flag_table": "  -f, --file string   path of ...\n..."}, ...]
//
// "flag_table" is the table as --help prints it, so that a page quotes each
// flag's text from there rather than building it a second time.

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "cli/help.h"
#include "listing/tree_as_run.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

bool Listed(const cli::Command& command) { return command.IsAvailable() || command.IsAutomaticHelp(); }

std::string Synopsis(const cli::Command& command) {
  std::string lines;
  if (command.runnable()) lines += Quoted(command.UsageLine());
  if (command.HasAvailableChildren()) {
    if (!lines.empty()) lines += ", ";
    lines += Quoted(command.CommandPath() + " [command]");
  }
  return "[" + lines + "]";
}

std::string Commands(const cli::Command& command) {
  std::string items;
  for (const auto& child : command.children()) {
    if (!Listed(*child)) continue;
    if (!items.empty()) items += ", ";
    items += "{\"name\": " + Quoted(child->name()) +
             ", \"summary\": " + Quoted(child->attributes().short_description) + "}";
  }
  return "[" + items + "]";
}

std::string Flags(const cli::Command& command) {
  std::string items;
  for (const cli::Flag* flag : command.flags().SortedByName()) {
    if (!items.empty()) items += ", ";
    items += "{\"name\": " + Quoted(flag->name()) +
             ", \"letter\": " + Quoted(flag->letter() == 0 ? std::string() : std::string(1, flag->letter())) +
             ", \"value\": " + (flag->is_switch() ? "false" : "true") +
             ", \"required\": " + (flag->required() ? "true" : "false") +
             ", \"default\": " + Quoted(flag->default_text()) + "}";
  }
  return "[" + items + "]";
}

void List(cli::Command& command, bool first) {
  command.AttachHelpSwitch();
  const cli::Command::Attributes& attributes = command.attributes();
  const std::string& description =
      attributes.long_description.empty() ? attributes.short_description : attributes.long_description;
  std::printf("%s{\"path\": %s, \"synopsis\": %s, \"summary\": %s, \"description\": %s, \"example\": %s,\n"
              "  \"commands\": %s,\n  \"flags\": %s,\n  \"flag_table\": %s}",
              first ? "[" : ",\n", Quoted(command.CommandPath()).c_str(), Synopsis(command).c_str(),
              Quoted(attributes.short_description).c_str(), Quoted(description).c_str(),
              Quoted(attributes.example).c_str(), Commands(command).c_str(), Flags(command).c_str(),
              Quoted(cli::FlagTable(command.flags())).c_str());
  for (const auto& child : command.children()) {
    if (Listed(*child)) List(*child, false);
  }
}

}  // namespace

int main() {
  const auto tree = listing::BuildTreeAsRun();
  List(*tree->root, true);
  std::printf("]\n");
  return 0;
}
