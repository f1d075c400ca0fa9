#ifndef QUELM_GOTEMPLATE_PARSE_H_
#define QUELM_GOTEMPLATE_PARSE_H_

// Parsing a template text into its trees: the top-level template and every
// template it defines with {{define}} or {{block}}.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "gotemplate/node.h"

namespace gotemplate {

// The templates of one parsed text, by name. Positions in every tree are
// offsets into text().
class TreeSet {
 public:
  // The name the text was parsed under; it starts every location.
  const std::string& parse_name() const { return parse_name_; }
  const std::string& text() const { return text_; }

  // The body of the template `name`, or null when the text defines none.
  const ListNode* Find(std::string_view name) const {
    auto it = trees_.find(name);
    return it == trees_.end() ? nullptr : it->second.get();
  }

  // The names of all the templates, sorted.
  std::vector<std::string_view> Names() const {
    std::vector<std::string_view> names;
    for (const auto& [name, tree] : trees_) names.push_back(name);
    return names;
  }

  // "NAME:LINE:COL" for `pos`: line counted from 1, column the byte offset
  // within the line counted from 0.
  std::string Location(Pos pos) const;

 private:
  friend class Parser;
  friend errors::Error Parse(std::string_view name, std::string_view text, TreeSet* out);

  std::string parse_name_;
  std::string text_;
  std::map<std::string, std::unique_ptr<ListNode>, std::less<>> trees_;
};

// Parses `text` under `name` into *out. The error reads
// "template: NAME:LINE: DESCRIPTION", LINE being where parsing stopped; *out
// is then left as it was.
errors::Error Parse(std::string_view name, std::string_view text, TreeSet* out);

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_PARSE_H_
