#ifndef QUELM_TESTS_DIFFERENTIAL_DIFFERENTIAL_SUPPORT_H_
#define QUELM_TESTS_DIFFERENTIAL_DIFFERENTIAL_SUPPORT_H_

// What the differential tests share with the Go program that makes their
// cases (tests/differential/go): the record handed to it, and the file of
// cases with Go's results that it writes back.

#include <cstddef>
#include <string>
#include <string_view>

#include "format/value.h"

namespace differential {

// A record, list or scalar of the attribute record as JSON, for the Go side
// to decode into structs of the same shape: a record as an object keyed by
// field name, a list as an array and an empty list as null (a nil slice,
// which is what an empty list is to the engine), text as a string, a flag as
// true or false. Text must be UTF-8, as the attribute file is.
std::string RecordJson(const format::Value& value);

// The case file's fields in order: each is its length in decimal, a
// newline, that many bytes and a newline. The fields view `file`.
class CaseReader {
 public:
  explicit CaseReader(std::string_view file) : rest_(file) {}

  bool AtEnd() const { return rest_.empty(); }
  // The next field, or false (and malformed() true) when the file does not
  // hold one.
  bool Next(std::string_view* field);
  // The next field as a count.
  bool NextNumber(std::size_t* number);
  bool malformed() const { return malformed_; }

 private:
  std::string_view rest_;
  bool malformed_ = false;
};

}  // namespace differential

#endif  // QUELM_TESTS_DIFFERENTIAL_DIFFERENTIAL_SUPPORT_H_
