#ifndef QUELM_SYS_PROCESS_H_
#define QUELM_SYS_PROCESS_H_

// Running a program without a shell and collecting what it prints.

#include <span>
#include <string>
#include <string_view>

#include "errors/error.h"

namespace sys {

// Finds `program` on the search path. A name holding a "/" is taken as it
// is. Otherwise each entry of PATH, in order, is joined with the name and
// cleaned ("/usr/bin" gives "/usr/bin/cp"); an empty entry stands for the
// current directory ("cp"), and an unset or empty PATH has no entries. The
// first candidate that exists, is not a directory and has any execute bit
// wins. Fails with: exec: "cp": executable file not found in $PATH
errors::Error LookPath(std::string_view program, std::string* path);

// What a finished program wrote to its two output streams.
struct CapturedOutput {
  std::string out;
  std::string err;
};

// Finds `program` as LookPath does and runs it with argument zero `program`
// and then `args`, each reaching it whole. Standard input is /dev/null; the
// environment and working directory are the caller's. Both output streams
// are read into *output, concurrently, until each ends, and the program is
// waited for. An ignored SIGCHLD is set back to its default first, since
// the exit status could not be collected under it. Fails with LookPath's
// error, "fork/exec PATH: REASON" when it cannot start, "wait: REASON" when
// it cannot be waited for, or as DescribeWaitStatus says when it does not
// exit with 0.
errors::Error RunProgram(std::string_view program, std::span<const std::string> args, CapturedOutput* output);

// Makes a pipe whose two ends close on exec, its read end in fds[0] and its
// write end in fds[1]: 0, or the errno value of the failure, with nothing
// left open. The ends are flagged after the pipe is made (not every system
// has pipe2): another thread forking in between would leak them into its
// child, but the tool and its tests run on one thread.
int MakeCloseOnExecPipe(int fds[2]);

// The outcome of a wait status as the user reads it: "exit status 2",
// "signal: killed", "signal: segmentation fault (core dumped)" (the name as
// SignalName gives it); empty for exit status 0.
std::string DescribeWaitStatus(int status);

}  // namespace sys

#endif  // QUELM_SYS_PROCESS_H_
