// quelm-sdk: scaffolding for a new chaos experiment, run from
// contribute/developer-guide.

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bin/main/command_tree.h"
#include "cli/sink.h"
#include "generate_experiment/generate.h"
#include "pkg/log/log.h"

namespace {

[[noreturn]] void ReportFatal(const errors::Error& failure) {
  logging::Fatalf("error: %v", failure.message());
}

}  // namespace

int main(int argc, char** argv) {
  // A run decodes one file into many small blocks while libyaml allocates and
  // frees small buffers for every token. With glibc's fast bins, their
  // leftovers are walked and merged at each larger allocation (the record's
  // lists as they grow) and at the last free of the record; without them,
  // freed blocks merge as they are freed, next to each other. Same work,
  // far fewer cache misses.
  mallopt(M_MXFAST, 0);
  // The values behind the `--file` flags of both leaves and `--type` of
  // `chart`; they live as long as the run.
  std::string filePath;
  std::string chartType;
  auto rootCmd =
      commands::BuildCommandTree(generate_experiment::GenerateExperiment, ReportFatal, filePath, chartType);
  // A program may be started with no arguments at all, not even its name.
  const std::vector<std::string> words(argc > 0 ? argv + 1 : argv, argv + argc);
  cli::FileSink out(stdout);
  cli::FileSink err(stderr);
  // A command-line error has been written by the run and, by design, leaves
  // the exit status at 0.
  static_cast<void>(rootCmd->Run(words, cli::Streams{out, err}));
  return 0;
}
