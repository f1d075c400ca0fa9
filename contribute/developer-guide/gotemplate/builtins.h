#ifndef QUELM_GOTEMPLATE_BUILTINS_H_
#define QUELM_GOTEMPLATE_BUILTINS_H_

// The functions every template can call, and no others: and, or, not, len,
// index, slice, print, printf, println, html, js, urlquery, eq, ne, lt, le,
// gt, ge and call. They work on operands the executor has already evaluated
// and counted against the function's Signature; a failure carries only the
// description ("index out of range: 5"), which the executor places after
// "error calling NAME: ".

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "errors/error.h"
#include "format/value.h"

namespace gotemplate {

enum class Builtin : std::uint8_t {
  kAnd, kOr, kNot, kLen, kIndex, kSlice, kPrint, kPrintf, kPrintln,
  kHtml, kJs, kUrlquery, kEq, kNe, kLt, kLe, kGt, kGe, kCall,
  kCount,  // not a function: how many there are
};

// The built-in named `name`, if there is one. The parser resolves each
// function name once, so execution never searches by name.
std::optional<Builtin> FindBuiltin(std::string_view name);
std::string_view NameOf(Builtin f);

// The parameters a function declares: `fixed` of them, then any number more
// when `variadic`. Every parameter takes any value, nil included, except
// that printf's first takes text only.
struct Signature {
  std::uint8_t fixed;
  bool variadic;
  bool text_first;
};
Signature SignatureOf(Builtin f);

// Whether `f` returns text it makes, not a value found in its operands.
bool MakesText(Builtin f);

// The language's truth: nil, false, zero numbers, empty text and empty lists
// are false; everything else, every record included, is true.
bool IsTrue(const format::Value& v);

// Calls `f`. and/or evaluate all of `args` here; the executor short-circuits
// them itself before they get this far.
errors::Error CallBuiltin(Builtin f, std::span<const format::Value> args, format::Value* result);

}  // namespace gotemplate

#endif  // QUELM_GOTEMPLATE_BUILTINS_H_
