#include "generate_experiment/copy.h"

#include <string>

#include "format/format.h"
#include "pkg/log/log.h"
#include "sys/path.h"
#include "sys/process.h"
#include "sys/replace.h"

namespace generate_experiment {
namespace {

// What cp says of the temporary file it was given is said of `dest`, the
// only name the user knows.
void NameTheDestination(std::string* text, const std::string& temporary, std::string_view dest) {
  for (std::size_t at = text->find(temporary); at != std::string::npos; at = text->find(temporary, at + dest.size())) {
    text->replace(at, temporary.size(), dest);
  }
}

}  // namespace

errors::Error copy(std::string_view src, std::string_view dest) {
  sys::CapturedOutput output;
  // cp gives a new copy the source's permission bits, less the umask.
  const mode_t newFileMode = sys::PermissionBitsOf(src, 0644);
  const errors::Error err = sys::ReplaceFileBy(dest, newFileMode, [&](const std::string& into) {
    const std::string args[] = {std::string(src), into};
    errors::Error ran = sys::RunProgram("cp", args, &output);
    if (ran && into != dest) NameTheDestination(&output.err, into, dest);
    return ran;
  });
  if (err) {
    logging::Infof("Error String: %v", output.err);
    return errors::Error::New(format::Sprintf("unable to copy file, err: %v", err.message()));
  }
  return {};
}

}  // namespace generate_experiment
