#ifndef QUELM_YAML_RESOLVE_H_
#define QUELM_YAML_RESOLVE_H_

// YAML 1.1 resolution of scalars: what a plain scalar reads as (null, bool in
// all its spellings, int in decimal, octal, hex or binary with "_" and signs,
// float with .inf and .nan, timestamp, else str), and whether a scalar
// satisfies the core tag written on it. Decoders use the answer to accept or
// refuse a value and to name its tag in messages; the text itself is never
// rewritten.

#include <string_view>

#include "errors/error.h"

namespace yaml {

struct Resolution {
  std::string_view tag;  // long form (see tags.h), or the scalar's own unknown tag
  bool is_null = false;
  bool flag = false;  // the value, when tag is kBoolTag
};

// Resolves a scalar carrying `tag` ("" for a plain scalar with no tag). A core
// tag that the value does not satisfy is refused:
// "yaml: cannot decode !!str `abc` as a !!int". !!binary and tags outside
// the core set are taken as written, unchecked.
errors::Error Resolve(std::string_view tag, std::string_view value, Resolution* out);

// True for the texts that a plain, untagged scalar reads as null:
// "", "~", "null", "Null", "NULL".
bool IsPlainNull(std::string_view value);

// Each recogniser answers for the whole text.
bool IsInt(std::string_view value);        // "_" already removed
bool IsFloat(std::string_view value);      // "_" already removed, not .inf/.nan

}  // namespace yaml

#endif  // QUELM_YAML_RESOLVE_H_
