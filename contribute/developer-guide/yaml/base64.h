#ifndef QUELM_YAML_BASE64_H_
#define QUELM_YAML_BASE64_H_

#include <string>
#include <string_view>

namespace yaml {

// Decodes standard base64 with "=" padding, the content of a !!binary
// scalar; line breaks ("\n", "\r") anywhere are ignored. Returns false for
// anything else: a stray character, missing or misplaced padding.
bool DecodeBase64(std::string_view text, std::string* out);

}  // namespace yaml

#endif  // QUELM_YAML_BASE64_H_
