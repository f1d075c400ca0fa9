#ifndef QUELM_GENERATE_EXPERIMENT_RENDER_H_
#define QUELM_GENERATE_EXPERIMENT_RENDER_H_

#include <string_view>

#include "errors/error.h"
#include "types/experiment.h"

namespace generate_experiment {

// Renders the template file at `templatePath` (named in messages by its last
// path element, "experiment.tmpl") with `experimentDetails` as its data, and
// only when the whole text rendered writes it to `fileName` (created with
// mode 0644 less the umask, or truncated). A failure before the write leaves
// the file system untouched. Errors are the file system's ("open PATH: ...",
// "read PATH: is a directory", "write PATH: ...") or the template engine's,
// unchanged.
errors::Error generateFile(const types::Experiment& experimentDetails, std::string_view fileName,
                           std::string_view templatePath);

}  // namespace generate_experiment

#endif  // QUELM_GENERATE_EXPERIMENT_RENDER_H_
