#ifndef QUELM_FORMAT_FORMAT_H_
#define QUELM_FORMAT_FORMAT_H_

// Printf-style formatting with the verbs, flags and error forms of Go's fmt
// package, over format::Value. Messages, the logger and the template engine's
// print functions all format through here.
//
// A directive is %[flags][width][.precision]verb, with flags among "+-# 0",
// and "*" or "[n]" to take the width, precision or operand from the
// arguments. The verbs, by kind of operand:
//   any      %v (%+v adds field names, %#v is Go syntax)  %T (type name)  %%
//   bool     %t
//   integer  %d %b %o %O %x %X, and as a code point %c %q %U
//   float    %e %E %f %F %g %G %x %X %b (complex: the same, as "(re+imi)")
//   string   %s %q (%#q between backquotes when it can be, %+q ASCII) %x %X
//   list     each element under the verb: "[a b]", %#v "[]string{"a", "b"}"
//   record   each field under the verb: "{a b}", %+v "{Name:a Version:b}"
// Mistakes are printed, never thrown: "%!d(string=x)" (bad verb),
// "%!d(MISSING)", "%!d(BADINDEX)", "%!(BADWIDTH)", "%!(BADPREC)",
// "%!(NOVERB)" and "%!(EXTRA int=3, string=x)". No value has an address, so
// %p is always a bad verb.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "format/value.h"

namespace format {

// Appends `format` filled with `args` to *out (fmt.Sprintf).
void AppendPrintf(std::string* out, std::string_view format, std::span<const Value> args);
// Appends the operands in their default form, a space between two operands
// when neither is a string (fmt.Sprint).
void AppendPrint(std::string* out, std::span<const Value> args);
// Appends the operands in their default form, always spaced, then a newline (fmt.Sprintln).
void AppendPrintln(std::string* out, std::span<const Value> args);

std::string Sprintf(std::string_view format, std::span<const Value> args);
std::string Sprint(std::span<const Value> args);
std::string Sprintln(std::span<const Value> args);

// Sprintf("open %s: %s", path, reason): each argument is converted to a Value
// for the duration of the call. A std::vector<Value> is not an argument: it
// goes to the overload above as the whole argument list.
template <typename... Args>
  requires(std::is_constructible_v<Value, const Args&> && ...)
std::string Sprintf(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return Sprintf(format, std::span<const Value>());
  } else {
    const Value values[] = {Value(args)...};
    return Sprintf(format, std::span<const Value>(values));
  }
}

// Sprint(a, b) and Sprintln(a, b), converting as Sprintf does.
template <typename... Args>
  requires(std::is_constructible_v<Value, const Args&> && ...)
std::string Sprint(const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return Sprint(std::span<const Value>());
  } else {
    const Value values[] = {Value(args)...};
    return Sprint(std::span<const Value>(values));
  }
}
template <typename... Args>
  requires(std::is_constructible_v<Value, const Args&> && ...)
std::string Sprintln(const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return Sprintln(std::span<const Value>());
  } else {
    const Value values[] = {Value(args)...};
    return Sprintln(std::span<const Value>(values));
  }
}

// Go's strconv quoting, as %q and %#q use it.
std::string Quote(std::string_view s);          // "a\"b\n"
std::string QuoteRune(std::int32_t r);          // 'x'
bool CanBackquote(std::string_view s);          // %#q uses `s` when true

}  // namespace format

#endif  // QUELM_FORMAT_FORMAT_H_
