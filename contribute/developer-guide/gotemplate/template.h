#ifndef QUELM_GOTEMPLATE_TEMPLATE_H_
#define QUELM_GOTEMPLATE_TEMPLATE_H_

// A template engine for Go's text/template language: parse a template text
// under a name, then execute it with one value as its data into memory.

#include <memory>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "format/value.h"
#include "gotemplate/limits.h"

namespace gotemplate {

class Template {
 public:
  Template(Template&&) noexcept;
  Template& operator=(Template&&) noexcept;
  ~Template();

  // Parses `text` as the template `name` (the name shown in every message:
  // "template: NAME:LINE: DESCRIPTION").
  static errors::Error Parse(std::string_view name, std::string_view text, Template* out);

  // Executes the template with `data` as "." and "$", appending the output to
  // *out. On failure *out holds whatever was produced before it; the message
  // reads "template: NAME:LINE:COL: executing \"NAME\" at <ELEMENT>: DESCRIPTION".
  errors::Error Execute(const format::Value& data, std::string* out) const;
  // The same under other bounds than the defaults (see limits.h).
  errors::Error Execute(const format::Value& data, std::string* out, const ExecLimits& limits) const;

  Template();  // empty; filled by Parse

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_TEMPLATE_H_
