/*
 * Remembers, in a table with one slot per hash value, which field index a record type gives a
 * name, and scans the type's fields on a miss.
 */
#include "gotemplate/field_cache.h"

#include <functional>

namespace gotemplate {
namespace {

std::size_t SlotOf(const format::RecordType* type, const std::string* name, std::size_t slots) {
  const auto a = reinterpret_cast<std::uintptr_t>(type);
  const auto b = reinterpret_cast<std::uintptr_t>(name);
  return ((a >> 4) ^ (b >> 3) ^ (b >> 9)) % slots;
}

std::size_t Search(const format::RecordType* type, std::string_view name) {
  for (std::size_t i = 0; i < type->field_count; ++i) {
    if (type->field_name(i) == name) return i;
  }
  return type->field_count;
}

}  // namespace

std::optional<std::size_t> FieldCache::Find(const format::RecordType* type, const std::string& name) {
  Entry& entry = entries_[SlotOf(type, &name, kSlots)];
  // Names are compared by address, so equal text stored elsewhere is a miss; a collision simply
  // overwrites the slot.
  if (entry.type != type || entry.name != &name) entry = {type, &name, Search(type, name)};
  if (entry.index == type->field_count) return std::nullopt;
  return entry.index;
}

}  // namespace gotemplate
