/*
 * Builds the compile-time tables that tie each member of the experiment records to its two names,
 * the one a view shows and the lower-case key of the attribute file. The tables nest: a record's
 * schema refers to its fields, a list's schema to that of its items, and a field of either kind to
 * the matching schema. They are therefore laid out from the inner records outwards, ending with
 * the experiment. A view pairs an experiment with its schema so that generic code can read it.
 */
#include "types/experiment.h"

#include "types/view.h"

namespace types {
namespace {

using yaml::FlagField;
using yaml::RecordField;
using yaml::RecordListField;
using yaml::TextField;
using yaml::TextListField;

constexpr yaml::Field kPermissionFields[] = {
    TextListField<&Permission::APIGroups>("APIGroups", "apigroups"),
    TextListField<&Permission::Resources>("Resources", "resources"),
    TextListField<&Permission::Verbs>("Verbs", "verbs"),
};

constexpr yaml::Field kMaintainerDetailsFields[] = {
    TextField<&MaintainerDetails::Name>("Name", "name"),
    TextField<&MaintainerDetails::Email>("Email", "email"),
};

constexpr yaml::Field kProviderDetailsFields[] = {
    TextField<&ProviderDetails::Name>("Name", "name"),
};

constexpr yaml::Field kReferencesDetailsFields[] = {
    TextField<&ReferencesDetails::Name>("Name", "name"),
    TextField<&ReferencesDetails::URL>("URL", "url"),
};

}  // namespace

// The record schemas stand outside the unnamed namespace because the header declares them extern.
// That earlier declaration gives them external linkage, which a constexpr variable would otherwise
// lack.
constexpr yaml::RecordSchema kPermissionSchema = yaml::Record<Permission>("types.Permission", kPermissionFields);
constexpr yaml::RecordSchema kMaintainerDetailsSchema =
    yaml::Record<MaintainerDetails>("types.MaintainerDetails", kMaintainerDetailsFields);
constexpr yaml::RecordSchema kProviderDetailsSchema =
    yaml::Record<ProviderDetails>("types.ProviderDetails", kProviderDetailsFields);
constexpr yaml::RecordSchema kReferencesDetailsSchema =
    yaml::Record<ReferencesDetails>("types.ReferencesDetails", kReferencesDetailsFields);

namespace {

// The quoted type name is what the user reads in a type error, as in "cannot unmarshal !!str ...
// into []types.Permission".
constexpr yaml::RecordListSchema kPermissionList =
    yaml::RecordList<Permission>("[]types.Permission", &kPermissionSchema);
constexpr yaml::RecordListSchema kMaintainerDetailsList =
    yaml::RecordList<MaintainerDetails>("[]types.MaintainerDetails", &kMaintainerDetailsSchema);
constexpr yaml::RecordListSchema kReferencesDetailsList =
    yaml::RecordList<ReferencesDetails>("[]types.ReferencesDetails", &kReferencesDetailsSchema);

// A row's position is the field's index in a view: Keywords is 6, Permissions 10 and References
// 15. A row put in the middle shifts the index of those after it.
constexpr yaml::Field kExperimentFields[] = {
    TextField<&Experiment::Name>("Name", "name"),
    TextField<&Experiment::Version>("Version", "version"),
    TextField<&Experiment::Category>("Category", "category"),
    TextField<&Experiment::Repository>("Repository", "repository"),
    TextField<&Experiment::Community>("Community", "community"),
    TextField<&Experiment::Description>("Description", "description"),
    TextListField<&Experiment::Keywords>("Keywords", "keywords"),
    TextListField<&Experiment::Platforms>("Platforms", "platforms"),
    TextField<&Experiment::Scope>("Scope", "scope"),
    FlagField<&Experiment::AuxiliaryAppCheck>("AuxiliaryAppCheck", "auxiliaryappcheck"),
    RecordListField<&Experiment::Permissions, &kPermissionList>("Permissions", "permissions"),
    TextField<&Experiment::Maturity>("Maturity", "maturity"),
    RecordListField<&Experiment::Maintainers, &kMaintainerDetailsList>("Maintainers", "maintainers"),
    RecordField<&Experiment::Provider, &kProviderDetailsSchema>("Provider", "provider"),
    TextField<&Experiment::MinKubernetesVersion>("MinKubernetesVersion", "minkubernetesversion"),
    RecordListField<&Experiment::References, &kReferencesDetailsList>("References", "references"),
};

}  // namespace

constexpr yaml::RecordSchema kExperimentSchema = yaml::Record<Experiment>("types.Experiment", kExperimentFields);

// The value refers to the experiment by address and reads it in place, so the experiment must
// outlive it.
format::Value View(const Experiment& experiment) { return yaml::RecordValue<&kExperimentSchema>(&experiment); }

}  // namespace types
