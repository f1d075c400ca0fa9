/*
 * Turns the sample attribute file into a record, hands it as JSON to the case generator, and
 * decodes what that program prints. NextTemplateCase is called until it returns false; the field
 * it leaves in `kind` then goes to ExpectTrailer, which checks that no case went missing.
 * Mismatches collects the differences in between and sums them up when destroyed. The fields of a
 * TemplateCase are views that own nothing, so the text behind them must outlive them.
 */
#include "case_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "format/format.h"
#include "generate_experiment/config.h"
#include "sys/process.h"
#include "sys/test_support.h"
#include "types/view.h"

namespace differential {
namespace {

constexpr std::int64_t kSeed = 11;
constexpr int kFailuresShown = 20;

std::string Setting(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return std::string(value != nullptr && *value != '\0' ? value : fallback);
}

}  // namespace

std::string Seed() { return Setting("QUELM_DIFFERENTIAL_SEED", std::to_string(kSeed)); }

std::string SampleAttributePath() {
  return Setting("QUELM_SOURCE_DIR", ".") + "/contribute/developer-guide/attribute.yaml";
}

types::Experiment SampleRecord() {
  types::Experiment record;
  const errors::Error err = generate_experiment::getConfig(record, SampleAttributePath());
  // The function returns a value, so a fatal assertion cannot be used: after a failure the caller
  // still gets the record as far as it was filled.
  EXPECT_TRUE(err.ok()) << err.message();
  return record;
}

std::string GenerateCases(std::string_view mode, std::size_t count, const types::Experiment& sample) {
  sys::testing::ScratchDir scratch;
  const std::string record = scratch / "record.json";
  sys::testing::WriteFileOrDie(record, RecordJson(types::View(sample)));
  const std::vector<std::string> args = {"-mode=" + std::string(mode), "-seed=" + Seed(),
                                         "-count=" + Setting("QUELM_DIFFERENTIAL_COUNT", std::to_string(count)),
                                         "-record=" + record};
  sys::CapturedOutput output;
  const errors::Error err = sys::RunProgram(QUELM_DIFFERENTIAL_CASES, args, &output);
  // Output is returned even after a failure; if it was cut short, ExpectTrailer fails as well.
  EXPECT_TRUE(err.ok()) << err.message() << "\n" << output.err;
  return output.out;
}

std::string Show(std::string_view s) { return format::Quote(s); }

std::string Header(std::string_view kind, std::string_view index, std::string_view text) {
  return "seed " + Seed() + ", " + std::string(kind) + " case " + std::string(index) + ": " + Show(text) + "\n";
}

void Mismatches::Add(const std::string& report) {
  if (++count_ <= kFailuresShown) ADD_FAILURE() << report;
}

Mismatches::~Mismatches() {
  // With 25 differences, 20 are shown whole and this adds one line giving the total; with exactly
  // 20 it adds nothing.
  if (count_ > kFailuresShown) ADD_FAILURE() << count_ << " cases differ in all (" << kFailuresShown << " shown)";
}

bool NextTemplateCase(CaseReader& reader, std::string_view* kind, TemplateCase* c) {
  if (!reader.Next(kind) || *kind != "T" || !reader.Next(&c->index) || !reader.Next(&c->text) ||
      !reader.Next(&c->parse_error)) {
    return false;
  }
  *c = TemplateCase{c->index, c->text, c->parse_error, {}};
  if (!c->parse_error.empty()) return true;  // Go wrote no runs
  for (TemplateCase::Run& run : c->runs) {
    if (!reader.Next(&run.out) || !reader.Next(&run.error)) return false;
  }
  return true;
}

void ExpectTrailer(std::string_view kind, std::size_t read, CaseReader& reader, std::string_view field) {
  std::string_view reason;
  std::size_t count = 0, skipped = 0;
  // The caller has already read the first field, so it is handled before the next is fetched.
  for (bool more = !reader.malformed(); more; more = reader.Next(&field)) {
    if (field == "S" && reader.Next(&reason) && reader.NextNumber(&count)) {
      std::cout << kind << ": " << count << " left out: " << reason << "\n";
      skipped += count;
    } else if (field == "E" && reader.NextNumber(&count)) {
      std::cout << kind << ": " << read << " of " << count << " read\n";
      // For example, 95 cases read and 5 left out must match a final count of 100.
      EXPECT_EQ(read + skipped, count);
      EXPECT_TRUE(reader.AtEnd());
      return;
    } else {
      break;
    }
  }
  ADD_FAILURE() << "the case file of " << kind << " is malformed or cut short after " << read << " cases";
}

}  // namespace differential
