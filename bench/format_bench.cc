// The formatter on the shapes the template engine and the messages feed it:
// short texts, integers, quoted texts, floats and whole records, appended to
// one growing buffer as a render does.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "format/format.h"

namespace {

using format::Value;

// The arguments are built once, before the loop, so the timing covers formatting and not the
// making of values.
void RunPrintf(benchmark::State& state, std::string_view format, std::vector<Value> args) {
  std::string out;
  out.reserve(1 << 20);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    // Emptying at half the reserved size keeps the capacity, so appends of up to 512 KiB never
    // reallocate. BM_Text adds 17 bytes a round and passes 524288 after 30841 rounds, at 524297
    // bytes.
    if (out.size() > (1 << 19)) {
      bytes += static_cast<std::int64_t>(out.size());
      out.clear();
    }
    format::AppendPrintf(&out, format, args);
  }
  // Counts what was appended since the last clear, which the loop has not added yet.
  bytes += static_cast<std::int64_t>(out.size());
  state.SetBytesProcessed(bytes);
  benchmark::DoNotOptimize(out.data());
}

void BM_Text(benchmark::State& state) { RunPrintf(state, "name: %s\n", {"pod-delete"}); }
void BM_Integer(benchmark::State& state) { RunPrintf(state, "%d", {123456789}); }
void BM_PaddedHex(benchmark::State& state) { RunPrintf(state, "%08x", {0xBEEF}); }
void BM_Quoted(benchmark::State& state) { RunPrintf(state, "%q", {"litmuschaos/go-runner:latest"}); }
void BM_Float(benchmark::State& state) { RunPrintf(state, "%v", {3.14159265358979}); }
void BM_FixedFloat(benchmark::State& state) { RunPrintf(state, "%.2f", {1234.5678}); }
void BM_Message(benchmark::State& state) {
  RunPrintf(state, "line %d: cannot unmarshal %s%s into %s", {12, "!!str `", "abc`", "int"});
}
void BM_Mixed(benchmark::State& state) {
  RunPrintf(state, "- name: %q\n  value: %v\n  ratio: %.3f\n  ok: %t\n", {"TOTAL_CHAOS_DURATION", 30, 0.5, true});
}

const std::vector<std::string> kKeywords{"pod", "kubernetes", "delete", "chaos"};
// Describes a list behind an untyped pointer by a type name, a length function and an element
// function. Both functions cast to a vector of strings, so Value::List may pair this only with
// such a vector.
const format::ListType kStrings{
    "[]string",
    [](const void* list) { return static_cast<const std::vector<std::string>*>(list)->size(); },
    [](const void* list, std::size_t i) { return Value((*static_cast<const std::vector<std::string>*>(list))[i]); },
};

void BM_ListGoSyntax(benchmark::State& state) { RunPrintf(state, "%#v", {Value::List(&kStrings, &kKeywords)}); }

// Clears the text every round, so unlike RunPrintf it measures short outputs from an empty string
// and reports no throughput.
void BM_Print(benchmark::State& state) {
  const std::vector<Value> args{"a", 1, 2.5, "b", true};
  std::string out;
  for (auto _ : state) {
    out.clear();
    format::AppendPrint(&out, args);
    benchmark::DoNotOptimize(out.data());
  }
}

// Registration is what makes a function run; a new benchmark needs its own line here.
BENCHMARK(BM_Text);
BENCHMARK(BM_Integer);
BENCHMARK(BM_PaddedHex);
BENCHMARK(BM_Quoted);
BENCHMARK(BM_Float);
BENCHMARK(BM_FixedFloat);
BENCHMARK(BM_Message);
BENCHMARK(BM_Mixed);
BENCHMARK(BM_ListGoSyntax);
BENCHMARK(BM_Print);

}  // namespace
