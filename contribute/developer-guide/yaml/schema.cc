/*
 * Turns untyped member pointers into the values that format readers take. The casts are unchecked,
 * so each pointer must lead to the type its function expects, which the field builders in schema.h
 * enforce at compile time.
 */
#include "yaml/schema.h"

namespace yaml {
namespace {

std::size_t TextListSize(const void* list) { return static_cast<const TextList*>(list)->size(); }

format::Value TextListAt(const void* list, std::size_t index) {
  return format::Value((*static_cast<const TextList*>(list))[index]);
}

constexpr format::ListType kTextListType = {kTextListTypeName, &TextListSize, &TextListAt};

}  // namespace

format::Value TextValue(const void* member) { return format::Value(*static_cast<const std::string*>(member)); }

format::Value FlagValue(const void* member) { return format::Value(*static_cast<const bool*>(member)); }

format::Value TextListValue(const void* member) { return format::Value::List(&kTextListType, member); }

}  // namespace yaml
