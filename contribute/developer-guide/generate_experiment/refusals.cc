#include "generate_experiment/refusals.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "format/format.h"
#include "sys/file.h"
#include "sys/path.h"
#include "sys/resolve.h"

namespace generate_experiment {
namespace {

bool holdsParentElement(std::string_view path) {
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    if (path.substr(start, slash == std::string_view::npos ? slash : slash - start) == "..") return true;
    if (slash == std::string_view::npos) return false;
    start = slash + 1;
  }
}

bool isNoFolderName(std::string_view value) { return value == "." || value.find('/') != std::string_view::npos; }

// "invalid name "...": REASON" for Name when `fails` holds for it, else the
// same for Category, else success.
errors::Error refuseFirstFailing(const types::Experiment& experimentDetails, bool (*fails)(std::string_view),
                                 std::string_view reason) {
  using Field = std::pair<std::string_view, const std::string*>;
  for (const auto& [what, value] : {Field{"name", &experimentDetails.Name}, Field{"category", &experimentDetails.Category}}) {
    if (fails(*value)) return errors::Error::New(format::Sprintf("invalid %s %q: %s", what, *value, reason));
  }
  return {};
}

}  // namespace

errors::Error refuseBeforeMaking(const types::Experiment& experimentDetails, bool chartMode,
                                 std::string_view chartType, const RootLookup& root) {
  if (errors::Error err = refuseEscapingPaths(experimentDetails)) return err;
  if (errors::Error err = refuseMissingNames(experimentDetails)) return err;
  if (errors::Error err = refuseNonFolderNames(experimentDetails)) return err;
  if (chartMode) {
    if (errors::Error err = refuseUnknownChartType(chartType)) return err;
  }
  if (root.failure) return root.failure;
  const std::vector<Step> steps = StepsOfRun(chartMode, chartType);
  if (errors::Error err = refuseUnsafeDestinations(root.quelmRootDir, experimentDetails, steps)) return err;
  if (chartMode) return {};
  return refuseNameUsedElsewhere(root.quelmRootDir, experimentDetails);
}

errors::Error refuseEscapingPaths(const types::Experiment& experimentDetails) {
  return refuseFirstFailing(experimentDetails, holdsParentElement, "a \"..\" path element would leave the repository");
}

errors::Error refuseMissingNames(const types::Experiment& experimentDetails) {
  if (experimentDetails.Name.empty()) return errors::Error::New("the attribute file gives no name");
  if (experimentDetails.Category.empty()) return errors::Error::New("the attribute file gives no category");
  return {};
}

errors::Error refuseNonFolderNames(const types::Experiment& experimentDetails) {
  return refuseFirstFailing(experimentDetails, isNoFolderName,
                            "it must be a single folder name, not \".\" and without \"/\"");
}

errors::Error refuseUnknownChartType(std::string_view chartType) {
  if (chartType == "all" || chartType == "category" || chartType == "experiment") return {};
  return errors::Error::New(
      format::Sprintf("invalid chart type %q: want \"all\", \"category\" or \"experiment\"", chartType));
}

errors::Error refuseUnsafeDestinations(std::string_view quelmRootDir, const types::Experiment& experimentDetails,
                                       std::span<const Step> steps) {
  sys::PathResolver resolver;
  const std::string realRootDir = resolver.Resolve(quelmRootDir).path;
  const std::string experimentRootDIR = ExperimentRootOf(quelmRootDir, experimentDetails);
  const TreePlace place{quelmRootDir, experimentRootDIR, experimentDetails};
  for (const TreeRow& row : TreeRows()) {
    if (row.step != Step::kDriver && std::find(steps.begin(), steps.end(), row.step) == steps.end()) continue;
    const std::string path = ExpandPath(row.path, place);
    const sys::ResolvedPath resolved = resolver.Resolve(path);
    if (row.kind != RowKind::kDirectory && resolved.exists && !S_ISREG(resolved.mode)) {
      return sys::RefuseNonRegularFile(path, resolved.mode);
    }
    if (!sys::IsWithin(resolved.path, realRootDir)) {
      return errors::Error::New(
          format::Sprintf("refusing to write %s: it leads outside the repository, to %s", path, resolved.path));
    }
  }
  return {};
}

errors::Error refuseNameUsedElsewhere(std::string_view quelmRootDir, const types::Experiment& experimentDetails) {
  const std::string experimentsDIR = std::string(quelmRootDir) + "/experiments";
  if (sys::StatErrno(experimentsDIR) == ENOENT) return {};
  std::vector<std::string> categories;
  if (errors::Error err = sys::ListDirectory(experimentsDIR, &categories)) return err;
  const std::string& name = experimentDetails.Name;
  const std::string ownRootDIR = experimentsDIR + "/" + experimentDetails.Category + "/" + name;
  for (const std::string& other : categories) {
    if (other == experimentDetails.Category) continue;
    const std::string otherRootDIR = format::Sprintf("%s/%s/%s", experimentsDIR, other, name);
    if (!sys::IsDirectory(otherRootDIR + "/experiment") || sys::SameFile(otherRootDIR, ownRootDIR)) continue;
    return errors::Error::New(
        format::Sprintf("name %q is already used by experiments/%s/%s: its chaos library chaoslib/quelm/%s would "
                        "be overwritten",
                        name, other, name, name));
  }
  return {};
}

}  // namespace generate_experiment
