/*
 * Presents an Experiment as a format::Value whose fields and list elements are looked up by index
 * through tables of function pointers. View pairs the record with kExperiment; reading a field or
 * element then yields another Value, with its own table if it is a record or list. The tables work
 * on untyped pointers into the Experiment, so it must outlive the values made from it.
 */
#include "gotemplate/sample_data.h"

#include <array>
#include <string_view>

namespace gotemplate::sample {
namespace {

using format::Value;

// Takes a reference because the view points at the caller's characters; a by-value parameter would
// leave it dangling on return.
Value TextValue(const std::string& s) { return Value(std::string_view(s)); }

template <typename T, Value (*Element)(const T&)>
struct ListOf {
  // The pointer must come from a std::vector of exactly this T, which the untyped signature cannot
  // check.
  static std::size_t Size(const void* list) { return static_cast<const std::vector<T>*>(list)->size(); }
  // No bounds check, so i must be below Size().
  static Value At(const void* list, std::size_t i) { return Element((*static_cast<const std::vector<T>*>(list))[i]); }
};

// A record type's fields: the names in declaration order, and a reader.
template <typename T, std::size_t N>
struct RecordOf {
  // Only declared here. Each record type supplies both specialisations ahead of the table that
  // uses them.
  static const std::array<std::string_view, N> names;
  static Value Field(const void* record, std::size_t i);
  static std::string_view Name(std::size_t i) { return names[i]; }
};

// Declared early because the list tables name these functions, while their bodies need record
// tables that come later.
Value MaintainerValue(const Maintainer& m);
Value PermissionValue(const Permission& p);

constexpr format::ListType kStrings = {"[]string", &ListOf<std::string, TextValue>::Size,
                                       &ListOf<std::string, TextValue>::At};
constexpr format::ListType kMaintainers = {"[]types.Maintainer", &ListOf<Maintainer, MaintainerValue>::Size,
                                           &ListOf<Maintainer, MaintainerValue>::At};
constexpr format::ListType kPermissions = {"[]types.Permission", &ListOf<Permission, PermissionValue>::Size,
                                           &ListOf<Permission, PermissionValue>::At};

Value Strings(const std::vector<std::string>& list) { return Value::List(&kStrings, &list); }

template <>
const std::array<std::string_view, 2> RecordOf<Maintainer, 2>::names = {"Name", "Email"};
template <>
Value RecordOf<Maintainer, 2>::Field(const void* record, std::size_t i) {
  const auto& m = *static_cast<const Maintainer*>(record);
  // Index 0 is Name and anything else gives Email, so the order must match `names`.
  return TextValue(i == 0 ? m.Name : m.Email);
}

template <>
const std::array<std::string_view, 1> RecordOf<ProviderInfo, 1>::names = {"Name"};
template <>
Value RecordOf<ProviderInfo, 1>::Field(const void* record, std::size_t) {
  return TextValue(static_cast<const ProviderInfo*>(record)->Name);
}

template <>
const std::array<std::string_view, 3> RecordOf<Permission, 3>::names = {"APIGroups", "Resources", "Verbs"};
template <>
Value RecordOf<Permission, 3>::Field(const void* record, std::size_t i) {
  const auto& p = *static_cast<const Permission*>(record);
  // The conditional yields the member itself, so Strings takes the address of the record's own
  // list and not of a temporary.
  return Strings(i == 0 ? p.APIGroups : i == 1 ? p.Resources : p.Verbs);
}

// The count repeats the template argument and bounds the indexes that Name and Field can take.
constexpr format::RecordType kMaintainer = {"types.Maintainer", 2, &RecordOf<Maintainer, 2>::Name,
                                            &RecordOf<Maintainer, 2>::Field};
constexpr format::RecordType kProvider = {"types.Provider", 1, &RecordOf<ProviderInfo, 1>::Name,
                                          &RecordOf<ProviderInfo, 1>::Field};
constexpr format::RecordType kPermission = {"types.Permission", 3, &RecordOf<Permission, 3>::Name,
                                            &RecordOf<Permission, 3>::Field};

Value MaintainerValue(const Maintainer& m) { return Value::Record(&kMaintainer, &m); }
Value PermissionValue(const Permission& p) { return Value::Record(&kPermission, &p); }

// Positions here are the case numbers in Field below: "Count" is index 8. A new field changes
// both, plus each 12.
template <>
const std::array<std::string_view, 12> RecordOf<Experiment, 12>::names = {
    "Name",     "Category", "Version", "Keywords", "Empty", "Maintainers",
    "Provider", "Permissions", "Count", "Size",   "Ratio", "Enabled"};
template <>
Value RecordOf<Experiment, 12>::Field(const void* record, std::size_t i) {
  const auto& e = *static_cast<const Experiment*>(record);
  switch (i) {
    case 0: return TextValue(e.Name);
    case 1: return TextValue(e.Category);
    case 2: return TextValue(e.Version);
    case 3: return Strings(e.Keywords);
    case 4: return Strings(e.Empty);
    case 5: return Value::List(&kMaintainers, &e.Maintainers);
    case 6: return Value::Record(&kProvider, &e.Provider);
    case 7: return Value::List(&kPermissions, &e.Permissions);
    case 8: return Value(e.Count, "int");
    case 9: return Value(e.Size, "uint");
    case 10: return Value(e.Ratio);
    // Index 11, the last name.
    default: return Value(e.Enabled);
  }
}

constexpr format::RecordType kExperiment = {"types.Experiment", 12, &RecordOf<Experiment, 12>::Name,
                                            &RecordOf<Experiment, 12>::Field};

}  // namespace

// Sets every listed field except Empty.
Experiment Small() {
  Experiment e;
  e.Name = "pod-delete";
  e.Category = "generic";
  e.Version = "0.1.0";
  e.Keywords = {"pod", "kill", "delete"};
  e.Maintainers = {{"Alice", "a@x.io"}, {"Bob", "b@x.io"}};
  e.Provider = {"Acme"};
  e.Permissions = {{{""}, {"pods"}, {"get", "list"}}};
  e.Count = 3;
  e.Size = 7;
  e.Ratio = 1.5;
  e.Enabled = true;
  return e;
}

// The argument's address goes into the result, so a temporary such as View(Small()) is usable only
// within its own full expression.
Value View(const Experiment& experiment) { return Value::Record(&kExperiment, &experiment); }

}  // namespace gotemplate::sample
