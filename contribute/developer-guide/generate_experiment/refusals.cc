/*
 * Checks that return an error for input the run must not go on with, and an empty error otherwise.
 * Two look only at the given text; the third also reads the experiments directory to look for a
 * name already in use. None of them writes anything.
 */
#include "generate_experiment/refusals.h"

#include <cerrno>
#include <string>
#include <vector>

#include "format/format.h"
#include "sys/file.h"
#include "sys/path.h"

namespace generate_experiment {
namespace {

// True when `candidate` is `own` or a directory above it, by text.
bool IsOwnOrAbove(const std::string& candidate, const std::string& own) {
  // The added "/" keeps "/r/a/x" from counting as above "/r/a/xy"; "/" already ends in one. With
  // category "p/q" and name "q", the candidate "/r/experiments/p/q" lies above the own root
  // "/r/experiments/p/q/q".
  const std::string clean = sys::CleanPath(candidate);
  return clean == own || own.starts_with(clean == "/" ? clean : clean + "/");
}

}  // namespace

errors::Error refuseMissingNames(const types::Experiment& experimentDetails) {
  if (experimentDetails.Name.empty()) return errors::Error::New("the attribute file gives no name");
  if (experimentDetails.Category.empty()) return errors::Error::New("the attribute file gives no category");
  return {};
}

errors::Error refuseUnknownChartType(std::string_view chartType) {
  if (chartType == "all" || chartType == "category" || chartType == "experiment") return {};
  return errors::Error::New(
      format::Sprintf("invalid chart type %q: want \"all\", \"category\" or \"experiment\"", chartType));
}

errors::Error refuseNameUsedElsewhere(std::string_view quelmRootDir, const types::Experiment& experimentDetails) {
  const std::string experimentsDIR = std::string(quelmRootDir) + "/experiments";
  // Only ENOENT ends the check here; after another stat failure the listing below is still tried,
  // and its error is returned.
  if (sys::StatErrno(experimentsDIR) == ENOENT) return {};
  std::vector<std::string> categories;
  if (errors::Error err = sys::ListDirectory(experimentsDIR, &categories)) return err;
  const std::string& name = experimentDetails.Name;
  const std::string ownRootDIR = experimentsDIR + "/" + experimentDetails.Category + "/" + name;
  const std::string ownRoot = sys::CleanPath(ownRootDIR);
  for (const std::string& other : categories) {
    if (other == experimentDetails.Category) continue;
    const std::string otherRootDIR = format::Sprintf("%s/%s/%s", experimentsDIR, other, name);
    if (!sys::IsDirectory(otherRootDIR) || IsOwnOrAbove(otherRootDIR, ownRoot)) continue;
    // The text test above can't see through links; this finds the own root reached under another
    // category name.
    if (sys::SameFile(otherRootDIR, ownRootDIR)) continue;
    return errors::Error::New(
        format::Sprintf("name %q is already used by experiments/%s/%s: its chaos library chaoslib/quelm/%s would "
                        "be overwritten",
                        name, other, name, name));
  }
  return {};
}

}  // namespace generate_experiment
