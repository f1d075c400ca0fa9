/*
 * Maps the functions a template can call to the code that runs them. A table indexed by the enum
 * gives each function its name and signature, and CallBuiltin dispatches on the enum value.
 * Escaping and printing build new text here, while lengths, indexing, slicing and comparisons are
 * passed on to helpers. Operand counts are not checked again, so the caller must have held them
 * against the signature first.
 */
#include "gotemplate/builtins.h"

#include <array>
#include <string>
#include <vector>

#include "format/format.h"
#include "gotemplate/compare.h"
#include "gotemplate/escape.h"
#include "gotemplate/sequence.h"

namespace gotemplate {
namespace {

using format::Value;
using Kind = Value::Kind;

// One row of the table. The function is stored beside its name only so that the compile-time check
// below can compare it with the row's position.
struct Entry {
  Builtin function;
  std::string_view name;
  Signature signature;
};

// Indexed by Builtin.
constexpr std::array<Entry, static_cast<std::size_t>(Builtin::kCount)> kBuiltins = {{
    {Builtin::kAnd, "and", {1, true, false}},
    {Builtin::kOr, "or", {1, true, false}},
    {Builtin::kNot, "not", {1, false, false}},
    {Builtin::kLen, "len", {1, false, false}},
    {Builtin::kIndex, "index", {1, true, false}},
    {Builtin::kSlice, "slice", {1, true, false}},
    {Builtin::kPrint, "print", {0, true, false}},
    {Builtin::kPrintf, "printf", {1, true, true}},
    {Builtin::kPrintln, "println", {0, true, false}},
    {Builtin::kHtml, "html", {0, true, false}},
    {Builtin::kJs, "js", {0, true, false}},
    {Builtin::kUrlquery, "urlquery", {0, true, false}},
    {Builtin::kEq, "eq", {1, true, false}},
    {Builtin::kNe, "ne", {2, false, false}},
    {Builtin::kLt, "lt", {2, false, false}},
    {Builtin::kLe, "le", {2, false, false}},
    {Builtin::kGt, "gt", {2, false, false}},
    {Builtin::kGe, "ge", {2, false, false}},
    {Builtin::kCall, "call", {1, true, false}},
}};

// EntryOf indexes the table without a search, so a row out of place would give a function another
// one's name and signature. A row left out leaves a zeroed entry at the end, which fails this test
// as well.
constexpr bool EveryEntryAtItsFunctionsIndex() {
  for (std::size_t i = 0; i < kBuiltins.size(); ++i) {
    if (kBuiltins[i].function != static_cast<Builtin>(i) || kBuiltins[i].name.empty()) return false;
  }
  return true;
}
static_assert(EveryEntryAtItsFunctionsIndex(), "kBuiltins lists every function once, in the order of Builtin");

const Entry& EntryOf(Builtin f) { return kBuiltins[static_cast<std::size_t>(f)]; }

// The text the escaping functions work on: a single text operand as it is,
// anything else printed as print would, a missing value as "<no value>".
std::string EscaperInput(std::span<const Value> args) {
  if (args.size() == 1 && args[0].kind() == Kind::kString) return std::string(args[0].as_string());
  // The operands are read-only, so missing values are replaced in a copy.
  std::vector<Value> printable(args.begin(), args.end());
  for (Value& v : printable) {
    if (v.is_nil()) v = Value("<no value>");
  }
  return format::Sprint(std::span<const Value>(printable));
}

// Shared by html, js and urlquery, which differ only in the escape function passed in. The result
// owns its text, since the local string ends with this call.
Value Escaped(void (*escape)(std::string*, std::string_view), std::span<const Value> args) {
  std::string escaped;
  escape(&escaped, EscaperInput(args));
  return Value::OwnedString(std::move(escaped));
}

// and: the first false operand, else the last; or: the first true, else the last.
Value FirstDeciding(std::span<const Value> args, bool deciding_truth) {
  for (const Value& v : args) {
    // The operand itself is returned, not a bool: "and 1 0 2" gives 0 and "or 0 3" gives 3. The
    // signatures ask for at least one operand, which back() below relies on.
    if (IsTrue(v) == deciding_truth) return v;
  }
  return args.back();
}

// The functions that yield a bool, all over comparisons.
errors::Error Compare(Builtin f, std::span<const Value> args, bool* truth) {
  errors::Error err;
  // eq, lt and le return their answer directly; ne, gt and ge compute the opposite comparison and
  // break to the negation below. For "gt 5 3", 5 <= 3 is false and turns into true. After an error
  // the negated value means nothing, and CallBuiltin does not use it.
  switch (f) {
    case Builtin::kEq: return Equal(args[0], args.subspan(1), truth);
    case Builtin::kNe: err = Equal(args[0], args.subspan(1), truth); break;
    case Builtin::kLt: return Less(args[0], args[1], truth);
    case Builtin::kLe: return LessOrEqual(args[0], args[1], truth);
    case Builtin::kGt: err = LessOrEqual(args[0], args[1], truth); break;
    case Builtin::kGe: err = Less(args[0], args[1], truth); break;
    default: break;
  }
  *truth = !*truth;
  return err;
}

std::string Printed(Builtin f, std::span<const Value> args) {
  std::string s;
  if (f == Builtin::kPrintf) {
    // The first operand is the format and the rest are its values; text_first in the signature
    // stands for the rule that this operand is text.
    format::AppendPrintf(&s, args[0].as_string(), args.subspan(1));
  } else if (f == Builtin::kPrint) {
    format::AppendPrint(&s, args);
  } else {
    format::AppendPrintln(&s, args);
  }
  return s;
}

// There are no function values in the data, so call has nothing to call.
errors::Error CallFunction(const Value& fn) {
  if (fn.is_nil()) return errors::Error::New("call of nil");
  return errors::Error::New(format::Sprintf("non-function of type %s", fn.type_name()));
}

}  // namespace

// Names match exactly, case included; an unknown name gives nullopt, not an error.
std::optional<Builtin> FindBuiltin(std::string_view name) {
  for (const Entry& entry : kBuiltins) {
    if (entry.name == name) return entry.function;
  }
  return std::nullopt;
}

std::string_view NameOf(Builtin f) { return EntryOf(f).name; }

Signature SignatureOf(Builtin f) { return EntryOf(f).signature; }

bool MakesText(Builtin f) {
  switch (f) {
    case Builtin::kPrint: case Builtin::kPrintf: case Builtin::kPrintln: case Builtin::kHtml: case Builtin::kJs:
    case Builtin::kUrlquery: case Builtin::kSlice:
      return true;
    default:
      return false;
  }
}

bool IsTrue(const Value& v) {
  switch (v.kind()) {
    case Kind::kNil: return false;
    case Kind::kBool: return v.as_bool();
    case Kind::kInt: return v.as_int() != 0;
    case Kind::kUint: return v.as_uint() != 0;
    case Kind::kFloat: return v.as_float() != 0;
    // Compared with a zero complex number, so a nonzero real or imaginary part is enough to be
    // true.
    case Kind::kComplex: return v.as_complex() != std::complex<double>();
    case Kind::kString: return !v.as_string().empty();
    case Kind::kList: return v.size() != 0;
    case Kind::kRecord: return true;
  }
  return false;
}

errors::Error CallBuiltin(Builtin f, std::span<const Value> args, Value* result) {
  switch (f) {
    case Builtin::kAnd: *result = FirstDeciding(args, false); return {};
    case Builtin::kOr: *result = FirstDeciding(args, true); return {};
    case Builtin::kNot: *result = Value(!IsTrue(args[0])); return {};
    case Builtin::kLen: return Length(args[0], result);
    case Builtin::kIndex: return Index(args[0], args.subspan(1), result);
    case Builtin::kSlice: return Slice(args[0], args.subspan(1), result);
    case Builtin::kPrint:
    case Builtin::kPrintf:
    case Builtin::kPrintln: *result = Value::OwnedString(Printed(f, args)); return {};
    case Builtin::kHtml: *result = Escaped(&AppendHtmlEscaped, args); return {};
    case Builtin::kJs: *result = Escaped(&AppendJsEscaped, args); return {};
    case Builtin::kUrlquery: *result = Escaped(&AppendQueryEscaped, args); return {};
    case Builtin::kCall: return CallFunction(args[0]);
    // What is left are the six comparisons, handled together below because they all yield a bool.
    default: break;
  }
  bool truth = false;
  errors::Error err = Compare(f, args, &truth);
  // On a failed comparison *result keeps the value it had.
  if (!err) *result = Value(truth);
  return err;
}

}  // namespace gotemplate
