// Lists and records: the verb applies to each element in turn.

#include "format/printer.h"

namespace format {

// Elements go back through PrintArg with the same verb, so nested lists recurse, one depth further
// each time. An empty list still prints its brackets: "[]", or the type name and "{}" under
// sharp_v.
void Printer::PrintList(const Value& list, char32_t verb, int depth) {
  const std::size_t size = list.size();
  if (fmt_.flags.sharp_v) {
    out().append(list.type_name());
    out().push_back('{');
    for (std::size_t i = 0; i < size; ++i) {
      if (i > 0) out().append(", ");
      PrintArg(list.at(i), verb, depth + 1);
    }
    out().push_back('}');
    return;
  }
  out().push_back('[');
  for (std::size_t i = 0; i < size; ++i) {
    if (i > 0) out().push_back(' ');
    PrintArg(list.at(i), verb, depth + 1);
  }
  out().push_back(']');
}

// The separator depends on sharp_v alone, while field names appear under either flag: plus_v gives
// "{Name:a Version:b}", and sharp_v puts the type name in front and a comma between fields.
void Printer::PrintRecord(const Value& record, char32_t verb, int depth) {
  const RecordType& type = *record.record_type();
  const bool sharp_v = fmt_.flags.sharp_v;
  if (sharp_v) out().append(type.name);
  out().push_back('{');
  for (std::size_t i = 0; i < type.field_count; ++i) {
    if (i > 0) out().append(sharp_v ? ", " : " ");
    if (fmt_.flags.plus_v || sharp_v) {
      out().append(type.field_name(i));
      out().push_back(':');
    }
    PrintArg(record.field(i), verb, depth + 1);
  }
  out().push_back('}');
}

}  // namespace format
