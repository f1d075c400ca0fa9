#ifndef QUELM_TYPES_EXPERIMENT_H_
#define QUELM_TYPES_EXPERIMENT_H_

// The experiment's attributes as the attribute file gives them. Every field
// starts empty and only the attribute file fills it; nothing is validated,
// normalised or defaulted. The key of each field in the file is its name in
// lower case ("minkubernetesversion"); the tables that say so, and that the
// decoder and the templates both read, are the schemas below. Lists of text
// are yaml::TextList, packed: a large file holds hundreds of thousands of
// short texts in them.

#include <string>
#include <vector>

#include "yaml/schema.h"
#include "yaml/text_list.h"

namespace types {

// One RBAC rule that the experiment needs.
struct Permission {
  yaml::TextList APIGroups{};  // json: apigroups, left out when empty
  yaml::TextList Resources{};
  yaml::TextList Verbs{};

  friend bool operator==(const Permission&, const Permission&) = default;
};

struct MaintainerDetails {
  std::string Name{};
  std::string Email{};

  friend bool operator==(const MaintainerDetails&, const MaintainerDetails&) = default;
};

struct ProviderDetails {
  std::string Name{};

  friend bool operator==(const ProviderDetails&, const ProviderDetails&) = default;
};

struct ReferencesDetails {
  std::string Name{};
  std::string URL{};

  friend bool operator==(const ReferencesDetails&, const ReferencesDetails&) = default;
};

struct Experiment {
  std::string Name{};
  std::string Version{};
  std::string Category{};
  std::string Repository{};
  std::string Community{};
  std::string Description{};
  yaml::TextList Keywords{};
  yaml::TextList Platforms{};
  std::string Scope{};
  bool AuxiliaryAppCheck = false;  // json: auxiliaryappcheck, left out when empty
  std::vector<Permission> Permissions{};
  std::string Maturity{};
  std::vector<MaintainerDetails> Maintainers{};
  ProviderDetails Provider{};
  std::string MinKubernetesVersion{};
  std::vector<ReferencesDetails> References{};

  friend bool operator==(const Experiment&, const Experiment&) = default;
};

// The field tables, in declaration order, with Go's type names
// ("types.Experiment", "[]types.Permission").
extern const yaml::RecordSchema kPermissionSchema;
extern const yaml::RecordSchema kMaintainerDetailsSchema;
extern const yaml::RecordSchema kProviderDetailsSchema;
extern const yaml::RecordSchema kReferencesDetailsSchema;
extern const yaml::RecordSchema kExperimentSchema;

}  // namespace types

#endif  // QUELM_TYPES_EXPERIMENT_H_
