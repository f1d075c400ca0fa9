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
#include "gotemplate/parse.h"

namespace gotemplate {

// The bounds that keep any template, however written, from exhausting the
// stack or the memory of the process that runs it.
struct ExecLimits {
  // Nested {{template}} calls. Each level costs about 1 KiB of stack in an
  // optimised build (several times that under the sanitizers); the default
  // keeps the deepest recursion within about 1 MiB.
  std::size_t max_template_depth = 1000;
  // Nested evaluation of all kinds at once: control structures, parenthesised
  // pipelines and template calls. Past it: "max expression depth exceeded".
  std::size_t max_nesting = 5000;
  // Bytes one execution may append to its output.
  std::size_t max_output = std::size_t{1} << 30;
  // Loop iterations and template calls one execution may make, so that a
  // range over a huge integer ends; zero means no bound.
  std::size_t max_steps = 0;
};

// Executes the template `name` of `trees` with `data` as "." and "$",
// appending to *out. Messages read "template: NAME:LINE:COL: executing
// \"NAME\" at <ELEMENT>: DESCRIPTION", ELEMENT being the node under
// evaluation printed back in normalised form.
errors::Error ExecuteTree(const TreeSet& trees, std::string_view name, const format::Value& data, std::string* out,
                          const ExecLimits& limits = {});

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_EXEC_H_
