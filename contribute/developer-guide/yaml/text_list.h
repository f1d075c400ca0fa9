#ifndef QUELM_YAML_TEXT_LIST_H_
#define QUELM_YAML_TEXT_LIST_H_

// An ordered list of texts, the value of a list-of-text field, kept packed
// in one block: the count, where each text ends, then the texts' bytes back
// to back. A decoded file may hold hundreds of thousands of short texts in
// such lists; packed, each costs four bytes beside its own, where a vector of
// strings costs some forty, and a list is one pointer and, unless empty, one
// allocation of the exact size.
//
//   yaml::TextList verbs = {"get", "list"};
//   for (std::string_view verb : verbs) ...
//
// A list is a value: copied, compared and moved like a string. Its texts are
// views that last as long as the list is neither changed nor destroyed.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yaml {

class TextList {
 public:
  class Iterator;
  class Builder;

  TextList() = default;
  TextList(std::initializer_list<std::string_view> texts);
  TextList(const TextList& other);
  TextList(TextList&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
  TextList& operator=(const TextList& other);
  TextList& operator=(TextList&& other) noexcept;
  ~TextList() { delete[] data_; }

  std::size_t size() const { return data_ == nullptr ? 0 : Word(0); }
  bool empty() const { return data_ == nullptr; }
  std::string_view operator[](std::size_t index) const;
  Iterator begin() const;
  Iterator end() const;
  void clear();

  // The packing is canonical: equal lists hold equal blocks.
  friend bool operator==(const TextList& a, const TextList& b);

 private:
  static constexpr std::size_t kWord = sizeof(std::uint32_t);
  std::uint32_t Word(std::size_t index) const;
  std::size_t BlockSize() const;  // 0 for the empty list

  char* data_ = nullptr;  // the block, nullptr for the empty list
};

class TextList::Iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::string_view;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = std::string_view;

  Iterator() = default;
  std::string_view operator*() const { return (*list_)[index_]; }
  Iterator& operator++() {
    ++index_;
    return *this;
  }
  Iterator operator++(int) {
    Iterator before = *this;
    ++index_;
    return before;
  }
  friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

 private:
  friend class TextList;
  Iterator(const TextList* list, std::size_t index) : list_(list), index_(index) {}
  const TextList* list_ = nullptr;
  std::size_t index_ = 0;
};

// Gathers texts one by one, then packs them into a list in one allocation of
// the exact size. Reusable: Build leaves it empty, with its room kept.
class TextList::Builder {
 public:
  // Throws std::bad_alloc when the list's texts would pass 4 GiB, the most
  // a list can place, as it would for memory it cannot get. A throw leaves
  // the texts gathered so far as they were.
  void Add(std::string_view text) {
    if (text.size() > room_ - used_ || ends_.size() == kMost) Grow(text.size());
    // What can throw comes before the first change.
    ends_.push_back(static_cast<std::uint32_t>(used_ + text.size()));
    if (!text.empty()) std::memcpy(bytes_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  TextList Build();
  void Clear();

 private:
  static constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  void Grow(std::size_t more);  // room for `more` bytes more, or std::bad_alloc

  // The texts' bytes so far, [0, used_) of room_: a plain buffer, since
  // adding a text is what a large decode does most.
  std::unique_ptr<char[]> bytes_;
  std::size_t used_ = 0;
  std::size_t room_ = 0;
  std::vector<std::uint32_t> ends_;
};

inline TextList::Iterator TextList::begin() const { return Iterator(this, 0); }
inline TextList::Iterator TextList::end() const { return Iterator(this, size()); }

}  // namespace yaml

#endif  // QUELM_YAML_TEXT_LIST_H_
