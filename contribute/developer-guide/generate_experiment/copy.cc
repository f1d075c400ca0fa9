/*
 * Runs cp as a child process with the two paths as separate arguments, and logs its standard error
 * output only when the run fails.
 */
#include "generate_experiment/copy.h"

#include <string>

#include "format/format.h"
#include "pkg/log/log.h"
#include "sys/process.h"

namespace generate_experiment {

errors::Error copy(std::string_view src, std::string_view dest) {
  const std::string args[] = {std::string(src), std::string(dest)};
  sys::CapturedOutput output;
  if (errors::Error err = sys::RunProgram("cp", args, &output)) {
    logging::Infof("Error String: %v", output.err);
    return errors::Error::New(format::Sprintf("unable to copy file, err: %v", err.message()));
  }
  return {};
}

}  // namespace generate_experiment
