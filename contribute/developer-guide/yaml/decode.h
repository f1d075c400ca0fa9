#ifndef QUELM_YAML_DECODE_H_
#define QUELM_YAML_DECODE_H_

// Decoding a YAML text into a record described by a field table
// (yaml/schema.h), leniently and in one pass.
//
// Only the text's first document is read; a text with no document, or whose
// document is null, decodes to nothing and is no error. The document must be
// a mapping; its keys are matched exactly against the fields' keys, and keys
// that match none are skipped with their values, at every level. Texts keep
// the scalar exactly as written (after quoting, escaping and folding; 007
// stays 007), a plain null gives the empty value, !!binary is decoded. A flag
// takes the YAML 1.1 booleans (y, Yes, true, ON, ...) written plain.
//
// Every message begins "yaml: ":
// - syntax: "yaml: line 3: did not find expected key"; the record is left
//   all-empty;
// - refusals, which stop the decode: "document contains excessive aliasing",
//   "unknown anchor 'a' referenced", "anchor 'a' value contains itself",
//   "map merge requires map or sequence of maps as the value",
//   "cannot decode !!str `abc` as a !!int",
//   "!!binary value contains invalid base64 data",
//   "line 9: exceeded max depth of 10000" (of 100 for flow collections,
//   "[[...", on which libyaml's scanner slows with the depth);
// - otherwise every type error, in document order, after
//   "yaml: unmarshal errors:", each on its own line indented by two spaces:
//   "line 2: cannot unmarshal !!str `chaos` into []string".
//
// Costs one pass over libyaml's events; memory beyond the record holds only
// the anchored nodes, for their aliases. A merged pair whose key the mapping
// also has itself is not inserted: its value is replaced, and its type
// errors and refusals (other than those above about aliases and depth) are
// withdrawn, whichever of the two keys comes first. A refusal from a merged
// pair that stands counts once its mapping has ended, and a refusal from the
// mapping's own pairs wins over it.

#include <string_view>

#include "errors/error.h"
#include "yaml/schema.h"

namespace yaml {

// Decodes `text` into *record, a record of the kind `schema` describes,
// decoding over whatever it holds.
errors::Error Decode(std::string_view text, const RecordSchema& schema, void* record);

}  // namespace yaml

#endif  // QUELM_YAML_DECODE_H_
