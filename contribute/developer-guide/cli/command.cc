/*
 * Links, names and checks the commands of a tree. Attach hands a child to its parent and sets the
 * back pointer, which paths and usage lines then follow up to the root. Availability is worked out
 * recursively through the children. Both checks return an empty error when satisfied; the one for
 * required flags makes sense only after parsing, since it reads which flags were given.
 */
#include "cli/command.h"

#include <algorithm>

#include "format/format.h"

namespace cli {

errors::Error PositionalRule::Check(std::span<const std::string> args) const {
  if (at_most_ == kUnlimited || args.size() <= static_cast<std::size_t>(at_most_)) return {};
  return errors::Error::New(format::Sprintf("accepts at most %d arg(s), received %d", at_most_, args.size()));
}

std::string_view Command::name() const {
  const std::string_view use = attributes_.use;
  // Without a blank, find returns npos and the whole text is the name. The view points into this
  // command's attributes and must not outlive it.
  return use.substr(0, use.find(' '));
}

std::string Command::CommandPath() const {
  if (parent_ == nullptr) return std::string(name());
  return parent_->CommandPath().append(" ").append(name());
}

std::string Command::UsageLine() const {
  std::string line = parent_ == nullptr ? attributes_.use : parent_->CommandPath() + " " + attributes_.use;
  const bool shows_flags = !attributes_.no_flags_in_usage && !flags_.empty();
  if (shows_flags && line.find("[flags]") == std::string::npos) line += " [flags]";
  return line;
}

Command& Command::root() {
  Command* command = this;
  while (command->parent_ != nullptr) command = command->parent_;
  return *command;
}

Command& Command::Attach(std::unique_ptr<Command> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  // Stays valid when more children are attached: a growing vector moves the pointers, not the
  // commands.
  return *children_.back();
}

Command* Command::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name() == name) return child.get();
  }
  return nullptr;
}

std::size_t Command::LongestChildName() const {
  std::size_t longest = 0;
  for (const auto& child : children_) longest = std::max(longest, child->name().size());
  return longest;
}

bool Command::IsAvailable() const {
  if (attributes_.hidden || IsAutomaticHelp()) return false;
  return runnable() || HasAvailableChildren();
}

bool Command::HasAvailableChildren() const {
  return std::any_of(children_.begin(), children_.end(),
                     [](const auto& child) { return child->IsAvailable(); });
}

void Command::AttachHelpSwitch() {
  if (flags_.Find("help") != nullptr) return;
  // Zero means no letter, for a command that already uses `h` itself.
  const char letter = flags_.FindLetter('h') == nullptr ? 'h' : 0;
  const std::string help = name().empty() ? "help for this command" : "help for " + std::string(name());
  flags_.Add(Switch{.name = "help", .letter = letter, .help = help}, &help_requested_);
}

errors::Error Command::CheckRequiredFlags() const {
  std::string missing;
  for (const Flag* flag : flags_.SortedByName()) {
    if (!flag->required() || flag->given()) continue;
    // Only the inner quotes are added here, the outer ones come from the format: alpha and zed
    // give "alpha", "zed".
    if (!missing.empty()) missing += "\", \"";
    missing += flag->name();
  }
  if (missing.empty()) return {};
  return errors::Error::New(format::Sprintf("required flag(s) \"%s\" not set", missing));
}

}  // namespace cli
