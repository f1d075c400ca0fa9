// Peak memory of decoding a large attribute file, against the bound of four
// times the file's size plus 16 MB, at three sizes to show linear growth.
// Each size runs in a child process of its own, so that one peak does not
// hide the next. Unlike a timing, the peak does not depend on how busy the
// machine is (it moves by a fraction of a megabyte from run to run), so it
// has a bound, not a goal: each size prints "bound kept:" or "BOUND
// EXCEEDED:" (bench/goal.sh's forms), and the exit status is 1 when a peak
// passes its bound, 2 when a run fails.
//
//   yaml_bench_memory            all sizes
//   yaml_bench_memory N          one run with N permissions
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/yaml_bench_data.h"
#include "types/experiment.h"
#include "yaml/decode.h"

namespace {

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

constexpr int kExceeded = 1;
constexpr int kFailed = 2;

int MeasureOne(int permissions) {
  const long start_kb = PeakKilobytes();
  const std::string text = LargeAttributeFile(permissions);
  const long text_kb = PeakKilobytes();
  types::Experiment experiment;
  if (yaml::Decode(text, types::kExperimentSchema, &experiment)) return kFailed;
  const long peak_kb = PeakKilobytes();
  const double mb = 1024.0;
  const double size_mb = static_cast<double>(text.size()) / (1 << 20);
  const double bound_mb = 4 * size_mb + 16;
  const double peak_mb = static_cast<double>(peak_kb) / mb;
  std::printf("%6d permissions  file %6.2f MB  peak %6.2f MB (process %.2f, text %.2f, decode +%.2f)\n",
              permissions, size_mb, peak_mb, static_cast<double>(start_kb) / mb,
              static_cast<double>(text_kb - start_kb) / mb, static_cast<double>(peak_kb - text_kb) / mb);
  const bool kept = peak_mb <= bound_mb;
  std::printf("%s peak of %d permissions %.2f MB (bound: at most %.2f MB)\n",
              kept ? "bound kept:    " : "BOUND EXCEEDED:", permissions, peak_mb, bound_mb);
  return kept ? 0 : kExceeded;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return MeasureOne(std::atoi(argv[1]));
  int status = 0;
  for (const char* permissions : {"12500", "25000", "50000"}) {
    const pid_t child = fork();
    if (child == 0) {
      execl("/proc/self/exe", argv[0], permissions, static_cast<char*>(nullptr));
      _exit(127);
    }
    int child_status = 0;
    waitpid(child, &child_status, 0);
    if (!WIFEXITED(child_status) || WEXITSTATUS(child_status) > kExceeded) {
      status = kFailed;
    } else if (WEXITSTATUS(child_status) == kExceeded && status == 0) {
      status = kExceeded;
    }
  }
  return status;
}
