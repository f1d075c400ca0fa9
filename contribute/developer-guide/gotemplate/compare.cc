/*
 * Equality and ordering of template values. Equality first sorts both operands into classes: basic
 * kinds compare by value, while nil, lists and records take a path of their own with special rules
 * for nil and for what can be compared at all. Ordering accepts only basic kinds, and of those not
 * bool or complex. Signed and unsigned integers may be mixed in both, but an integer and a float
 * may not.
 */
#include "gotemplate/compare.h"

#include <string>

#include "format/format.h"

namespace gotemplate {
namespace {

using format::Value;
using Kind = Value::Kind;

constexpr const char kIncompatible[] = "incompatible types for comparison";
constexpr const char kInvalidType[] = "invalid type for comparison";

bool IsBasic(Kind k) {
  switch (k) {
    case Kind::kBool: case Kind::kInt: case Kind::kUint: case Kind::kFloat: case Kind::kComplex: case Kind::kString:
      return true;
    default:
      return false;
  }
}

// The kind a comparison sees: every non-basic value (nil, list, record)
// falls into one class, kNil.
Kind ComparisonKind(const Value& v) { return IsBasic(v.kind()) ? v.kind() : Kind::kNil; }

// An empty list counts as nil in equality, so it equals nil and any other empty list.
bool IsNilLike(const Value& v) {
  return v.is_nil() || (v.kind() == Kind::kList && v.size() == 0);
}

// Reads both operands through the kind of a, so the caller must already know that the kinds are
// equal.
bool EqualBasic(const Value& a, const Value& b) {
  switch (a.kind()) {
    case Kind::kBool: return a.as_bool() == b.as_bool();
    case Kind::kInt: return a.as_int() == b.as_int();
    case Kind::kUint: return a.as_uint() == b.as_uint();
    case Kind::kFloat: return a.as_float() == b.as_float();
    case Kind::kComplex: return a.as_complex() == b.as_complex();
    case Kind::kString: return a.as_string() == b.as_string();
    default: return false;
  }
}

// Mixed signedness compares by value: a negative int equals no uint.
bool EqualMixedIntegers(const Value& a, const Value& b) {
  // The sign is tested before the cast, as -1 cast to 64 unsigned bits would become the largest
  // uint.
  if (a.kind() == Kind::kInt) return a.as_int() >= 0 && static_cast<std::uint64_t>(a.as_int()) == b.as_uint();
  return b.as_int() >= 0 && a.as_uint() == static_cast<std::uint64_t>(b.as_int());
}

bool IsMixedIntegers(Kind a, Kind b) {
  return (a == Kind::kInt && b == Kind::kUint) || (a == Kind::kUint && b == Kind::kInt);
}

bool SameType(const Value& a, const Value& b) {
  // Two descriptors with the same name count as one type; the pointer test just settles the common
  // case first.
  return a.record_type() == b.record_type() || a.record_type()->name == b.record_type()->name;
}

// Records compare with == only when no field, however deep, is a list.
bool IsComparable(const Value& v) {
  if (v.kind() == Kind::kList) return false;
  if (v.kind() != Kind::kRecord) return true;
  for (std::size_t i = 0; i < v.record_type()->field_count; ++i) {
    if (!IsComparable(v.field(i))) return false;
  }
  return true;
}

// == on two comparable values of the nil/list/record class.
bool EqualComparable(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  // Same kind, neither basic nor a record, and lists were ruled out by IsComparable: what remains
  // is two nils, which are equal.
  if (a.kind() != Kind::kRecord) return IsBasic(a.kind()) ? EqualBasic(a, b) : true;
  if (!SameType(a, b)) return false;
  for (std::size_t i = 0; i < a.record_type()->field_count; ++i) {
    const Value fa = a.field(i), fb = b.field(i);
    if (fa.kind() != fb.kind()) return false;
    if (!(IsBasic(fa.kind()) ? EqualBasic(fa, fb) : EqualComparable(fa, fb))) return false;
  }
  return true;
}

Value TypeName(const Value& v) { return Value(v.type_name()); }

errors::Error EqualComposite(const Value& a, const Value& b, bool* result) {
  const bool kinds_match = a.kind() == b.kind() || a.is_nil() || b.is_nil();
  if (!kinds_match) {
    return errors::Error::New(format::Sprintf("non-comparable types %s: %v, %s: %v", a, TypeName(a), TypeName(b), b));
  }
  // If either side is nil or an empty list, the answer is whether both are. So a nonempty list
  // against nil is false without an error, even though lists can't otherwise be compared.
  if (IsNilLike(a) || IsNilLike(b)) {
    *result = IsNilLike(a) == IsNilLike(b);
    return {};
  }
  // Both operands now have the same kind, so testing b is enough to stop two nonempty lists; a
  // record holding a list stops here too.
  if (!IsComparable(b)) return errors::Error::New(format::Sprintf("non-comparable type %s: %v", b, TypeName(b)));
  *result = EqualComparable(a, b);
  return {};
}

errors::Error EqualOne(const Value& a, const Value& b, bool* result) {
  const Kind ka = ComparisonKind(a), kb = ComparisonKind(b);
  *result = false;
  if (ka != kb) {
    // Different classes are an error unless both are integers or one side is nil: 1 against "a"
    // fails, 1 against nil is simply false.
    if (IsMixedIntegers(ka, kb)) {
      *result = EqualMixedIntegers(a, b);
    } else if (!a.is_nil() && !b.is_nil()) {
      return errors::Error::New(kIncompatible);
    }
    return {};
  }
  if (ka != Kind::kNil) {
    *result = EqualBasic(a, b);
    return {};
  }
  return EqualComposite(a, b, result);
}

bool LessBasic(const Value& a, const Value& b) {
  switch (a.kind()) {
    case Kind::kInt: return a.as_int() < b.as_int();
    case Kind::kUint: return a.as_uint() < b.as_uint();
    case Kind::kFloat: return a.as_float() < b.as_float();
    case Kind::kString: return a.as_string() < b.as_string();
    default: return false;
  }
}

bool LessMixedIntegers(const Value& a, const Value& b) {
  // A negative int is below every uint, so -1 < 0 holds without a cast; the other way round, no
  // uint is below a negative int.
  if (a.kind() == Kind::kInt) return a.as_int() < 0 || static_cast<std::uint64_t>(a.as_int()) < b.as_uint();
  return b.as_int() >= 0 && a.as_uint() < static_cast<std::uint64_t>(b.as_int());
}

}  // namespace

errors::Error Equal(const Value& first, std::span<const Value> others, bool* result) {
  *result = false;
  if (others.empty()) return errors::Error::New("missing argument for comparison");
  // True as soon as one operand matches, and later ones are not looked at: "eq 1 1 \"a\"" is true,
  // while "eq 1 \"a\" 1" fails at the text before it reaches the match.
  for (const Value& other : others) {
    if (errors::Error err = EqualOne(first, other, result)) return err;
    if (*result) return {};
  }
  return {};
}

errors::Error Less(const Value& a, const Value& b, bool* result) {
  *result = false;
  // Unlike equality, ordering has no answer for nil, so nil is refused along with lists and
  // records.
  if (!IsBasic(a.kind()) || !IsBasic(b.kind())) return errors::Error::New(kInvalidType);
  if (a.kind() != b.kind()) {
    if (!IsMixedIntegers(a.kind(), b.kind())) return errors::Error::New(kIncompatible);
    *result = LessMixedIntegers(a, b);
    return {};
  }
  // Tested after the kinds are compared, so a bool against an int reports incompatible types and a
  // bool against a bool an invalid type.
  if (a.kind() == Kind::kBool || a.kind() == Kind::kComplex) return errors::Error::New(kInvalidType);
  *result = LessBasic(a, b);
  return {};
}

errors::Error LessOrEqual(const Value& a, const Value& b, bool* result) {
  // For 2 and 2, Less gives false and the equality below makes it true. Once Less has succeeded,
  // both are basic and of one kind or mixed integers, so Equal can't fail.
  if (errors::Error err = Less(a, b, result); err || *result) return err;
  return Equal(a, std::span<const Value>(&b, 1), result);
}

}  // namespace gotemplate
