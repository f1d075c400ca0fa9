#ifndef QUELM_GOTEMPLATE_COMPARE_H_
#define QUELM_GOTEMPLATE_COMPARE_H_

// The comparison functions of the template language, with its rules: values
// compare only within one basic kind (bool, integer, float, complex, text),
// except that signed and unsigned integers compare with each other by value;
// eq also compares records of comparable types and anything with nil.
// A failure carries the description the language gives it, such as
// "incompatible types for comparison".

#include <span>

#include "errors/error.h"
#include "format/value.h"

namespace gotemplate {

// Whether `first` equals any of `others` (eq a b c: a==b || a==c).
errors::Error Equal(const format::Value& first, std::span<const format::Value> others, bool* result);
// a < b, for integers, floats and text.
errors::Error Less(const format::Value& a, const format::Value& b, bool* result);
// a <= b: less, or else equal.
errors::Error LessOrEqual(const format::Value& a, const format::Value& b, bool* result);

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_COMPARE_H_
