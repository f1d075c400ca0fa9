// quelm-sdk: scaffolding for a new chaos experiment, run from
// contribute/developer-guide.

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bin/main/command_tree.h"
#include "cli/sink.h"
#include "generate_experiment/generate.h"
#include "pkg/log/log.h"
#include "sys/file.h"
#include "sys/heap.h"
#include "sys/interrupts.h"

namespace {

[[noreturn]] void ReportFatal(const errors::Error& failure) {
  logging::Fatalf("error: %v", failure.message());
}

// A command-line error ends with 2, as Go's flag package and POSIX utilities
// do for a usage error; help ends with 0, and so does a handler that returns
// (a failed generation has already ended the process with 1).
int ExitStatus(cli::Outcome outcome) { return outcome == cli::Outcome::kUsageError ? 2 : 0; }

int RunTool(int argc, char** argv) {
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
  const int status = ExitStatus(rootCmd->Run(words, cli::Streams{out, err}));
  // Help or the success line that never arrived is a failed run.
  if (const int failure = out.Finish()) ReportFatal(sys::PathError("write", "/dev/stdout", failure));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  sys::TuneHeapForOneRun();
  sys::LetFileSizeLimitFailWrites();
  // The one boundary for exhausted memory: whatever asked for too much, the
  // run ends in the fatal line instead of an abort. By the time a handler
  // below runs, the run's own memory has been released, so the line's few
  // bytes are there to be had.
  try {
    return RunTool(argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a request beyond what any allocation can hold
  }
  ReportFatal(errors::Error::New("out of memory"));
}
