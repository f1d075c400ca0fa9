// Parses the input as a template and executes it over a small record: no
// input may crash, leak, hang or overflow the stack.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gotemplate/sample_data.h"
#include "gotemplate/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const gotemplate::sample::Experiment experiment = gotemplate::sample::Small();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  gotemplate::Template t;
  if (gotemplate::Template::Parse("fuzz", text, &t)) return 0;
  // Tighter than the defaults: the sanitizers multiply stack use, and a
  // loop over a large integer must end within the fuzzer's time budget.
  gotemplate::ExecLimits limits;
  limits.max_template_depth = 200;
  limits.max_nesting = 400;
  limits.max_output = 1 << 20;
  limits.max_text = 4 << 20;
  limits.max_steps = 20000;
  std::string out;
  (void)t.Execute(gotemplate::sample::View(experiment), &out, limits);
  return 0;
}
