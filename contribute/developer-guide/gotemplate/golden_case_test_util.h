#ifndef QUELM_GOTEMPLATE_GOLDEN_CASE_TEST_UTIL_H_
#define QUELM_GOTEMPLATE_GOLDEN_CASE_TEST_UTIL_H_

// Table tests of whole templates: each case parses a text as the template
// "t", executes it with the sample record (or with nil) and compares the
// output and the message with what the language's reference engine gives.

#include <span>
#include <string_view>

namespace gotemplate::testing {

enum class Data { kSample, kNilData };
enum class Outcome { kOk, kParseError, kExecError };

struct GoldenCase {
  Data data;
  std::string_view text;
  Outcome outcome;
  std::string_view out;    // what was written, also before an execution error
  std::string_view error;  // the whole message, empty for kOk
};

// Checks every case with gtest expectations, naming the failing template.
void ExpectGolden(std::span<const GoldenCase> cases);

}  // namespace gotemplate::testing

#endif  // QUELM_GOTEMPLATE_GOLDEN_CASE_TEST_UTIL_H_
