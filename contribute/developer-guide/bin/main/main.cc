// quelm-sdk: scaffolding for a new chaos experiment, run from
// contribute/developer-guide.

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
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
  return ExitStatus(rootCmd->Run(words, cli::Streams{out, err}));
}

// A run decodes one file into many small blocks while libyaml allocates and
// frees small buffers for every token.
void TuneHeap() {
  // With glibc's fast bins, their leftovers are walked and merged at each
  // larger allocation (the record's lists as they grow) and at the last free
  // of the record; without them, freed blocks merge as they are freed, next
  // to each other. Same work, far fewer cache misses.
  mallopt(M_MXFAST, 0);
  // A large file's record, and the file's own buffer, fill tens of
  // megabytes of fresh heap: in 4 KiB pages that is thousands of page faults
  // and a TLB miss on every few blocks. So the heap grows once by a region
  // that big blocks stay in too (not mapped apart), and the region beyond
  // what a usual run uses may be backed by huge pages. Only address space is
  // reserved: memory is still taken as it is touched. Where the heap is not
  // glibc's (a sanitizer's), the break does not move and nothing is advised.
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr std::size_t kRegion = 32 * kMiB, kUsualRun = 4 * kMiB, kHugePage = 2 * kMiB;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(64 * kMiB));
  mallopt(M_TOP_PAD, static_cast<int>(kRegion));
  char* const before = static_cast<char*>(sbrk(0));
  void* volatile grow = std::malloc(std::size_t{256} * 1024);  // volatile: the pair must not be optimised away
  std::free(grow);
  char* const after = static_cast<char*>(sbrk(0));
  if (after - before < static_cast<std::ptrdiff_t>(kRegion / 2)) return;
  const auto misalignment = [](const char* at) { return reinterpret_cast<std::uintptr_t>(at) % kHugePage; };
  char* const begin = before + kUsualRun;
  char* const first = begin + (kHugePage - misalignment(begin)) % kHugePage;
  char* const end = after - misalignment(after);
  if (end > first) ::madvise(first, static_cast<std::size_t>(end - first), MADV_HUGEPAGE);
}

}  // namespace

int main(int argc, char** argv) {
  TuneHeap();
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
