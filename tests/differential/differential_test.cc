// The engine and the printf functions against Go's text/template and fmt, on
// thousands of random cases from a fixed seed: each case is made, and run
// through Go, by the program in tests/differential/go, then replayed here and
// compared byte for byte (output and error text). That program leaves out
// the cases that meet one of the engine's deliberate differences, and the
// counts are printed here; tests/differential/go/skip.go tells them apart:
// a range over an integer and else-with chains (forms of a later language
// version), an empty list that counts as nil (Go tells a nil slice from an
// empty one), %p (no value has an address) and the bound of 500 nested
// template calls (Go's is 100000). A case that Go does not finish within its
// deadline (1 s) is left out too, and named with its text.
//
// QUELM_DIFFERENTIAL_SEED and QUELM_DIFFERENTIAL_COUNT choose other cases
// for a run by hand.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "differential_support.h"
#include "format/format.h"
#include "generate_experiment/config.h"
#include "gotemplate/template.h"
#include "sys/file.h"
#include "sys/process.h"
#include "sys/test_support.h"
#include "types/experiment.h"
#include "types/view.h"

namespace differential {
namespace {

using format::Value;

constexpr std::int64_t kSeed = 11;
constexpr std::size_t kTemplateCases = 3000;
constexpr std::size_t kPrintfCases = 5000;
constexpr int kFailuresShown = 20;

std::string Setting(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  return std::string(value != nullptr && *value != '\0' ? value : fallback);
}

std::string Seed() { return Setting("QUELM_DIFFERENTIAL_SEED", std::to_string(kSeed)); }

types::Experiment SampleRecord() {
  types::Experiment record;
  const std::string path = Setting("QUELM_SOURCE_DIR", ".") + "/contribute/developer-guide/attribute.yaml";
  const errors::Error err = generate_experiment::getConfig(record, path);
  EXPECT_TRUE(err.ok()) << err.message();
  return record;
}

// Go's `count` cases for `mode` over `sample`, as the case file.
std::string GenerateCases(std::string_view mode, std::size_t count, const types::Experiment& sample) {
  sys::testing::ScratchDir scratch;
  const std::string record = scratch / "record.json";
  sys::testing::WriteFileOrDie(record, RecordJson(types::View(sample)));
  const std::vector<std::string> args = {"-mode=" + std::string(mode), "-seed=" + Seed(),
                                         "-count=" + Setting("QUELM_DIFFERENTIAL_COUNT", std::to_string(count)),
                                         "-record=" + record};
  sys::CapturedOutput output;
  const errors::Error err = sys::RunProgram(QUELM_DIFFERENTIAL_CASES, args, &output);
  EXPECT_TRUE(err.ok()) << err.message() << "\n" << output.err;
  return output.out;
}

// Counts the failures and shows the first few whole.
class Mismatches {
 public:
  void Add(const std::string& report) {
    if (++count_ <= kFailuresShown) ADD_FAILURE() << report;
  }
  ~Mismatches() {
    if (count_ > kFailuresShown) ADD_FAILURE() << count_ << " cases differ in all (" << kFailuresShown << " shown)";
  }

 private:
  int count_ = 0;
};

std::string Show(std::string_view s) { return format::Quote(s); }

std::string Header(std::string_view kind, std::string_view index, std::string_view text) {
  return "seed " + Seed() + ", " + std::string(kind) + " case " + std::string(index) + ": " + Show(text) + "\n";
}

// The next record's kind, after the cases left out on their own, each shown
// by its index, reason and text.
bool NextKind(std::string_view kind_name, CaseReader& reader, std::string_view* kind) {
  std::string_view index, reason, text;
  while (reader.Next(kind) && *kind == "L") {
    if (!reader.Next(&index) || !reader.Next(&reason) || !reader.Next(&text)) return false;
    std::cout << kind_name << ": case " << index << " left out: " << reason << ": " << Show(text) << "\n";
  }
  return !reader.malformed();
}

// Reads the trailer: the cases left out by reason, and the end with the
// number generated, which shows that the file is whole.
// `field` is the trailer's first field, already read.
void ExpectTrailer(std::string_view kind, std::size_t compared, CaseReader& reader, std::string_view field) {
  std::string_view reason;
  std::size_t count = 0, skipped = 0;
  for (bool more = !reader.malformed(); more; more = reader.Next(&field)) {
    if (field == "S" && reader.Next(&reason) && reader.NextNumber(&count)) {
      std::cout << kind << ": " << count << " left out: " << reason << "\n";
      skipped += count;
    } else if (field == "E" && reader.NextNumber(&count)) {
      std::cout << kind << ": " << compared << " of " << count << " compared\n";
      EXPECT_EQ(compared + skipped, count);
      EXPECT_TRUE(reader.AtEnd());
      return;
    } else {
      break;
    }
  }
  ADD_FAILURE() << "the case file of " << kind << " is malformed or cut short after " << compared << " cases";
}

TEST(DifferentialTest, TemplatesAgreeWithGo) {
  const types::Experiment sample = SampleRecord();
  const types::Experiment empty;
  const Value data[] = {types::View(sample), types::View(empty), Value()};
  constexpr const char* kDataNames[] = {"the sample record", "the empty record", "no data"};
  const std::string file = GenerateCases("template", kTemplateCases, sample);
  CaseReader reader(file);
  Mismatches mismatches;
  std::size_t compared = 0;
  std::string_view kind, index, text, go_parse_error;
  while (NextKind("templates", reader, &kind) && kind == "T" && reader.Next(&index) && reader.Next(&text) &&
         reader.Next(&go_parse_error)) {
    ++compared;
    gotemplate::Template t;
    const errors::Error parse_error = gotemplate::Template::Parse("t", text, &t);
    if (parse_error.message() != go_parse_error) {
      mismatches.Add(Header("template", index, text) + "  parse: Go " + Show(go_parse_error) + "\n  engine " +
                     Show(parse_error.message()));
    }
    if (!go_parse_error.empty()) continue;  // Go wrote no runs
    for (std::size_t i = 0; i < std::size(data); ++i) {
      std::string_view go_out, go_error;
      if (!reader.Next(&go_out) || !reader.Next(&go_error)) break;
      if (!parse_error.ok()) continue;
      std::string out;
      const errors::Error error = t.Execute(data[i], &out);
      if (out != go_out || error.message() != go_error) {
        mismatches.Add(Header("template", index, text) + "  with " + kDataNames[i] + "\n  Go:     " + Show(go_out) +
                       " " + Show(go_error) + "\n  engine: " + Show(out) + " " + Show(error.message()));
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
  while (NextKind("printf", reader, &kind) && kind == "P" && reader.Next(&index) && reader.Next(&format) &&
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
