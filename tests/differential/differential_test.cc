// The engine and the printf functions against Go's text/template and fmt, on
// thousands of random cases from a fixed seed: each case is made, and run
// through Go, by the program in tests/differential/go, then replayed here and
// compared byte for byte (output and error text). That program leaves out
// the cases that meet one of the engine's deliberate differences, and the
// counts are printed here; tests/differential/go/skip.go tells them apart:
// a range over an integer and else-with chains (forms of a later language
// version), an empty list that counts as nil (Go tells a nil slice from an
// empty one), %p (no value has an address) and a template that can call
// itself (the engine stops at 500 deep, Go at 100000), which is told by its
// parse trees before it runs. No case is left out for the time it takes, so
// every machine compares the same cases; a case that Go does not finish
// within a minute of CPU time fails the run, named with its text.
//
// QUELM_DIFFERENTIAL_SEED and QUELM_DIFFERENTIAL_COUNT choose other cases
// for a run by hand.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "case_run.h"
#include "differential_support.h"
#include "format/format.h"
#include "gotemplate/template.h"
#include "types/experiment.h"
#include "types/view.h"

namespace differential {
namespace {

using format::Value;

constexpr std::size_t kTemplateCases = 3000;
constexpr std::size_t kPrintfCases = 5000;

TEST(DifferentialTest, TemplatesAgreeWithGo) {
  const types::Experiment sample = SampleRecord();
  const types::Experiment empty;
  const Value data[TemplateCase::kRuns] = {types::View(sample), types::View(empty), Value()};
  constexpr const char* kDataNames[] = {"the sample record", "the empty record", "no data"};
  const std::string file = GenerateCases("template", kTemplateCases, sample);
  CaseReader reader(file);
  Mismatches mismatches;
  std::size_t compared = 0;
  std::string_view kind;
  TemplateCase c;
  while (NextTemplateCase(reader, &kind, &c)) {
    ++compared;
    gotemplate::Template t;
    const errors::Error parse_error = gotemplate::Template::Parse("t", c.text, &t);
    if (parse_error.message() != c.parse_error) {
      mismatches.Add(Header("template", c.index, c.text) + "  parse: Go " + Show(c.parse_error) + "\n  engine " +
                     Show(parse_error.message()));
    }
    if (!c.parse_error.empty() || !parse_error.ok()) continue;
    for (std::size_t i = 0; i < std::size(data); ++i) {
      const TemplateCase::Run& go = c.runs[i];
      std::string out;
      const errors::Error error = t.Execute(data[i], &out);
      if (out != go.out || error.message() != go.error) {
        mismatches.Add(Header("template", c.index, c.text) + "  with " + kDataNames[i] + "\n  Go:     " +
                       Show(go.out) + " " + Show(go.error) + "\n  engine: " + Show(out) + " " + Show(error.message()));
      }
    }
  }
  ExpectTrailer("templates", compared, reader, kind);
}

// The operand a case file names: a type and a payload.
class Operands {
 public:
  explicit Operands(const types::Experiment& sample) : record_(types::View(sample)) {}

  bool Read(CaseReader& reader, std::vector<Value>* out) {
    std::string_view type, payload;
    if (!reader.Next(&type) || !reader.Next(&payload)) return false;
    out->push_back(Make(type, payload));
    return true;
  }

 private:
  template <typename T>
  static T Number(std::string_view s, int base = 10) {
    T n{};
    std::from_chars(s.data(), s.data() + s.size(), n, base);
    return n;
  }
  static double Float(std::string_view bits) { return std::bit_cast<double>(Number<std::uint64_t>(bits, 16)); }

  Value Make(std::string_view type, std::string_view payload) const {
    if (type == "nil") return Value();
    if (type == "bool") return Value(payload == "true");
    if (type == "string") return Value(payload);
    if (type == "float64") return Value(Float(payload));
    if (type == "complex128") {
      const std::size_t space = payload.find(' ');
      return Value(std::complex<double>(Float(payload.substr(0, space)), Float(payload.substr(space + 1))));
    }
    if (type == "field") return Field(payload);
    if (type.starts_with("u")) return Value(Number<std::uint64_t>(payload), type);
    return Value(Number<std::int64_t>(payload), type);
  }

  // "Maintainers.0": field names and list indexes from the record down.
  Value Field(std::string_view path) const {
    Value v = record_;
    while (!path.empty()) {
      const std::size_t dot = path.find('.');
      const std::string_view step = path.substr(0, dot);
      if (v.kind() == Value::Kind::kList) {
        v = v.at(Number<std::size_t>(step));
      } else {
        for (std::size_t i = 0; i < v.record_type()->field_count; ++i) {
          if (v.record_type()->field_name(i) == step) {
            v = v.field(i);
            break;
          }
        }
      }
      path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return v;
  }

  Value record_;
};

TEST(DifferentialTest, PrintfAgreesWithGo) {
  const types::Experiment sample = SampleRecord();
  const std::string file = GenerateCases("printf", kPrintfCases, sample);
  CaseReader reader(file);
  Operands operands(sample);
  Mismatches mismatches;
  std::size_t compared = 0, count = 0;
  std::string_view kind, index, format, go_out;
  while (reader.Next(&kind) && kind == "P" && reader.Next(&index) && reader.Next(&format) &&
         reader.NextNumber(&count)) {
    std::vector<Value> args;
    while (args.size() < count && operands.Read(reader, &args)) {
    }
    if (args.size() < count || !reader.Next(&go_out)) break;
    ++compared;
    const std::string out = format::Sprintf(format, args);
    if (out != go_out) {
      std::string shown;
      for (const Value& arg : args) shown += " " + format::Sprintf("%T", arg);
      mismatches.Add(Header("printf", index, format) + "  operands:" + shown + "\n  Go:     " + Show(go_out) +
                     "\n  engine: " + Show(out));
    }
  }
  ExpectTrailer("printf", compared, reader, kind);
}

}  // namespace
}  // namespace differential
