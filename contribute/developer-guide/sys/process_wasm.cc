// Programs where none can be started (WebAssembly): the one program the
// tool runs, cp, is done in this process (sys/cp_emulation.h); any other
// fails to start.

#include <cerrno>
#include <string>

#include "sys/cp_emulation.h"
#include "sys/file.h"
#include "sys/process.h"

namespace sys {
namespace {

bool NamesCp(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "cp") == 0;
}

}  // namespace

// Nothing started here could be handed a pipe's end.
int MakeCloseOnExecPipe(int fds[2]) {
  fds[0] = fds[1] = -1;
  return ENOSYS;
}

errors::Error RunProgram(std::string_view program, std::span<const std::string> args, CapturedOutput* output) {
  output->out.clear();
  output->err.clear();
  // The program is still looked up, so that a PATH without it fails as it
  // would where programs start.
  std::string path;
  if (errors::Error err = LookPath(program, &path)) return err;
  for (const std::string& arg : args) {
    if (HoldsNul(arg)) return PathError("fork/exec", path, EINVAL);
  }
  if (!NamesCp(path)) return PathError("fork/exec", path, ENOSYS);
  const int status = EmulateCp(args, &output->err);
  // As a process ended by exit(status) is described.
  if (status != 0) return errors::Error::New("exit status " + std::to_string(status));
  return {};
}

}  // namespace sys
