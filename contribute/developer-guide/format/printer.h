#ifndef QUELM_FORMAT_PRINTER_H_
#define QUELM_FORMAT_PRINTER_H_

// The printf engine over Values: parses directives, picks the argument, and
// prints each Value in the verb's form, lists and records element by
// element. One Printer serves one call and writes into the caller's string.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "format/formatter.h"
#include "format/value.h"

namespace format {

class Printer {
 public:
  explicit Printer(std::string* out) : fmt_(out) {}

  void Printf(std::string_view format, std::span<const Value> args);
  void Print(std::span<const Value> args);
  void Println(std::span<const Value> args);

 private:
  // The state of one Printf call's walk over its arguments.
  struct Cursor {
    std::span<const Value> args;
    std::size_t next = 0;     // the argument the next verb takes
    bool reordered = false;   // an explicit index [n] was seen: no EXTRA report
    bool good_index = true;   // the current directive's indexes are all in range
  };

  // Parses and prints the directive after the '%' at format[i - 1]; returns
  // where the text after it begins.
  std::size_t Directive(std::string_view format, std::size_t i, Cursor* cursor);
  std::size_t ParseFlags(std::string_view format, std::size_t i);
  // `after_index`: an explicit index came just before (and may not precede a number).
  void ParseWidth(std::string_view format, std::size_t* i, Cursor* cursor, bool* after_index);
  void ParsePrecision(std::string_view format, std::size_t* i, Cursor* cursor, bool* after_index);
  void PrintDirectiveVerb(char32_t verb, Cursor* cursor);
  void WriteVerbError(char32_t verb, std::string_view what);  // "%!d(MISSING)"
  // Reads "[n]" at format[*i], if there is one, moving the cursor to argument
  // n-1; true when a well-formed index was read, in range or not.
  bool ParseIndex(std::string_view format, std::size_t* i, Cursor* cursor);
  // Reads a '*' operand for the width or precision; false when it is no int.
  bool TakeIntArgument(Cursor* cursor, int* value);
  void ReportExtra(const Cursor& cursor);

  // Prints the operand of a directive: %v hands '+' and '#' to plus_v and sharp_v.
  void PrintVerb(const Value& arg, char32_t verb);
  // Prints one operand. `depth` > 0 for an element of a list or record.
  void PrintArg(const Value& arg, char32_t verb, int depth = 0);
  void PrintInteger(const Value& arg, char32_t verb);
  void PrintFloat(const Value& arg, char32_t verb);
  void PrintComplex(const Value& arg, char32_t verb);
  void PrintString(const Value& arg, char32_t verb);
  void PrintList(const Value& list, char32_t verb, int depth);
  void PrintRecord(const Value& record, char32_t verb, int depth);
  // "%!verb(type=value)", the value in its default form.
  void BadVerb(const Value& arg, char32_t verb);
  void WriteVerb(char32_t verb);

  std::string& out() { return *fmt_.out(); }

  Formatter fmt_;
};

}  // namespace format

#endif  // QUELM_FORMAT_PRINTER_H_
