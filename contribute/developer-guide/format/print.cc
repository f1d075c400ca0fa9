// The public entry points.

#include "format/format.h"
#include "format/printer.h"

namespace format {

// Each call builds its own Printer, so flags and argument position from one call cannot reach the
// next.
void AppendPrintf(std::string* out, std::string_view format, std::span<const Value> args) {
  Printer(out).Printf(format, args);
}

void AppendPrint(std::string* out, std::span<const Value> args) { Printer(out).Print(args); }

void AppendPrintln(std::string* out, std::span<const Value> args) { Printer(out).Println(args); }

// The three string-returning forms start from an empty string and go through their appending
// twins, so both kinds give the same text.
std::string Sprintf(std::string_view format, std::span<const Value> args) {
  std::string out;
  AppendPrintf(&out, format, args);
  return out;
}

std::string Sprint(std::span<const Value> args) {
  std::string out;
  AppendPrint(&out, args);
  return out;
}

std::string Sprintln(std::span<const Value> args) {
  std::string out;
  AppendPrintln(&out, args);
  return out;
}

}  // namespace format
