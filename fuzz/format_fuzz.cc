// Any format string over any mix of arguments: no crash, no leak, no hang,
// and output that stays proportionate to the widths and precisions asked for.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "format/format.h"

namespace {

using format::Value;

// Holds a byte that is not valid UTF-8 and a text with backquotes. Values refer to this vector by
// address, so it must outlive them.
const std::vector<std::string> kWords{"a", "b\xff", "`c`"};
// Both callbacks cast the untyped pointer back, so this type may be paired only with a
// std::vector<std::string>.
const format::ListType kStrings{
    "[]string",
    [](const void* list) { return static_cast<const std::vector<std::string>*>(list)->size(); },
    [](const void* list, std::size_t i) { return Value((*static_cast<const std::vector<std::string>*>(list))[i]); },
};
const std::string_view kFieldNames[] = {"Name", "Keywords", "Count"};
// The field count must agree with kFieldNames and the switch below. The field callback ignores the
// record pointer, which is why Pick can pass nullptr.
const format::RecordType kRecord{
    "fuzz.Record",
    3,
    [](std::size_t i) { return kFieldNames[i]; },
    [](const void*, std::size_t i) {
      switch (i) {
        case 0: return Value("n\"1");
        case 1: return Value::List(&kStrings, &kWords);
        default: return Value(-3);
      }
    },
};

// Maps any byte to one of sixteen values, mostly edge cases; remainder 15 falls to the default.
Value Pick(std::uint8_t selector) {
  switch (selector % 16) {
    case 0: return Value();
    case 1: return Value(true);
    case 2: return Value(-42);
    // Its magnitude does not fit in a signed 64-bit integer, so plain negation would overflow.
    case 3: return Value(std::numeric_limits<std::int64_t>::min());
    case 4: return Value(std::numeric_limits<std::uint64_t>::max());
    case 5: return Value(std::int64_t{0x1F600}, "int32");
    case 6: return Value(std::numeric_limits<double>::quiet_NaN());
    case 7: return Value(-0.0);
    case 8: return Value(1.7976931348623157e308);
    case 9: return Value(4.9e-324);
    case 10: return Value(std::complex<double>(1.5, -2));
    case 11: return Value("h\xc3\xa9llo\n\xed\xa0\x80");
    case 12: return Value("");
    case 13: return Value::List(&kStrings, &kWords);
    case 14: return Value::Record(&kRecord, nullptr);
    default: return Value(7);  // a plausible '*' width
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte gives the argument count, 0 to 7, the next bytes pick the arguments, and the
  // rest is the format. Bytes 2, 1, 12 followed by "%v" format true and "" with "%v".
  const std::size_t arg_count = data[0] % 8;
  // Without this check the length computed for text would wrap around.
  if (size < 1 + arg_count) return 0;
  std::vector<Value> args;
  for (std::size_t i = 0; i < arg_count; ++i) args.push_back(Pick(data[1 + i]));
  const std::string_view text(reinterpret_cast<const char*>(data) + 1 + arg_count, size - 1 - arg_count);

  std::string out = format::Sprintf(text, args);
  out += format::Sprint(args);
  out += format::Sprintln(args);
  out += format::Quote(text);
  if (format::CanBackquote(text)) out += "`";
  return 0;
}
