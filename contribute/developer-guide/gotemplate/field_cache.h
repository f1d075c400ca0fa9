#ifndef QUELM_GOTEMPLATE_FIELD_CACHE_H_
#define QUELM_GOTEMPLATE_FIELD_CACHE_H_

// Finds a record's field by name. A template names the same few fields of
// the same few record types over and over (inside a range, thousands of
// times), so the answers are remembered per name as the parse tree spells it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "format/value.h"

namespace gotemplate {

class FieldCache {
 public:
  // The index of the field `name` of `type`, or nullopt when it has none.
  // `name` must stay at its address for the cache's lifetime (a name held by
  // the parse tree).
  std::optional<std::size_t> Find(const format::RecordType* type, const std::string& name);

 private:
  struct Entry {
    const format::RecordType* type = nullptr;
    const std::string* name = nullptr;
    std::size_t index = 0;  // field_count when the field is missing
  };
  static constexpr std::size_t kSlots = 64;
  std::array<Entry, kSlots> entries_{};
};

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_FIELD_CACHE_H_
