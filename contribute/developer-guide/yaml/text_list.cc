#include "yaml/text_list.h"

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

std::uint32_t TextList::Word(std::size_t index) const {
  std::uint32_t word;
  std::memcpy(&word, data_.data() + index * kWord, kWord);
  return word;
}

std::string_view TextList::operator[](std::size_t index) const {
  const std::size_t texts = (1 + static_cast<std::size_t>(Word(0))) * kWord;
  const std::size_t begin = index == 0 ? 0 : Word(index);
  return std::string_view(data_).substr(texts + begin, Word(index + 1) - begin);
}

void TextList::Builder::TooLarge() { throw std::bad_alloc(); }

TextList TextList::Builder::Build() {
  TextList list;
  if (!ends_.empty()) {
    const std::uint32_t count = static_cast<std::uint32_t>(ends_.size());
    const std::size_t words = (1 + ends_.size()) * kWord;
    list.data_ = std::string(words + bytes_.size(), '\0');
    char* out = list.data_.data();
    std::memcpy(out, &count, kWord);
    std::memcpy(out + kWord, ends_.data(), ends_.size() * kWord);
    std::memcpy(out + words, bytes_.data(), bytes_.size());
  }
  Clear();
  return list;
}

void TextList::Builder::Clear() {
  bytes_.clear();
  ends_.clear();
}

}  // namespace yaml
