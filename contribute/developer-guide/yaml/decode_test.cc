// The decoder's general behaviour over a small record: aliases and merges,
// refusals and their precedence, limits, encodings, hostile bytes. The
// attribute file's own rules are tested with its records (types/).
#include "yaml/decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/error_matchers.h"
#include "yaml/schema.h"

namespace yaml {
namespace {

struct Item {
  std::string Name{};
  TextList Tags{};
  friend bool operator==(const Item&, const Item&) = default;
};

struct Doc {
  std::string Text{};
  std::string Other{};
  bool Flag = false;
  TextList List{};
  Item Nested{};
  std::vector<Item> Items{};
  friend bool operator==(const Doc&, const Doc&) = default;
};

constexpr Field kItemFields[] = {
    TextField<&Item::Name>("Name", "name"),
    TextListField<&Item::Tags>("Tags", "tags"),
};
constexpr RecordSchema kItemSchema = Record<Item>("test.Item", kItemFields);
constexpr RecordListSchema kItemList = RecordList<Item>("[]test.Item", &kItemSchema);
constexpr Field kDocFields[] = {
    TextField<&Doc::Text>("Text", "text"),
    TextField<&Doc::Other>("Other", "other"),
    FlagField<&Doc::Flag>("Flag", "flag"),
    TextListField<&Doc::List>("List", "list"),
    RecordField<&Doc::Nested, &kItemSchema>("Nested", "nested"),
    RecordListField<&Doc::Items, &kItemList>("Items", "items"),
};
constexpr RecordSchema kDocSchema = Record<Doc>("test.Doc", kDocFields);

struct Decoded {
  Doc doc;
  errors::Error outcome{};
  std::string error{};  // the outcome's message
};

Decoded DecodeDoc(std::string_view text) {
  Decoded decoded;
  decoded.outcome = Decode(text, kDocSchema, &decoded.doc);
  decoded.error = decoded.outcome.message();
  return decoded;
}

struct Case {
  std::string_view text;
  Doc doc;
};

void ExpectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Decoded decoded = DecodeDoc(c.text);
    EXPECT_THAT(decoded.outcome, errors::IsOk()) << c.text;
    EXPECT_TRUE(decoded.doc == c.doc) << c.text;
  }
}

struct Failure {
  std::string text;
  std::string_view message;
};

void ExpectFails(const std::vector<Failure>& cases) {
  for (const Failure& c : cases) EXPECT_EQ(DecodeDoc(c.text).error, c.message) << c.text.substr(0, 200);
}

constexpr std::string_view kMergeRefusal = "yaml: map merge requires map or sequence of maps as the value";

TEST(Decode, AliasesPlayTheirAnchoredNodeAgain) {
  ExpectDecodes({
      {"text: &t hello\nother: *t\nlist: [*t, *t]\n", {.Text = "hello", .Other = "hello", .List = {"hello", "hello"}}},
      {"x: &l [a, b]\nlist: *l\n", {.List = {"a", "b"}}},
      {"x: &i {name: n, tags: [t]}\nnested: *i\nitems: [*i, *i]\n",
       {.Nested = {"n", {"t"}}, .Items = {{"n", {"t"}}, {"n", {"t"}}}}},
      // An anchor names the node last given that name when the alias is read.
      {"a: &x {name: p}\nb: &y [*x]\nc: &x {name: q}\nitems: *y\nnested: *x\n",
       {.Nested = {"q", {}}, .Items = {{"p", {}}}}},
      // Anchors inside skipped values still count.
      {"skipped: [&k text, &v value]\n*k : *v\n", {.Text = "value"}},
      // An alias as a key is never a merge key.
      {"x: &m <<\n*m : a\n", {}},
      {"unknown: &u !!int abc\ntext: ok\n", {.Text = "ok"}},
  });
}

TEST(Decode, MergeKeysFollowYaml) {
  ExpectDecodes({
      {"b: &b {text: base, other: base}\n<<: *b\nother: mine\n", {.Text = "base", .Other = "mine"}},
      // The mapping's own keys win wherever they stand.
      {"b: &b {text: base, other: base}\nother: mine\n<<: *b\n", {.Text = "base", .Other = "mine"}},
      // Earlier mappings of a list win over later ones.
      {"<<: [{text: first}, {text: second, other: second}]\n", {.Text = "first", .Other = "second"}},
      // A second "<<" merges again over the first.
      {"<<: {text: first}\n<<: {text: second}\n", {.Text = "second"}},
      {"nested: {<<: {name: n, tags: [a]}, tags: [b]}\n", {.Nested = {"n", {"b"}}}},
      {"i: &i {name: n}\nitems: [{<<: *i}, {<<: *i, name: m}]\n", {.Items = {{"n", {}}, {"m", {}}}}},
      // Merged mappings merge in turn, under the same precedence.
      {"a: &a {text: a, other: a}\nb: &b {<<: *a, text: b}\n<<: *b\nother: mine\n", {.Text = "b", .Other = "mine"}},
      {"!!merge <<: {text: tagged}\n", {.Text = "tagged"}},
      {"'<<': {text: quoted}\n", {}},
  });
}

// A merged pair whose key the mapping has itself is never inserted: its value
// is not kept, and its type errors are not reported, whichever key comes first.
TEST(Decode, MergedPairsOverriddenByTheMappingAreNotInserted) {
  ExpectDecodes({
      {"<<: {list: chaos}\nlist: [a]\n", {.List = {"a"}}},
      {"list: [a]\n<<: {list: chaos}\n", {.List = {"a"}}},
      {"m: &m {list: chaos, flag: 1}\n<<: *m\nlist: [a]\nflag: yes\n", {.Flag = true, .List = {"a"}}},
      {"<<: [{text: t}, {list: chaos}]\nlist: [a]\n", {.Text = "t", .List = {"a"}}},
      {"nested: {<<: {tags: chaos}, tags: [b]}\n", {.Nested = {"", {"b"}}}},
      {"items: [{<<: {tags: chaos, name: n}, tags: [b]}, {tags: [c], <<: {tags: chaos}}]\n",
       {.Items = {{"n", {"b"}}, {"", {"c"}}}}},
      // Errors deep inside the merged value go with it.
      {"<<: {items: [{tags: chaos}], nested: {name: [x]}}\nitems: []\nnested: {}\n", {}},
      // The own value stands alone: nothing of the merged record is left.
      {"<<: {nested: {name: merged, tags: [t]}}\nnested: {tags: [b]}\n", {.Nested = {"", {"b"}}}},
      // Down a chain of merges: each mapping's own key wins over what it merges.
      {"a: &a {list: chaos}\nb: &b {<<: *a, list: [x]}\n<<: *b\n", {.List = {"x"}}},
      {"a: &a {list: chaos}\nb: &b {<<: *a}\n<<: *b\nlist: [r]\n", {.List = {"r"}}},
      // A merge inside a merged value: each mapping withdraws its own.
      {"<<: {nested: {<<: {tags: chaos}, tags: [b]}}\n", {.Nested = {"", {"b"}}}},
  });
  // Merged through ninety mappings (flow collections nest a hundred deep at
  // most), the pair is still the own key's.
  std::string deep = "text: t\n";
  for (int i = 0; i < 90; ++i) deep += "<<: {";
  deep += "list: chaos, flag: [x]";
  for (int i = 0; i < 90; ++i) deep += "}";
  const Decoded withdrawn = DecodeDoc(deep + "\nlist: [a]\n");
  EXPECT_EQ(withdrawn.error, "yaml: unmarshal errors:\n  line 2: cannot unmarshal !!seq into bool");
  EXPECT_TRUE(withdrawn.doc == (Doc{.Text = "t", .List = {"a"}}));
  ExpectFails({
      // A merged pair that stands keeps its error; so does an own key given twice.
      {"<<: {list: chaos}\ntext: t\n",
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `chaos` into []string"},
      {"<<: {list: chaos, text: [x]}\nlist: [a]\n",
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!seq into string"},
      {"list: chaos\nlist: [a]\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `chaos` into []string"},
      {"nested: {<<: {tags: chaos}, name: n}\nnested: {tags: [b]}\n",
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `chaos` into []string"},
  });
  ExpectFails({
      {"<<: text\n", kMergeRefusal},
      {"<<: ~\n", kMergeRefusal},
      {"<<: [{text: a}, b]\n", kMergeRefusal},
      {"<<: [[a]]\n", kMergeRefusal},
      {"l: &l [{text: a}]\n<<: *l\n", kMergeRefusal},
      {"s: &s a\n<<: [*s]\n", kMergeRefusal},
  });
}

// A merged pair and the mapping's own pair for the same key, in a mapping at
// the top, in `nested` or in an item of `items`.
struct Override {
  std::string_view within;  // "", "nested" or "items"
  std::string_view merged;  // "<<" and its value, holding the pair
  std::string_view own;
  Doc doc;                     // decoded with the own pair on either side
  std::string_view standing;  // the message without the own pair
};

std::string InMapping(std::string_view within, std::string_view first, std::string_view second = {}) {
  // An anchored scalar for merges that name one.
  std::string text = "s: &s a\n";
  if (within.empty()) return text.append(first).append("\n").append(second).append("\n");
  text.append(within).append(within == "items" ? ": [{" : ": {").append(first);
  if (!second.empty()) text.append(", ").append(second);
  return text.append(within == "items" ? "}]\n" : "}\n");
}

// Whatever a merged pair's value would give, refusal or type error, counts
// for nothing when the mapping has the key itself, on either side of the
// "<<"; without that key, it stands.
TEST(Decode, AnOverriddenMergedPairIsNeverDecoded) {
  const std::string_view unsatisfiable = "yaml: cannot decode !!str `abc` as a !!int";
  const std::string_view base64 = "yaml: !!binary value contains invalid base64 data";
  const std::vector<Override> cases = {
      {"", "<<: {other: o, items: [{<<: x}]}", "items: []", {.Other = "o"}, kMergeRefusal},
      {"", "<<: {other: o, nested: {<<: *s}}", "nested: {name: n}", {.Other = "o", .Nested = {"n", {}}},
       kMergeRefusal},
      {"", "<<: {other: o, nested: {<<: [[a]]}}", "nested: {}", {.Other = "o"}, kMergeRefusal},
      {"", "<<: {other: o, text: !!int abc}", "text: t", {.Text = "t", .Other = "o"}, unsatisfiable},
      {"", "<<: {other: o, text: !!binary aGk}", "text: t", {.Text = "t", .Other = "o"}, base64},
      {"", "<<: {other: o, nested: {!!int abc: v}}", "nested: {}", {.Other = "o"}, unsatisfiable},
      {"", "<<: {other: o, list: chaos}", "list: [a]", {.Other = "o", .List = {"a"}},
       "yaml: unmarshal errors:\n  line 2: cannot unmarshal !!str `chaos` into []string"},
      // Down a chain of merges.
      {"", "a: &a {text: !!int abc}\nb: &b {<<: *a}\n<<: *b", "text: t", {.Text = "t"}, unsatisfiable},
      {"", "<<: [{other: o}, {text: !!binary aGk}]", "text: t", {.Text = "t", .Other = "o"}, base64},
      // Deep inside the merged value.
      {"", "<<: {nested: {tags: [!!int abc]}}", "nested: {}", {}, unsatisfiable},
      {"", "<<: {items: [{name: n}, {<<: {name: !!binary aGk}}]}", "items: [{}]", {.Items = {{}}}, base64},
      // In nested mappings.
      {"nested", "<<: {tags: [t], name: !!int abc}", "name: n", {.Nested = {"n", {"t"}}}, unsatisfiable},
      {"items", "<<: {name: n, tags: [!!binary aGk]}", "tags: []", {.Items = {{"n", {}}}}, base64},
      {"items", "<<: {tags: chaos}", "tags: [b]", {.Items = {{"", {"b"}}}},
       "yaml: unmarshal errors:\n  line 2: cannot unmarshal !!str `chaos` into []string"},
  };
  for (const Override& c : cases) {
    const std::string standing = InMapping(c.within, c.merged);
    EXPECT_EQ(DecodeDoc(standing).error, c.standing) << standing;
    for (const std::string& text : {InMapping(c.within, c.merged, c.own), InMapping(c.within, c.own, c.merged)}) {
      const Decoded decoded = DecodeDoc(text);
      EXPECT_THAT(decoded.outcome, errors::IsOk()) << text;
      EXPECT_TRUE(decoded.doc == c.doc) << text;
    }
  }
}

// A refusal inside a merged pair waits for its mapping's end, when no own
// key can withdraw it any more; the mapping's own pairs come first.
TEST(Decode, ARefusalInAMergedPairCountsWhenItsMappingEnds) {
  ExpectDecodes({
      // The shape: a merge inside a list of the merged value.
      {"<<: {items: [{<<: x}]}\nitems: []\n", {}},
      // A mapping inside the merged value withdraws its own merged pair.
      {"<<: {nested: {<<: {name: !!int a}, name: n}}\n", {.Nested = {"n", {}}}},
      {"<<: {items: [{<<: {name: !!int a}}, {name: b}]}\nitems: []\n", {}},
  });
  ExpectFails({
      {"<<: {text: !!int abc}\nother: !!binary aGk\n", "yaml: !!binary value contains invalid base64 data"},
      {"<<: [{text: !!int abc}, {other: !!binary aGk}]\n", "yaml: cannot decode !!str `abc` as a !!int"},
      {"<<: [{text: !!int abc}, {other: !!binary aGk}]\ntext: t\n",
       "yaml: !!binary value contains invalid base64 data"},
      {"<<: {text: !!int abc}\nlist: chaos\n", "yaml: cannot decode !!str `abc` as a !!int"},
      // Settled at the end of its item, before the next item is decoded.
      {"items: [{<<: {name: !!int abc}}, {name: !!binary aGk}]\n", "yaml: cannot decode !!str `abc` as a !!int"},
      // A later item's key is not the one it was merged into.
      {"<<: {items: [{<<: {name: !!int abc}}, {name: b}]}\n", "yaml: cannot decode !!str `abc` as a !!int"},
      // The reader's own refusals stop the decode wherever they are met.
      {"<<: {nested: &n {<<: *n}}\nnested: {}\n", "yaml: anchor 'n' value contains itself"},
  });
}

TEST(Decode, SelfContainingAnchorsAreRefusedWhenExpanded) {
  ExpectFails({
      {"nested: &n {<<: *n}\n", "yaml: anchor 'n' value contains itself"},
      {"a: &a {<<: [{text: x}, *a]}\n<<: *a\n", "yaml: anchor 'a' value contains itself"},
      {"&r {nested: &n {<<: *r}, <<: *n}\n", "yaml: anchor 'r' value contains itself"},
      // Refused by its shape, the alias is not expanded: a type error.
      {"list: &l [a, *l]\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!seq into string"},
      // Expanded, the node holds the alias where it is not decoded again.
      {"items: &i [{tags: *i}]\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!map into string"},
      // Its rest is read ahead, and a problem there wins as any other.
      {"&r {text: a, nested: *r, list: [\n", "yaml: line 1: did not find expected node content"},
      {"&r {text: a, nested: *r, other: *nowhere}\n", "yaml: unknown anchor 'nowhere' referenced"},
  });
  // Skipped, it is not expanded at all.
  EXPECT_THAT(DecodeDoc("skipped: &s [*s]\n").outcome, errors::IsOk());
}

TEST(Decode, AnAliasInsideTheNodeItNamesSeesTheWholeNode) {
  ExpectDecodes({
      // The expansion holds what follows the alias, and the later keys
      // decode after it, as if the document had been read first.
      {"&r {text: a, nested: *r, name: n, nested: {tags: [t]}, other: o}\n",
       {.Text = "a", .Other = "o", .Nested = {"n", {"t"}}}},
      {"&r\nname: n\nitems: [*r, *r]\ntags: [t]\n", {.Items = {{"n", {"t"}}, {"n", {"t"}}}}},
      // Met again inside another alias's expansion, while still being read.
      {"&r {items: &l [*r], nested: *r, items: *l, name: n}\n", {.Nested = {"n", {}}, .Items = {{"n", {}}}}},
  });
}

TEST(Decode, TypeErrorsNameTheAnchoredNode) {
  ExpectFails({
      {"x: &m {a: b}\n\ntext: *m\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!map into string"},
      {"x: &s some text here\nlist: *s\n",
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `some te...` into []string"},
  });
}

TEST(Decode, KeysDecodeAsText) {
  ExpectDecodes({
      {"\"text\": quoted\n", {.Text = "quoted"}},
      {"!!binary dGV4dA==: binary\n", {.Text = "binary"}},
      {"~: null key\n1: number\ntrue: bool\n", {}},
  });
  ExpectFails({
      {"[a]: b\ntext: kept\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!seq into string"},
      {"? {a: b}\n: c\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!map into string"},
      {"!!int key: v\n", "yaml: cannot decode !!str `key` as a !!int"},
  });
  EXPECT_EQ(DecodeDoc("[a]: b\ntext: kept\n").doc.Text, "kept");
}

TEST(Decode, ExplicitTagsOnScalars) {
  ExpectDecodes({
      {"flag: !!bool \"true\"\n", {.Flag = true}},
      {"text: !!str 123\nother: !!float 1\n", {.Text = "123", .Other = "1"}},
      {"text: !local anything\n", {.Text = "anything"}},
      {"text: !!binary |\n  aGVs\n  bG8=\n", {.Text = "hello"}},
      // Line breaks and white space inside base64 data are no part of it.
      {"text: !!binary ZGVt bw==\nother: !!binary \"ZGVt\\tbw==\"\n", {.Text = "demo", .Other = "demo"}},
      {"text: !!binary >\n  ZGVt\n  bw==\nlist: [!!binary \" ZGVtbw== \"]\n", {.Text = "demo", .List = {"demo"}}},
      {"list: [!!binary aGk=, !!null ~]\n", {.List = {"hi", ""}}},
  });
  ExpectFails({
      {"flag: !!str yes\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `yes` into bool"},
      {"flag: !local yes\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !local `yes` into bool"},
      {"flag: !!binary eWVz\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!binary `eWVz` into bool"},
      {"flag: !!float 1\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!float `1` into bool"},
      // Tagged as a collection, a scalar is still a scalar: its value shows.
      {"list: !!map \"1e400\"\n", "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!map `1e400` into []string"},
      {"nested: !!seq some long text\n",
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!seq `some lo...` into test.Item"},
      {"text: !!binary aGk\n", "yaml: !!binary value contains invalid base64 data"},
      {"text: !!binary ZGVt-bw==\n", "yaml: !!binary value contains invalid base64 data"},
      {"list: [!!timestamp 12]\n", "yaml: cannot decode !!int `12` as a !!timestamp"},
  });
}

TEST(Decode, RefusalsStopTheDecodeAndReplaceTypeErrors) {
  const Decoded refused = DecodeDoc("list: x\ntext: kept\nflag: !!int x\nother: never\n");
  EXPECT_EQ(refused.error, "yaml: cannot decode !!str `x` as a !!int");
  EXPECT_EQ(refused.doc.Text, "kept");
  EXPECT_EQ(refused.doc.Other, "");
  // The whole document parses before a refusal counts: a later syntax error
  // or unknown anchor wins, and leaves the record all-empty.
  const Decoded syntax = DecodeDoc("text: kept\nflag: !!int x\nlist: [a\n");
  EXPECT_EQ(syntax.error, "yaml: line 3: did not find expected ',' or ']'");
  EXPECT_TRUE(syntax.doc == Doc{});
  EXPECT_EQ(DecodeDoc("flag: !!int x\ntext: *nowhere\n").error, "yaml: unknown anchor 'nowhere' referenced");
}

TEST(Decode, SyntaxErrorsLeaveTheRecordAllEmpty) {
  Doc doc{.Text = "before"};
  EXPECT_EQ(Decode("text: a\nlist: [b, c]\nflag: yes\nnested: {name: x\n", kDocSchema, &doc).message(),
            "yaml: line 4: did not find expected ',' or '}'");
  EXPECT_TRUE(doc == Doc{});
}

TEST(Decode, OnlyTheFirstDocumentCounts) {
  ExpectDecodes({
      {"text: a\n---\ntext: b\nflag: [wrong]\n", {.Text = "a"}},
      {"text: a\n...\n@@@ not even yaml\n", {.Text = "a"}},
      {"--- {text: a}\n--- [\n", {.Text = "a"}},
      {"", {}},
      {"# only a comment\n", {}},
      {"---\n", {}},
      {"~\n", {}},
  });
}

TEST(Decode, NullDecodesToTheEmptyValue) {
  Doc doc{.Text = "t", .Flag = true, .List = {"l"}, .Nested = {"n", {}}, .Items = {{}}};
  ASSERT_THAT(Decode("text: ~\nflag: null\nlist:\nnested: NULL\nitems: Null\n", kDocSchema, &doc), errors::IsOk());
  EXPECT_TRUE(doc == Doc{});
  doc = Doc{.Text = "kept"};
  ASSERT_THAT(Decode("~", kDocSchema, &doc), errors::IsOk());
  EXPECT_TRUE(doc == Doc{});
}

TEST(Decode, EncodingsAndHostileBytes) {
  using namespace std::string_literals;
  ExpectDecodes({
      {"\xef\xbb\xbftext: \xc3\xa9\n", {.Text = "\xc3\xa9"}},
      {"\xff\xfet\0e\0x\0t\0:\0 \0\xe9\0\n\0"s, {.Text = "\xc3\xa9"}},
      {"\xfe\xff\0t\0e\0x\0t\0:\0 \0\xe9\0\n"s, {.Text = "\xc3\xa9"}},
  });
  ExpectFails({
      {"text: a\0b\n"s, "yaml: control characters are not allowed"},
      {"text: \xff\n", "yaml: invalid leading UTF-8 octet"},
      {"text: \xc3", "yaml: incomplete UTF-8 octet sequence"},
      {"\x7f" "ELF\x02\x01\x01", "yaml: control characters are not allowed"},
      {"text: \"\\xZZ\"\n", "yaml: did not find expected hexdecimal number"},
  });
}

TEST(Decode, NestingIsLimited) {
  auto nested_blocks = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "- ";
    return text + "a\n";
  };
  ExpectFails({
      {"list:\n" + nested_blocks(9999), "yaml: unmarshal errors:\n  line 2: cannot unmarshal !!seq into string"},
      {nested_blocks(10001), "yaml: line 1: exceeded max depth of 10000"},
      {"list: " + std::string(100, '[') + std::string(100, ']'),
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!seq into string"},
      {"list: " + std::string(101, '[') + std::string(101, ']'), "yaml: line 1: exceeded max depth of 100"},
  });
  // Skipped values are limited alike, and the record stays all-empty.
  const Decoded decoded = DecodeDoc("text: a\nskipped: " + std::string(101, '['));
  EXPECT_EQ(decoded.error, "yaml: line 2: exceeded max depth of 100");
  EXPECT_TRUE(decoded.doc == Doc{});
}

TEST(Decode, AliasExpansionIsBounded) {
  std::string bomb = "a0: &a0 {text: x, other: y}\n";
  for (int level = 1; level <= 9; ++level) {
    bomb += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " {<<: [";
    for (int i = 0; i < 10; ++i) bomb += (i ? ", *a" : "*a") + std::to_string(level - 1);
    bomb += "]}\n";
  }
  bomb += "<<: *a9\n";
  EXPECT_EQ(DecodeDoc(bomb).error, "yaml: document contains excessive aliasing");
  // Ordinary sharing, however often, is no excess.
  std::string shared = "x: &i {name: n, tags: [a, b]}\nitems: [";
  for (int i = 0; i < 5000; ++i) shared += i ? ", *i" : "*i";
  const Decoded decoded = DecodeDoc(shared + "]\n");
  EXPECT_THAT(decoded.outcome, errors::IsOk());
  EXPECT_EQ(decoded.doc.Items.size(), 5000u);
  // Expansion through lists of records.
  std::string items = "i: &i {name: n, tags: [a, b, c, d]}\nl: &l [*i, *i, *i, *i, *i, *i, *i, *i, *i, *i]\n";
  items += "items: [";
  for (int i = 0; i < 100000; ++i) items += i ? ", *i" : "*i";
  items += "]\n";
  EXPECT_EQ(DecodeDoc(items).error, "yaml: document contains excessive aliasing");
}

}  // namespace
}  // namespace yaml
