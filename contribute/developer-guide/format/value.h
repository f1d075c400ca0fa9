#ifndef QUELM_FORMAT_VALUE_H_
#define QUELM_FORMAT_VALUE_H_

// The small value model shared by the formatter and the template engine: the
// values a message or a template can print. Lists and records are views over
// data that lives elsewhere (described by a ListType or RecordType); a Value
// never copies them.

#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace format {

class Value;

// How to walk a list kind without copying it. Instances are static tables.
struct ListType {
  std::string_view name;  // the type's name in messages and %T: "[]string"
  std::size_t (*size)(const void* list);
  Value (*at)(const void* list, std::size_t index);
};

// How to read a record kind by field. Instances are static tables.
struct RecordType {
  std::string_view name;  // "types.Experiment"
  std::size_t field_count;
  std::string_view (*field_name)(std::size_t index);  // "MinKubernetesVersion"
  Value (*field)(const void* record, std::size_t index);
};

class Value {
 public:
  enum class Kind : std::uint8_t { kNil, kBool, kInt, kUint, kFloat, kComplex, kString, kList, kRecord };

  Value() = default;  // nil
  Value(bool b) : kind_(Kind::kBool) { scalar_.b = b; }
  Value(int v) : Value(static_cast<std::int64_t>(v), "int") {}
  Value(long v) : Value(static_cast<std::int64_t>(v), "int") {}
  Value(long long v) : Value(static_cast<std::int64_t>(v), "int") {}
  Value(unsigned v) : Value(static_cast<std::uint64_t>(v), "uint") {}
  Value(unsigned long v) : Value(static_cast<std::uint64_t>(v), "uint") {}
  Value(unsigned long long v) : Value(static_cast<std::uint64_t>(v), "uint") {}
  Value(double v) : kind_(Kind::kFloat), type_name_("float64") { scalar_.f = v; }
  Value(std::complex<double> v) : kind_(Kind::kComplex), type_name_("complex128") {
    scalar_.c[0] = v.real();
    scalar_.c[1] = v.imag();
  }
  // Text that outlives the Value (a message argument, a field of a record).
  Value(std::string_view s) : kind_(Kind::kString), type_name_("string"), str_(s) {}
  Value(const char* s) : Value(std::string_view(s)) {}
  Value(const std::string& s) : Value(std::string_view(s)) {}
  // Text made on the fly: the Value keeps it alive.
  Value(std::string&& s) : Value(OwnedString(std::move(s))) {}
  static Value OwnedString(std::string s) {
    auto owner = std::make_shared<const std::string>(std::move(s));
    Value v{std::string_view(*owner)};
    v.owner_ = std::move(owner);
    return v;
  }

  // Integers of a named Go type: "int", "int32" (a character), "uint8" (a byte), ...
  Value(std::int64_t v, std::string_view type_name) : kind_(Kind::kInt), type_name_(type_name) { scalar_.i = v; }
  Value(std::uint64_t v, std::string_view type_name) : kind_(Kind::kUint), type_name_(type_name) { scalar_.u = v; }

  static Value List(const ListType* type, const void* list) { return Value(Kind::kList, type, list); }
  static Value Record(const RecordType* type, const void* record) { return Value(Kind::kRecord, type, record); }
  // A list made on the fly (a part of another list): the Value keeps `owner`
  // alive, and with it `type` and `list`, which may live inside it.
  static Value OwnedList(const ListType* type, const void* list, std::shared_ptr<const void> owner) {
    Value v = List(type, list);
    v.owner_ = std::move(owner);
    return v;
  }

  Kind kind() const { return kind_; }
  bool is_nil() const { return kind_ == Kind::kNil; }
  // Go's name for the value's type, as %T prints it ("<nil>" for nil).
  std::string_view type_name() const;

  bool as_bool() const { return scalar_.b; }
  std::int64_t as_int() const { return scalar_.i; }
  std::uint64_t as_uint() const { return scalar_.u; }
  double as_float() const { return scalar_.f; }
  std::complex<double> as_complex() const { return {scalar_.c[0], scalar_.c[1]}; }
  std::string_view as_string() const { return str_; }

  const ListType* list_type() const { return static_cast<const ListType*>(type_); }
  const RecordType* record_type() const { return static_cast<const RecordType*>(type_); }
  const void* data() const { return scalar_.data; }
  std::size_t size() const { return list_type()->size(scalar_.data); }  // lists only
  Value at(std::size_t i) const { return list_type()->at(scalar_.data, i); }
  Value field(std::size_t i) const { return record_type()->field(scalar_.data, i); }

 private:
  Value(Kind kind, const void* type, const void* data) : kind_(kind), type_(type) { scalar_.data = data; }

  Kind kind_ = Kind::kNil;
  std::string_view type_name_;  // scalars only
  const void* type_ = nullptr;  // ListType or RecordType
  union {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double f;
    double c[2];
    const void* data;
  } scalar_{};
  std::string_view str_;
  std::shared_ptr<const void> owner_;  // keeps made text or lists alive
};

inline std::string_view Value::type_name() const {
  switch (kind_) {
    case Kind::kNil: return "<nil>";
    case Kind::kBool: return "bool";
    case Kind::kList: return list_type()->name;
    case Kind::kRecord: return record_type()->name;
    default: return type_name_;
  }
}

}  // namespace format

#endif  // QUELM_FORMAT_VALUE_H_
