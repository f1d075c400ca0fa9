// The command line's share of a run: building the tree and running it over
// typical lines, with a generator that does nothing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bin/main/command_tree.h"
#include "cli/sink.h"

namespace {

void RunLine(benchmark::State& state, const std::vector<std::string>& words) {
  for (auto _ : state) {
    std::string filePath;
    std::string chartType;
    auto rootCmd = commands::BuildCommandTree(
        [](std::string_view, std::string_view, std::string_view) { return errors::Error(); },
        [](const errors::Error&) {}, filePath, chartType);
    cli::StringSink out;
    cli::StringSink err;
    static_cast<void>(rootCmd->Run(words, cli::Streams{out, err}));
    benchmark::DoNotOptimize(out.text().data());
    benchmark::DoNotOptimize(err.text().data());
  }
}

void BM_Generate(benchmark::State& state) {
  RunLine(state, {"generate", "chart", "-f", "attribute.yaml", "-t", "all"});
}
void BM_RootHelp(benchmark::State& state) { RunLine(state, {}); }
void BM_ChartHelp(benchmark::State& state) { RunLine(state, {"help", "generate", "chart"}); }
void BM_UnknownCommand(benchmark::State& state) { RunLine(state, {"gen"}); }
// A hostile line: a megabyte-long word and many flags.
void BM_HugeLine(benchmark::State& state) {
  std::vector<std::string> words = {"generate", "experiment"};
  for (int i = 0; i < 10000; ++i) words.push_back("-f=attribute.yaml");
  words.push_back(std::string(1 << 20, 'x'));
  RunLine(state, words);
}

BENCHMARK(BM_Generate);
BENCHMARK(BM_RootHelp);
BENCHMARK(BM_ChartHelp);
BENCHMARK(BM_UnknownCommand);
BENCHMARK(BM_HugeLine);

}  // namespace
