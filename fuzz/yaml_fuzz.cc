// Any bytes as an attribute file: the decoder must end with a record or an
// error, never crash, leak or hang; and its messages keep their form.
//
// The bytes are also decoded as the value of a top-level "<<", with some of
// the record's keys given null values of the mapping's own, once after the
// merge and once before it. The pairs those keys override count for nothing
// either way, so both documents must decode alike. Refusals that the reader
// makes about aliases and depth, whether a value counts or not, are left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "types/experiment.h"
#include "yaml/decode.h"

namespace {

struct Outcome {
  types::Experiment experiment;
  errors::Error error;
};

Outcome DecodeExperiment(std::string_view text) {
  Outcome outcome;
  outcome.error = yaml::Decode(text, types::kExperimentSchema, &outcome.experiment);
  if (outcome.error && !outcome.error.message().starts_with("yaml: ")) std::abort();
  return outcome;
}

// Indented under "<<", the bytes stay one value only when "\n" is their one
// line break: "\r" and the breaks of non-ASCII text would end it early.
bool Mergeable(std::string_view text) {
  for (const char c : text) {
    if (c == '\r' || static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Own null pairs for a choice of the record's keys, by a hash of the bytes;
// `padding` holds as many comment lines, so that the merged text begins on
// the same line in both documents.
void OwnPairs(std::string_view text, std::string* pairs, std::string* padding) {
  std::uint64_t hash = 14695981039346656037U;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211U;
  for (const yaml::Field& field : types::kExperimentSchema.fields) {
    if ((hash & 1) != 0) {
      pairs->append(field.key).append(":\n");
      padding->append("#\n");
    }
    hash >>= 1;
  }
}

std::string Merged(std::string_view text) {
  std::string merged = "<<:\n  ";
  for (const char c : text) {
    merged += c;
    if (c == '\n') merged += "  ";
  }
  return merged += '\n';
}

bool Contains(const std::string& message, std::string_view part) { return message.find(part) != std::string::npos; }

bool RefusedWhereverMet(const std::string& message) {
  return Contains(message, "excessive aliasing") || Contains(message, "value contains itself") ||
         Contains(message, "exceeded max depth");
}

// Messages that do not depend on which of the own and merged pairs come
// first. Syntax errors are left out: one at the end of the text names the
// line and the token that follow it.
bool ComparableMessage(const std::string& message) {
  for (const std::string_view start : {"yaml: unmarshal errors:", "yaml: map merge ", "yaml: cannot decode ",
                                       "yaml: !!binary ", "yaml: unknown anchor "}) {
    if (message.starts_with(start)) return true;
  }
  return false;
}

void ExpectOrderIndependent(std::string_view text) {
  std::string pairs, padding;
  OwnPairs(text, &pairs, &padding);
  const std::string merged = Merged(text);
  const Outcome after = DecodeExperiment(padding + merged + pairs);
  const Outcome before = DecodeExperiment(pairs + merged);
  const std::string& after_message = after.error.message();
  const std::string& before_message = before.error.message();
  if (RefusedWhereverMet(after_message) || RefusedWhereverMet(before_message)) return;
  if (after.error.ok() != before.error.ok()) std::abort();
  if (after.error.ok() && !(after.experiment == before.experiment)) std::abort();
  if ((ComparableMessage(after_message) || ComparableMessage(before_message)) && after_message != before_message) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DecodeExperiment(text);
  if (Mergeable(text)) ExpectOrderIndependent(text);
  return 0;
}
