// Decoding a large attribute file against a bare libyaml event scan of the
// same bytes, the floor that any decoder on libyaml pays. The target is a
// decode within 1.5x of the scan, growing linearly with the file.
//
// DecodeVsScan times both in every iteration and reports them side by side
// (scan_ms, decode_ms) with their ratio; Scan and Decode alone give the usual
// figures and throughput at three sizes, to show the growth.
#include <yaml.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/yaml_bench_data.h"
#include "types/experiment.h"
#include "yaml/decode.h"

namespace {

std::size_t ScanEvents(const std::string& text) {
  yaml_parser_t parser;
  yaml_parser_initialize(&parser);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::size_t events = 0;
  for (;;) {
    yaml_event_t event;
    if (!yaml_parser_parse(&parser, &event)) std::abort();
    const bool end = event.type == YAML_STREAM_END_EVENT;
    yaml_event_delete(&event);
    ++events;
    if (end) break;
  }
  yaml_parser_delete(&parser);
  return events;
}

// Freeing the record is not decoding: callers time Decode alone.
void Decode(const std::string& text, types::Experiment* experiment) {
  if (yaml::Decode(text, types::kExperimentSchema, experiment)) std::abort();
  benchmark::DoNotOptimize(experiment->Permissions.data());
}

const std::string& Text(int permissions) {
  static const std::string* const texts[] = {new std::string(LargeAttributeFile(12500)),
                                             new std::string(LargeAttributeFile(25000)),
                                             new std::string(LargeAttributeFile(50000))};
  return *texts[permissions == 12500 ? 0 : permissions == 25000 ? 1 : 2];
}

void Scan(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ScanEvents(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void DecodeExperiment(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto experiment = std::make_unique<types::Experiment>();
    Decode(text, experiment.get());
    state.PauseTiming();
    experiment.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void DecodeVsScan(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& text = Text(static_cast<int>(state.range(0)));
  double scan_seconds = 0, decode_seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ScanEvents(text));
    auto experiment = std::make_unique<types::Experiment>();
    const auto t1 = Clock::now();
    Decode(text, experiment.get());
    const auto t2 = Clock::now();
    experiment.reset();
    scan_seconds += std::chrono::duration<double>(t1 - t0).count();
    decode_seconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["scan_ms"] = scan_seconds / n * 1e3;
  state.counters["decode_ms"] = decode_seconds / n * 1e3;
  state.counters["ratio"] = decode_seconds / scan_seconds;
}

BENCHMARK(Scan)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeExperiment)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeVsScan)->Arg(50000)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
