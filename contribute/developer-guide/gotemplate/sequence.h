#ifndef QUELM_GOTEMPLATE_SEQUENCE_H_
#define QUELM_GOTEMPLATE_SEQUENCE_H_

// The len, index and slice functions over text and lists. Text is indexed by
// byte (index gives a uint8, slice gives text); a slice of a list is a view of
// the same elements, with the capacity the language gives it, so it can be
// sliced again up to that capacity.

#include <span>

#include "errors/error.h"
#include "format/value.h"

namespace gotemplate {

errors::Error Length(const format::Value& item, format::Value* result);
// item[i][j]...: each index applied to the result of the one before.
errors::Error Index(const format::Value& item, std::span<const format::Value> indexes, format::Value* result);
// item[i:j] or item[i:j:k], with up to three indexes.
errors::Error Slice(const format::Value& item, std::span<const format::Value> indexes, format::Value* result);

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_SEQUENCE_H_
