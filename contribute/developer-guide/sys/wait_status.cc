/*
 * Turns a raw wait status into the phrase shown to the user. A fatal signal is looked up by number
 * in a fixed table, and a nonzero exit gives its code. Anything else gives an empty string, be it
 * exit 0 or a status that is neither an exit nor a death by signal.
 */
#include <sys/wait.h>

#include <array>
#include <string_view>

#include "sys/process.h"

namespace sys {
namespace {

// Indexed by signal number on Linux.
constexpr std::array<std::string_view, 32> kSignalNames = {
    "",
    "hangup",
    "interrupt",
    "quit",
    "illegal instruction",
    "trace/breakpoint trap",
    "aborted",
    "bus error",
    "floating point exception",
    "killed",
    "user defined signal 1",
    "segmentation fault",
    "user defined signal 2",
    "broken pipe",
    "alarm clock",
    "terminated",
    "stack fault",
    "child exited",
    "continued",
    "stopped (signal)",
    "stopped",
    "stopped (tty input)",
    "stopped (tty output)",
    "urgent I/O condition",
    "CPU time limit exceeded",
    "file size limit exceeded",
    "virtual timer expired",
    "profiling timer expired",
    "window changed",
    "I/O possible",
    "power failure",
    "bad system call",
};

}  // namespace

std::string SignalName(int signal) {
  // Entry 0 only makes the index equal the signal number, so 0 takes the fallback. The sign is
  // tested before the cast, which would turn -1 into a huge index.
  if (signal > 0 && static_cast<std::size_t>(signal) < kSignalNames.size()) {
    return std::string(kSignalNames[static_cast<std::size_t>(signal)]);
  }
  return "signal " + std::to_string(signal);
}

std::string DescribeWaitStatus(int status) {
  if (WIFSIGNALED(status)) {
    std::string text = "signal: " + SignalName(WTERMSIG(status));
    if (WCOREDUMP(status)) text += " (core dumped)";
    return text;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return "exit status " + std::to_string(WEXITSTATUS(status));
  return {};
}

}  // namespace sys
