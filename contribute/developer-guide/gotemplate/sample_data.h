#ifndef QUELM_GOTEMPLATE_SAMPLE_DATA_H_
#define QUELM_GOTEMPLATE_SAMPLE_DATA_H_

// A small record family shaped like the attribute records a template sees
// (text, lists of text, nested records, lists of records, numbers, a flag),
// for the engine's tests, benchmarks and fuzzing. The type names are those
// messages show: "types.Experiment", "[]string", "[]types.Maintainer".

#include <cstdint>
#include <string>
#include <vector>

#include "format/value.h"

namespace gotemplate::sample {

struct Maintainer {
  std::string Name;
  std::string Email;
};

struct ProviderInfo {
  std::string Name;
};

struct Permission {
  std::vector<std::string> APIGroups;
  std::vector<std::string> Resources;
  std::vector<std::string> Verbs;
};

struct Experiment {
  std::string Name;
  std::string Category;
  std::string Version;
  std::vector<std::string> Keywords;
  std::vector<std::string> Empty;
  std::vector<Maintainer> Maintainers;
  ProviderInfo Provider;
  std::vector<Permission> Permissions;
  std::int64_t Count = 0;
  std::uint64_t Size = 0;
  double Ratio = 0;
  bool Enabled = false;
};

// pod-delete / generic / 0.1.0, keywords pod kill delete, maintainers Alice
// and Bob, provider Acme, one permission, Count 3, Size 7, Ratio 1.5, Enabled.
Experiment Small();

// The record as template data; it must outlive the value.
format::Value View(const Experiment& experiment);

}  // namespace gotemplate::sample

#endif  // QUELM_GOTEMPLATE_SAMPLE_DATA_H_
