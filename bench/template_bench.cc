// The template engine on the heavy render at growing sizes: the bytes per
// second stay flat, so the time grows linearly with the output. Parsing is
// measured apart, being done once per render whatever the data.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/template_bench_data.h"
#include "gotemplate/template.h"

namespace {

std::string HeavyTemplate() {
  std::ifstream in(QUELM_BENCH_DIR "/template_bench_heavy.tmpl", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return std::move(s).str();
}

void BM_ParseHeavyTemplate(benchmark::State& state) {
  const std::string text = HeavyTemplate();
  for (auto _ : state) {
    gotemplate::Template t;
    benchmark::DoNotOptimize(gotemplate::Template::Parse("heavy.tmpl", text, &t));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseHeavyTemplate);

void BM_ExecuteHeavyTemplate(benchmark::State& state) {
  const gotemplate::sample::Experiment record = templatebench::BuildRecord(static_cast<int>(state.range(0)));
  gotemplate::Template t;
  if (errors::Error err = gotemplate::Template::Parse("heavy.tmpl", HeavyTemplate(), &t)) {
    state.SkipWithError(err.message().c_str());
    return;
  }
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    if (errors::Error err = t.Execute(gotemplate::sample::View(record), &out)) {
      state.SkipWithError(err.message().c_str());
      return;
    }
    bytes += static_cast<std::int64_t>(out.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ExecuteHeavyTemplate)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);

}  // namespace
