// TextList::Builder when memory runs out. This program replaces the global
// allocation functions, so that a test can make allocations fail from a
// chosen one on; no other test shares them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "yaml/text_list.h"

namespace {

// How many allocations of this thread may still succeed; negative: all.
thread_local long allocations_left = -1;

void* Allocate(std::size_t size) {
  if (allocations_left == 0) throw std::bad_alloc();
  if (allocations_left > 0) --allocations_left;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Allocations fail, from the `succeeding`+1st on, while it lives.
class FailingAllocations {
 public:
  explicit FailingAllocations(long succeeding) { allocations_left = succeeding; }
  ~FailingAllocations() { allocations_left = -1; }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t& /*unused*/) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t& /*unused*/) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t& /*unused*/) noexcept { std::free(block); }

namespace yaml {
namespace {

TextList ListOf(const std::vector<std::string>& texts) {
  TextList::Builder builder;
  for (const std::string& text : texts) builder.Add(text);
  return builder.Build();
}

// Each text is added with allocations failing from each one it makes on:
// a throw leaves the texts before it, and the builder goes on from there.
TEST(TextListBuilder, AnAddThatCannotAllocateChangesNothing) {
  const std::vector<std::string> texts = {"a", "b", std::string(300, 'x'), "c", "d", std::string(600, 'y')};
  int throws = 0;
  for (std::size_t failing = 0; failing < texts.size(); ++failing) {
    const std::vector<std::string> before(texts.begin(), texts.begin() + static_cast<long>(failing));
    for (long succeeding = 0;; ++succeeding) {
      TextList::Builder builder;
      for (const std::string& text : before) builder.Add(text);
      bool threw = false;
      {
        const FailingAllocations failing_allocations(succeeding);
        try {
          builder.Add(texts[failing]);
        } catch (const std::bad_alloc&) {
          threw = true;
        }
      }
      if (!threw) break;
      ++throws;
      builder.Add("after");
      std::vector<std::string> expected = before;
      expected.emplace_back("after");
      EXPECT_TRUE(builder.Build() == ListOf(expected)) << "text " << failing << ", allocation " << succeeding;
    }
  }
  // Growing the bytes, the ends, or both.
  EXPECT_GE(throws, 6);
}

}  // namespace
}  // namespace yaml
