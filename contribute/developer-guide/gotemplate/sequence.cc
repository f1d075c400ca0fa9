/*
 * Implements len, index and slice over format values, checking kinds and bounds first and writing
 * *result only on success. Slicing text builds a new string, while slicing a list copies no
 * elements: MakeWindow wraps the original list in a ListWindow, which behaves as a list through
 * its own size and element functions, so Length and Index need no case for it. Slice alone looks
 * for a window, to learn how far it may grow and to keep windows from nesting.
 */
#include "gotemplate/sequence.h"

#include <cstdint>
#include <memory>
#include <string>

#include "format/format.h"

namespace gotemplate {
namespace {

using format::Value;
using Kind = Value::Kind;

// A window onto a list that lives elsewhere: the result of slicing it.
// `base` is always an original list, never another window.
struct ListWindow {
  // Lives inside the window because the value made from it points here; the shared pointer handed
  // to OwnedList covers both.
  format::ListType type;
  Value base;
  std::size_t offset;
  std::size_t length;
  // Counted from offset, not from the start of base, and never less than length.
  std::size_t capacity;
};

std::size_t WindowSize(const void* list) { return static_cast<const ListWindow*>(list)->length; }

Value WindowAt(const void* list, std::size_t i) {
  const auto* window = static_cast<const ListWindow*>(list);
  return window->base.at(window->offset + i);
}

// The address of WindowSize serves as the type tag: only MakeWindow puts it in a list type, so a
// match makes the cast of data() valid. Other lists give nullptr.
const ListWindow* AsWindow(const Value& list) {
  return list.list_type()->size == &WindowSize ? static_cast<const ListWindow*>(list.data()) : nullptr;
}

// How far a list may be resliced: a window keeps the room behind its end.
std::size_t Capacity(const Value& list) {
  const ListWindow* window = AsWindow(list);
  return window != nullptr ? window->capacity : list.size();
}

// Callers must have checked low <= high <= the capacity of `list`. Offsets add up instead of
// nesting: slicing 1:3 from five elements gives offset 1, length 2, capacity 4; slicing that 1:4
// gives offset 2, length 3, capacity 3 on the same base.
Value MakeWindow(const Value& list, std::size_t low, std::size_t high, std::size_t capacity) {
  const ListWindow* inner = AsWindow(list);
  auto window = std::make_shared<ListWindow>(ListWindow{
      .type = {list.type_name(), &WindowSize, &WindowAt},
      .base = inner != nullptr ? inner->base : list,
      .offset = (inner != nullptr ? inner->offset : 0) + low,
      .length = high - low,
      .capacity = capacity,
  });
  const ListWindow* raw = window.get();
  return Value::OwnedList(&raw->type, raw, std::move(window));
}

errors::Error Failure(std::string message) { return errors::Error::New(std::move(message)); }

// An index operand as an offset into something of `limit` elements.
errors::Error ToIndex(const Value& index, std::size_t limit, std::size_t* result) {
  std::int64_t x = 0;
  switch (index.kind()) {
    case Kind::kInt: x = index.as_int(); break;
    // Values of 2^63 and above turn negative here and are then refused by the x < 0 test, so the
    // message shows the negative number.
    case Kind::kUint: x = static_cast<std::int64_t>(index.as_uint()); break;
    case Kind::kNil: return Failure("cannot index slice/array with nil");
    default: return Failure(format::Sprintf("cannot index slice/array with type %s", index.type_name()));
  }
  // x == limit passes because a slice bound may equal the length or capacity; IndexOnce refuses it
  // separately.
  if (x < 0 || static_cast<std::uint64_t>(x) > limit) return Failure(format::Sprintf("index out of range: %d", x));
  *result = static_cast<std::size_t>(x);
  return {};
}

errors::Error IndexOnce(const Value& item, const Value& index, Value* result) {
  const bool is_text = item.kind() == Kind::kString;
  if (!is_text && item.kind() != Kind::kList) {
    if (item.is_nil()) return Failure("index of untyped nil");
    return Failure(format::Sprintf("can't index item of type %s", item.type_name()));
  }
  const std::size_t length = is_text ? item.as_string().size() : item.size();
  std::size_t i = 0;
  if (errors::Error err = ToIndex(index, length, &i)) return err;
  // The bound check above admits i == length, as the language's own does;
  // the element access then fails with the runtime's words.
  if (i == length) return Failure(is_text ? "reflect: string index out of range" : "reflect: slice index out of range");
  *result = is_text ? Value(static_cast<std::uint64_t>(static_cast<unsigned char>(item.as_string()[i])), "uint8")
                    : item.at(i);
  return {};
}

}  // namespace

errors::Error Length(const Value& item, Value* result) {
  std::size_t length = 0;
  switch (item.kind()) {
    case Kind::kString: length = item.as_string().size(); break;
    case Kind::kList: length = item.size(); break;
    case Kind::kNil: return Failure("reflect: call of reflect.Value.Type on zero Value");
    default: return Failure(format::Sprintf("len of type %s", item.type_name()));
  }
  *result = Value(static_cast<std::int64_t>(length), "int");
  return {};
}

errors::Error Index(const Value& item, std::span<const Value> indexes, Value* result) {
  if (item.is_nil()) return Failure("index of untyped nil");
  // With no indexes the item itself is the result. Otherwise each step reads from `current` and
  // writes to a separate `next`, so the operand stays intact while it is being indexed.
  Value current = item;
  for (const Value& index : indexes) {
    Value next;
    if (errors::Error err = IndexOnce(current, index, &next)) return err;
    current = std::move(next);
  }
  *result = std::move(current);
  return {};
}

errors::Error Slice(const Value& item, std::span<const Value> indexes, Value* result) {
  if (item.is_nil()) return Failure("slice of untyped nil");
  if (indexes.size() > 3) return Failure(format::Sprintf("too many slice indexes: %d", indexes.size()));
  const bool is_text = item.kind() == Kind::kString;
  if (is_text && indexes.size() == 3) return Failure("cannot 3-index slice a string");
  if (!is_text && item.kind() != Kind::kList) {
    return Failure(format::Sprintf("can't slice item of type %s", item.type_name()));
  }
  const std::size_t length = is_text ? item.as_string().size() : item.size();
  const std::size_t capacity = is_text ? length : Capacity(item);
  // Omitted bounds keep these defaults, the whole visible length; the third slot is read only when
  // three indexes are given.
  std::size_t bounds[3] = {0, length, 0};
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    // Checked against capacity, not length, so a window of length 2 and capacity 4 can be resliced
    // 0:4 to reach elements behind its end. For text the two are equal.
    if (errors::Error err = ToIndex(indexes[i], capacity, &bounds[i])) return err;
  }
  if (bounds[0] > bounds[1]) return Failure(format::Sprintf("invalid slice index: %d > %d", bounds[0], bounds[1]));
  if (indexes.size() == 3 && bounds[1] > bounds[2]) {
    return Failure(format::Sprintf("invalid slice index: %d > %d", bounds[1], bounds[2]));
  }
  if (is_text) {
    *result = Value::OwnedString(std::string(item.as_string().substr(bounds[0], bounds[1] - bounds[0])));
    return {};
  }
  // Capacity is counted from the new start: 1:3 on five elements leaves 4, while 1:3:4 leaves 3.
  const std::size_t new_capacity = (indexes.size() == 3 ? bounds[2] : capacity) - bounds[0];
  *result = MakeWindow(item, bounds[0], bounds[1], new_capacity);
  return {};
}

}  // namespace gotemplate
