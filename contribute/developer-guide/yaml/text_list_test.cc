/*
 * Checks TextList from outside: order and content survive packing, equality goes by items, and
 * copies and builders do not share state. The tests read lists back through Items, which walks
 * each one by iterator and by index and expects both to agree.
 */
#include "yaml/text_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yaml {
namespace {

std::vector<std::string> Items(const TextList& list) {
  std::vector<std::string> items;
  for (std::string_view text : list) items.emplace_back(text);
  EXPECT_EQ(items.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], items[i]) << i;
  return items;
}

TEST(TextList, KeepsEveryTextInOrder) {
  const std::string long_text(300, 'x');
  // The explicit length keeps the NUL and what follows it.
  const std::string with_nul("a\0b", 3);
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"", ""},
      {"get"},
      {"", "apps", "batch7"},
      {long_text, "", "pods/log", with_nul},
  };
  for (const auto& texts : cases) {
    TextList::Builder builder;
    for (const std::string& text : texts) builder.Add(text);
    const TextList list = builder.Build();
    EXPECT_EQ(Items(list), texts);
    EXPECT_EQ(list.empty(), texts.empty());
  }
}

TEST(TextList, ComparesByItems) {
  EXPECT_EQ(TextList({"a", "b"}), TextList({"a", "b"}));
  EXPECT_FALSE(TextList({"ab"}) == TextList({"a", "b"}));
  EXPECT_FALSE(TextList({""}) == TextList());
  // Both blocks have the same size and text bytes; only the end offsets differ, 1, 1 against 0, 1.
  EXPECT_FALSE(TextList({"a", ""}) == TextList({"", "a"}));
  TextList cleared = {"x"};
  cleared.clear();
  EXPECT_EQ(cleared, TextList());
}

TEST(TextList, ACopyIsIndependentAndABuilderIsReusable) {
  TextList::Builder builder;
  builder.Add("first");
  builder.Add("second");
  TextList original = builder.Build();
  const TextList copy = original;
  original = TextList({"changed"});
  EXPECT_EQ(Items(copy), (std::vector<std::string>{"first", "second"}));
  builder.Add("again");
  EXPECT_EQ(Items(builder.Build()), std::vector<std::string>{"again"});
  // Nothing was added since the last Build, so leftovers would show here.
  EXPECT_TRUE(builder.Build().empty());
}

}  // namespace
}  // namespace yaml
