#ifndef QUELM_GOTEMPLATE_LIMITS_H_
#define QUELM_GOTEMPLATE_LIMITS_H_

#include <cstddef>

namespace gotemplate {

// The bounds that keep any template, however written, from exhausting the
// stack or the memory of the process that runs it. Measured stack use per
// level, optimised build (under the address sanitizer about five times as
// much): a {{template}} call about 450 bytes, a control structure about the
// same, a parenthesised pipeline about 1.4 KiB. The parser already bounds the
// nesting of one template's expressions and control structures (500); what
// remains unbounded there is how those add up across template calls.
struct ExecLimits {
  // Nested {{template}} calls: plain recursion stops here after about 225 KiB.
  // Low enough that recursion guarded by an {{if}} or a {{range}} (a template
  // body and one control body per level) meets this bound, and its message,
  // before the nesting bound below.
  std::size_t max_template_depth = 500;
  // Nested control structures and template bodies, counted across template
  // calls: about 0.9 MiB at the bound. Past it: "max expression depth exceeded".
  std::size_t max_nesting = 2000;
  // Bytes one execution may append to its output.
  std::size_t max_output = std::size_t{1} << 30;
  // Bytes of text the functions of one execution may make (printf results
  // and the like), printed or not.
  std::size_t max_text = std::size_t{1} << 30;
  // Loop iterations and template calls one execution may make (0: no bound),
  // so that a range over a huge integer can be made to end.
  std::size_t max_steps = 0;
};

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_LIMITS_H_
