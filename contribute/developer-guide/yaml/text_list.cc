/*
 * Packs texts into a single heap block and finds them again by offset arithmetic. Builder collects
 * the bytes and the end offsets separately, and Build copies both into a block of the exact size.
 * That size is not stored but worked out from the last end offset, and copying and comparing both
 * depend on it.
 */
#include "yaml/text_list.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace yaml {

// Layout: word 0 is the count n, words 1..n where each text ends (counted
// from the first text byte), then the bytes.

TextList::TextList(std::initializer_list<std::string_view> texts) {
  Builder builder;
  for (std::string_view text : texts) builder.Add(text);
  *this = builder.Build();
}

TextList::TextList(const TextList& other) {
  if (const std::size_t size = other.BlockSize(); size != 0) {
    data_ = new char[size];
    std::memcpy(data_, other.data_, size);
  }
}

TextList& TextList::operator=(const TextList& other) {
  // The copy is made before the old block is freed, so a failed allocation leaves this list
  // unchanged.
  if (this != &other) *this = TextList(other);
  return *this;
}

TextList& TextList::operator=(TextList&& other) noexcept {
  if (this != &other) {
    delete[] data_;
    data_ = std::exchange(other.data_, nullptr);
  }
  return *this;
}

void TextList::clear() {
  delete[] data_;
  data_ = nullptr;
}

bool operator==(const TextList& a, const TextList& b) {
  const std::size_t size = a.BlockSize();
  return size == b.BlockSize() && (size == 0 || std::memcmp(a.data_, b.data_, size) == 0);
}

std::uint32_t TextList::Word(std::size_t index) const {
  std::uint32_t word;
  // Copying the bytes avoids reading char storage through a std::uint32_t pointer.
  std::memcpy(&word, data_ + index * kWord, kWord);
  return word;
}

std::size_t TextList::BlockSize() const {
  if (data_ == nullptr) return 0;
  const std::size_t count = Word(0);
  // For {"get", "list"} the words are 2, 3, 7, giving 3 * 4 + 7 = 19 bytes. A block always has a
  // count of at least 1, so Word(count) is an end offset and not the count itself.
  return (1 + count) * kWord + Word(count);
}

std::string_view TextList::operator[](std::size_t index) const {
  const char* texts = data_ + (1 + static_cast<std::size_t>(Word(0))) * kWord;
  // Word(0) is the count, so the first text needs its own case. The index is not checked and must
  // be below size().
  const std::size_t begin = index == 0 ? 0 : Word(index);
  return std::string_view(texts + begin, Word(index + 1) - begin);
}

void TextList::Builder::Grow(std::size_t more) {
  // Subtracting from kMost keeps the test from overflowing; every end offset must fit in 32 bits.
  if (more > kMost - used_ || ends_.size() == kMost) throw std::bad_alloc();
  const std::size_t room = std::max({room_ * 2, used_ + more, std::size_t{256}});
  std::unique_ptr<char[]> bytes(new char[room]);
  if (used_ != 0) std::memcpy(bytes.get(), bytes_.get(), used_);
  bytes_ = std::move(bytes);
  room_ = room;
}

TextList TextList::Builder::Build() {
  TextList list;
  // An empty list stays a null pointer, never a block with count 0, which equality relies on.
  if (!ends_.empty()) {
    const std::uint32_t count = static_cast<std::uint32_t>(ends_.size());
    const std::size_t words = (1 + ends_.size()) * kWord;
    list.data_ = new char[words + used_];
    char* out = list.data_;
    std::memcpy(out, &count, kWord);
    std::memcpy(out + kWord, ends_.data(), ends_.size() * kWord);
    if (used_ != 0) std::memcpy(out + words, bytes_.get(), used_);
  }
  Clear();
  return list;
}

void TextList::Builder::Clear() {
  used_ = 0;
  ends_.clear();
}

}  // namespace yaml
