// Any bytes as an attribute file: the decoder must end with a record or an
// error, never crash, leak or hang; and its messages keep their form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "types/experiment.h"
#include "yaml/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  types::Experiment experiment;
  const errors::Error error = yaml::Decode(text, types::kExperimentSchema, &experiment);
  if (error && !error.message().starts_with("yaml: ")) std::abort();
  return 0;
}
