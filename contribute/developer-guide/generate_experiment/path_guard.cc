/*
 * Refuses an experiment whose name or category has ".." as a whole slash-separated element; the
 * name is checked first, so it is the one reported when both fail.
 */
#include "generate_experiment/path_guard.h"

#include <string_view>

#include "format/format.h"

namespace generate_experiment {
namespace {

bool holdsParentElement(std::string_view path) {
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    // A count of npos takes the rest of the path, so a last element is tested too: "a//../b" gives
    // "a", "" and then "..".
    if (path.substr(start, slash == std::string_view::npos ? slash : slash - start) == "..") return true;
    if (slash == std::string_view::npos) return false;
    start = slash + 1;
  }
}

errors::Error refuse(std::string_view what, std::string_view value) {
  return errors::Error::New(
      format::Sprintf("invalid %s %q: a \"..\" path element would leave the repository", what, value));
}

}  // namespace

errors::Error refuseEscapingPaths(const types::Experiment& experimentDetails) {
  if (holdsParentElement(experimentDetails.Name)) return refuse("name", experimentDetails.Name);
  if (holdsParentElement(experimentDetails.Category)) return refuse("category", experimentDetails.Category);
  return {};
}

}  // namespace generate_experiment
