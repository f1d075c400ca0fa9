#ifndef QUELM_GOTEMPLATE_EXEC_H_
#define QUELM_GOTEMPLATE_EXEC_H_

// Executing a parsed template: walking its tree with a value as dot, writing
// text and printed values into one output buffer. The data is only read,
// never copied: records and lists are walked through their type tables.

#include <cstddef>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "format/value.h"
#include "gotemplate/limits.h"
#include "gotemplate/parse.h"

namespace gotemplate {

// Executes the template `name` of `trees` with `data` as "." and "$",
// appending to *out. Messages read "template: NAME:LINE:COL: executing
// \"NAME\" at <ELEMENT>: DESCRIPTION", ELEMENT being the node under
// evaluation printed back in normalised form.
errors::Error ExecuteTree(const TreeSet& trees, std::string_view name, const format::Value& data, std::string* out,
                          const ExecLimits& limits = {});

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_EXEC_H_
