#ifndef QUELM_YAML_BASE64_H_
#define QUELM_YAML_BASE64_H_

#include <string>
#include <string_view>

namespace yaml {

// Decodes standard base64 with "=" padding, the content of a !!binary
// scalar. As YAML defines that content, line breaks ("\n", "\r") and white
// space (" ", "\t") anywhere are ignored; any other character outside the
// alphabet, or missing or misplaced padding, returns false.
bool DecodeBase64(std::string_view text, std::string* out);

}  // namespace yaml

#endif  // QUELM_YAML_BASE64_H_
