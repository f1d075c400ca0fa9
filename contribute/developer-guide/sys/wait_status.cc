/*
 * Turns a wait status into text: exit code 3 gives "exit status 3", exit 0 an empty string, a
 * fatal signal its name.
 */
#include <sys/wait.h>

#include "sys/process.h"
#include "sys/system_text.h"

namespace sys {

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
