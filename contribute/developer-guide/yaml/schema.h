#ifndef QUELM_YAML_SCHEMA_H_
#define QUELM_YAML_SCHEMA_H_

// The field table of a plain record: which mapping key fills which member,
// with what kind of value, and how format::Value readers (the template
// engine) see that member. One table serves the decoder and the readers, so
// each field is declared exactly once:
//
//   constexpr yaml::Field kProviderFields[] = {
//       yaml::TextField<&ProviderDetails::Name>("Name", "name"),
//   };
//   constexpr yaml::RecordSchema kProviderSchema =
//       yaml::Record<ProviderDetails>("types.ProviderDetails", kProviderFields);
//   format::Value view = yaml::RecordValue<&kProviderSchema>(&provider);
//
// The kinds are those of a Go struct decoded leniently: text (std::string),
// flag (bool), list of text (yaml::TextList), a nested record, and a list of
// records (std::vector<Record>).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "format/value.h"
#include "yaml/text_list.h"

namespace yaml {

enum class FieldKind : std::uint8_t { kText, kFlag, kTextList, kRecord, kRecordList };

struct RecordSchema;
struct RecordListSchema;

struct Field {
  std::string_view name;  // the member as readers ask for it: "MinKubernetesVersion"
  std::string_view key;   // the mapping key that fills it, matched exactly: "minkubernetesversion"
  FieldKind kind;
  void* (*address)(void* record);              // the member inside `record`
  format::Value (*value)(const void* member);  // the member as a reader sees it
  const RecordSchema* record = nullptr;        // kRecord: the member's own table
  const RecordListSchema* list = nullptr;      // kRecordList: the list's table
};

struct RecordSchema {
  std::string_view type_name;  // Go's name of the record: "types.Experiment"
  std::span<const Field> fields;
  void (*reset)(void* record);  // back to all-empty
};

struct RecordListSchema {
  std::string_view type_name;  // "[]types.Permission"
  const RecordSchema* element;
  void (*clear)(void* list);
  void* (*append)(void* list);  // a new all-empty element at the end
  std::size_t (*size)(const void* list);
  void* (*at)(void* list, std::size_t index);
};

// A decoder keeps one bit a field per mapping it is filling: Record() refuses
// larger tables.
inline constexpr std::size_t kMaxFields = 64;

// Go's names of the kinds that are not records, as messages print them.
inline constexpr std::string_view kTextTypeName = "string";
inline constexpr std::string_view kFlagTypeName = "bool";
inline constexpr std::string_view kTextListTypeName = "[]string";

// --- Readers' views: the record, list or member as a format::Value that
// reads through to the data (nothing is copied). ---

format::Value TextValue(const void* member);      // std::string
format::Value FlagValue(const void* member);      // bool
format::Value TextListValue(const void* member);  // yaml::TextList: "[]string"

template <const RecordSchema* Schema>
format::Value RecordValue(const void* record);
template <const RecordListSchema* Schema>
format::Value RecordListValue(const void* list);

// --- Building the tables ---

template <auto Member>
constexpr Field TextField(std::string_view name, std::string_view key);
template <auto Member>
constexpr Field FlagField(std::string_view name, std::string_view key);
template <auto Member>
constexpr Field TextListField(std::string_view name, std::string_view key);
template <auto Member, const RecordSchema* Schema>
constexpr Field RecordField(std::string_view name, std::string_view key);
template <auto Member, const RecordListSchema* Schema>
constexpr Field RecordListField(std::string_view name, std::string_view key);

template <typename T>
constexpr RecordSchema Record(std::string_view type_name, std::span<const Field> fields);
template <typename T>
constexpr RecordListSchema RecordList(std::string_view type_name, const RecordSchema* element);

// ----------------------------------------------------------------------------
// Implementation details below.

namespace schema_internal {

template <auto Member>
struct MemberOf;
template <typename R, typename M, M R::*Member>
struct MemberOf<Member> {
  using Record = R;
  using Type = M;
  static void* Address(void* record) { return &(static_cast<R*>(record)->*Member); }
};

template <typename T>
void Reset(void* record) {
  *static_cast<T*>(record) = T{};
}
template <typename T>
void Clear(void* list) {
  static_cast<std::vector<T>*>(list)->clear();
}
template <typename T>
void* Append(void* list) {
  return &static_cast<std::vector<T>*>(list)->emplace_back();
}
template <typename T>
std::size_t Size(const void* list) {
  return static_cast<const std::vector<T>*>(list)->size();
}
template <typename T>
void* At(void* list, std::size_t index) {
  return &(*static_cast<std::vector<T>*>(list))[index];
}

// format::Value readers get no context but the data, so each table has its
// own instances of these.
template <const RecordSchema* Schema>
std::string_view FieldName(std::size_t index) {
  return Schema->fields[index].name;
}
template <const RecordSchema* Schema>
format::Value FieldValue(const void* record, std::size_t index) {
  const Field& field = Schema->fields[index];
  // The address is only read through: views never write.
  return field.value(field.address(const_cast<void*>(record)));
}
template <const RecordSchema* Schema>
inline constexpr format::RecordType kRecordType = {Schema->type_name, Schema->fields.size(),
                                                   &FieldName<Schema>, &FieldValue<Schema>};

template <const RecordListSchema* Schema>
std::size_t ListSize(const void* list) {
  return Schema->size(list);
}
template <const RecordListSchema* Schema>
format::Value ListAt(const void* list, std::size_t index) {
  return RecordValue<Schema->element>(Schema->at(const_cast<void*>(list), index));
}
template <const RecordListSchema* Schema>
inline constexpr format::ListType kListType = {Schema->type_name, &ListSize<Schema>, &ListAt<Schema>};

template <auto Member, typename Expected>
constexpr void RequireMemberType() {
  static_assert(std::is_same_v<typename MemberOf<Member>::Type, Expected>,
                "the member's type does not fit the field's kind");
}

}  // namespace schema_internal

template <const RecordSchema* Schema>
format::Value RecordValue(const void* record) {
  return format::Value::Record(&schema_internal::kRecordType<Schema>, record);
}

template <const RecordListSchema* Schema>
format::Value RecordListValue(const void* list) {
  return format::Value::List(&schema_internal::kListType<Schema>, list);
}

template <auto Member>
constexpr Field TextField(std::string_view name, std::string_view key) {
  schema_internal::RequireMemberType<Member, std::string>();
  return {name, key, FieldKind::kText, &schema_internal::MemberOf<Member>::Address, &TextValue};
}

template <auto Member>
constexpr Field FlagField(std::string_view name, std::string_view key) {
  schema_internal::RequireMemberType<Member, bool>();
  return {name, key, FieldKind::kFlag, &schema_internal::MemberOf<Member>::Address, &FlagValue};
}

template <auto Member>
constexpr Field TextListField(std::string_view name, std::string_view key) {
  schema_internal::RequireMemberType<Member, TextList>();
  return {name, key, FieldKind::kTextList, &schema_internal::MemberOf<Member>::Address, &TextListValue};
}

template <auto Member, const RecordSchema* Schema>
constexpr Field RecordField(std::string_view name, std::string_view key) {
  return {name, key, FieldKind::kRecord, &schema_internal::MemberOf<Member>::Address, &RecordValue<Schema>,
          Schema};
}

template <auto Member, const RecordListSchema* Schema>
constexpr Field RecordListField(std::string_view name, std::string_view key) {
  return {name,   key, FieldKind::kRecordList, &schema_internal::MemberOf<Member>::Address,
          &RecordListValue<Schema>, nullptr, Schema};
}

template <typename T>
constexpr RecordSchema Record(std::string_view type_name, std::span<const Field> fields) {
  // Evaluated at compile time, this stops the build instead.
  if (fields.size() > kMaxFields) throw "a record has at most kMaxFields fields";
  return {type_name, fields, &schema_internal::Reset<T>};
}

template <typename T>
constexpr RecordListSchema RecordList(std::string_view type_name, const RecordSchema* element) {
  return {type_name,
          element,
          &schema_internal::Clear<T>,
          &schema_internal::Append<T>,
          &schema_internal::Size<T>,
          &schema_internal::At<T>};
}

}  // namespace yaml

#endif  // QUELM_YAML_SCHEMA_H_
