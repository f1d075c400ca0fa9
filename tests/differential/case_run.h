#ifndef QUELM_TESTS_DIFFERENTIAL_CASE_RUN_H_
#define QUELM_TESTS_DIFFERENTIAL_CASE_RUN_H_

// One differential run as the tests see it: the cases that the Go program
// makes for the shipped sample record, the failures they show, and the
// trailer that proves the case file whole.

#include <cstddef>
#include <string>
#include <string_view>

#include "differential_support.h"
#include "types/experiment.h"

namespace differential {

// QUELM_DIFFERENTIAL_SEED, else the fixed seed.
std::string Seed();
// The shipped contribute/developer-guide/attribute.yaml, and its record.
std::string SampleAttributePath();
types::Experiment SampleRecord();
// Go's `count` cases (QUELM_DIFFERENTIAL_COUNT when set) for `mode` over
// `sample`, as the case file.
std::string GenerateCases(std::string_view mode, std::size_t count, const types::Experiment& sample);

// format::Quote, to show a text with every byte visible.
std::string Show(std::string_view s);
// The first line of a failure: the seed, the case and its text.
std::string Header(std::string_view kind, std::string_view index, std::string_view text);

// Counts the failures and shows the first few whole.
class Mismatches {
 public:
  Mismatches() = default;
  Mismatches(const Mismatches&) = delete;
  Mismatches& operator=(const Mismatches&) = delete;
  ~Mismatches();
  void Add(const std::string& report);

 private:
  int count_ = 0;
};

// A template case: its text and Go's parse error; when it parsed, Go's
// output and error with the sample record, the empty record and no data.
struct TemplateCase {
  struct Run {
    std::string_view out, error;
  };
  static constexpr std::size_t kRuns = 3;
  std::string_view index, text, parse_error;
  Run runs[kRuns];
};
// The next case into `c`; false at the trailer (whose first field is then
// in `kind`) or where the file is malformed.
bool NextTemplateCase(CaseReader& reader, std::string_view* kind, TemplateCase* c);

// Reads the trailer: the cases left out by reason, and the end with the
// number generated, which shows that the file is whole. `read` is the
// number of cases read before it, `field` the trailer's first field.
void ExpectTrailer(std::string_view kind, std::size_t read, CaseReader& reader, std::string_view field);

}  // namespace differential

#endif  // QUELM_TESTS_DIFFERENTIAL_CASE_RUN_H_
