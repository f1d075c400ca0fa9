// The attribute file's decoding rules, edge cases and messages, each as
// attribute text and the record or the exact message it gives.
#include "types/experiment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/error_matchers.h"
#include "format/format.h"
#include "types/view.h"
#include "yaml/decode.h"

namespace types {
namespace {

using namespace std::string_literals;

// The experiment is kept beside a failed outcome as well, so that a test can check what survived
// the errors.
struct Decoded {
  Experiment experiment;
  errors::Error outcome;
  std::string error;  // the outcome's message
};

// Decodes into a fresh experiment, so whatever the text does not set stays at its default. On
// success the message is empty.
Decoded DecodeAttributes(std::string_view text) {
  Decoded decoded;
  decoded.outcome = yaml::Decode(text, kExperimentSchema, &decoded.experiment);
  decoded.error = decoded.outcome.message();
  return decoded;
}

// Renders through the view, so comparing two such texts exercises the view too, and a mismatch
// prints both records in readable form.
std::string Show(const Experiment& experiment) { return format::Sprintf("%+v", View(experiment)); }

// A text and the record it must give. The rule is only the label printed on a mismatch; cases with
// the same leading number belong together. Members that the expected record leaves out must come
// out at their defaults. The text owns its bytes because some inputs are put together from pieces
// or hold NUL bytes.
struct Case {
  std::string_view rule;
  std::string text;
  Experiment expected;
};

// The rendered texts are compared first for a readable difference, then the records themselves for
// an exact one.
void ExpectRecords(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Decoded decoded = DecodeAttributes(c.text);
    EXPECT_THAT(decoded.outcome, errors::IsOk()) << c.rule;
    EXPECT_EQ(Show(decoded.experiment), Show(c.expected)) << c.rule;
    EXPECT_TRUE(decoded.experiment == c.expected) << c.rule;  // also tells "" from an absent item
  }
}

// A text and the whole message it must give, not a part of it. A case whose text decodes without
// error fails as well, since its message is then empty.
struct Failure {
  std::string_view rule;
  std::string text;
  std::string message;
};

void ExpectMessages(const std::vector<Failure>& cases) {
  for (const Failure& c : cases) EXPECT_EQ(DecodeAttributes(c.text).error, c.message) << c.rule;
}

std::string TypeErrors(std::initializer_list<std::string_view> lines) {
  std::string message = "yaml: unmarshal errors:";
  for (std::string_view line : lines) message.append("\n  ").append(line);
  return message;
}

TEST(AttributeFile, DecodesEveryField) {
  const std::string text = R"(name: pod-delete
version: 0.1.0
category: generic
repository: https://github.com/example/chaos
community: https://slack.example.com
description: "Deletes a pod"
keywords:
  - pods
  - kubernetes
platforms: [GKE, Minikube]
scope: Namespaced
auxiliaryappcheck: true
permissions:
  - apigroups: ["", "apps"]
    resources: [pods]
    verbs: [create, delete]
maturity: alpha
maintainers:
  - name: ada
    email: ada@example.com
provider:
  name: Quelm
minkubernetesversion: 1.12.0
references:
  - name: Documentation
    url: https://docs.example.com
)";
  // The expected record is written by position, so it follows the declaration order of Experiment,
  // and moving a member there makes it wrong. In the permissions the outer braces are the list,
  // the next pair one permission and the inner ones its lists of text.
  ExpectRecords({{"all fields", text,
                  {"pod-delete", "0.1.0", "generic", "https://github.com/example/chaos", "https://slack.example.com",
                   "Deletes a pod", {"pods", "kubernetes"}, {"GKE", "Minikube"}, "Namespaced", true,
                   {{{"", "apps"}, {"pods"}, {"create", "delete"}}}, "alpha", {{"ada", "ada@example.com"}},
                   {"Quelm"}, "1.12.0", {{"Documentation", "https://docs.example.com"}}}}});
}

TEST(AttributeFile, EncodingsAndDocuments) {
  // The UTF-16 texts carry the s suffix because they hold zero bytes, at which a plain literal
  // would end. Whatever the encoding of the file, the record holds UTF-8. In the last case the
  // second document has a list where a text belongs, so the clean outcome shows that it was not
  // decoded at all.
  ExpectRecords({
      {"1: UTF-8 with a byte-order mark", "\xef\xbb\xbfname: caf\xc3\xa9\n", {.Name = "caf\xc3\xa9"}},
      {"1: UTF-16LE", "\xff\xfen\0a\0m\0e\0:\0 \0\xe9\0\n\0"s, {.Name = "\xc3\xa9"}},
      {"1: UTF-16BE", "\xfe\xff\0n\0a\0m\0e\0:\0 \0\xe9\0\n"s, {.Name = "\xc3\xa9"}},
      {"2: empty file", "", {}},
      {"2: blank file", "\n\n   \n", {}},
      {"2: comments only", "# name: x\n# category: y\n", {}},
      {"2: a lone ---", "---\n", {}},
      {"2: null document", "~\n", {}},
      {"2: later documents are not decoded", "name: first\n---\nname: second\ncategory: [wrong]\n", {.Name = "first"}},
  });
}

TEST(AttributeFile, Keys) {
  // A key that is not in the schema is passed over at each level, whatever the shape of its value,
  // and a difference in case alone makes a key unknown. Repeated keys depend on the kind of field:
  // a list is replaced whole, so [a] then [b] gives [b], while a record is filled in place, so an
  // empty second provider leaves the name "a" standing.
  ExpectRecords({
      {"only name and category", "name: n\ncategory: c\n", {.Name = "n", .Category = "c"}},
      {"3: keys match exactly", "Name: x\nminKubernetesVersion: 1.20\nNAME: y\n", {}},
      {"3: unknown keys at the top", "name: n\nowner: {team: [a, b]}\n", {.Name = "n"}},
      {"3: unknown keys in a permission", "permissions:\n  - verbs: [get]\n    subjects: [x]\n",
       {.Permissions = {{{}, {}, {"get"}}}}},
      {"3: unknown keys in every record",
       "maintainers: [{name: a, phone: 1}]\nprovider: {name: p, url: u}\nreferences: [{name: r, kind: k}]\n",
       {.Maintainers = {{"a", ""}}, .Provider = {"p"}, .References = {{"r", ""}}}},
      {"3: a repeated key keeps the later value", "name: first\nname: second\nkeywords: [a]\nkeywords: [b]\n",
       {.Name = "second", .Keywords = {"b"}}},
      {"3: a repeated provider replaces the fields it names", "provider: {name: a}\nprovider: {}\n",
       {.Provider = {"a"}}},
      {"3: a repeated flag", "auxiliaryappcheck: yes\nauxiliaryappcheck: no\n", {}},
  });
}

TEST(AttributeFile, TextKeepsTheScalarAsWritten) {
  // A text field takes the characters of the scalar, not the value YAML would resolve them to: as
  // a number 1.10 would lose its last zero and 007 its leading ones. Only a plain null gives an
  // empty text; the same word in quotes stays. A literal block keeps its line breaks and a folded
  // one joins its lines with a space, and here both keep the final line break. Base64 may be
  // broken by a space or by lines without changing the result.
  ExpectRecords({
      {"4: 1.10", "version: 1.10\n", {.Version = "1.10"}},
      {"4: 007", "name: 007\n", {.Name = "007"}},
      {"4: 0x1F", "name: 0x1F\n", {.Name = "0x1F"}},
      {"4: no", "description: no\n", {.Description = "no"}},
      {"4: yes", "scope: yes\n", {.Scope = "yes"}},
      {"4: a date", "version: 2001-12-14\n", {.Version = "2001-12-14"}},
      {"4: a float", "version: 1e3\n", {.Version = "1e3"}},
      {"4: plain nulls", "name: ~\ncategory: null\nscope: Null\nmaturity: NULL\nversion:\n", {}},
      {"4: quoted nulls are text", "name: '~'\ncategory: \"null\"\nscope: ''\n", {.Name = "~", .Category = "null"}},
      {"4: quoting and escapes", "name: \"a\\tb\\u00e9\"\ncategory: 'it''s'\n",
       {.Name = "a\tb\xc3\xa9", .Category = "it's"}},
      {"4: literal and folded", "description: |\n  line one\n  line two\nscope: >\n  folded\n  text\n",
       {.Description = "line one\nline two\n", .Scope = "folded text\n"}},
      {"4: !!binary is decoded", "name: !!binary cG9kLWRlbGV0ZQ==\n", {.Name = "pod-delete"}},
      {"4: !!binary skips line breaks and white space",
       "name: !!binary ZGVt bw==\ncategory: !!binary |\n  ZGVt\n  bw==\nscope: !!binary >\n  ZGVt\n  bw==\n",
       {.Name = "demo", .Category = "demo", .Scope = "demo"}},
  });
}

TEST(AttributeFile, Flag) {
  // These are the YAML 1.1 words for true, in lower case, capitalised and in upper case. Other
  // mixtures, such as "tRUE" in the table below, are ordinary text. False is the default, so a
  // decode that failed would show here too.
  for (std::string_view word : {"y", "Y", "yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON"}) {
    EXPECT_TRUE(DecodeAttributes("auxiliaryappcheck: "s.append(word)).experiment.AuxiliaryAppCheck) << word;
  }
  for (std::string_view word : {"n", "N", "no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF", "~", ""}) {
    // The flag is set to yes first because it starts as false; a false result then proves that the
    // second line took effect. A plain null and an empty value reset it in the same way.
    const Decoded decoded = DecodeAttributes("auxiliaryappcheck: yes\nauxiliaryappcheck: "s.append(word));
    EXPECT_THAT(decoded.outcome, errors::IsOk()) << word;
    EXPECT_FALSE(decoded.experiment.AuxiliaryAppCheck) << word;
  }
  // The message names the type that the scalar resolves to by itself, which is why a quoted "true"
  // is reported as !!str and cannot set the flag.
  ExpectMessages({
      {"5: a quoted word", "auxiliaryappcheck: \"true\"\n",
       TypeErrors({"line 1: cannot unmarshal !!str `true` into bool"})},
      {"5: a number", "auxiliaryappcheck: 1\n", TypeErrors({"line 1: cannot unmarshal !!int `1` into bool"})},
      {"5: a float", "auxiliaryappcheck: 1.5\n", TypeErrors({"line 1: cannot unmarshal !!float `1.5` into bool"})},
      {"5: a date", "auxiliaryappcheck: 2001-12-14\n",
       TypeErrors({"line 1: cannot unmarshal !!timestamp `2001-12-14` into bool"})},
      {"5: another word", "auxiliaryappcheck: enabled\n",
       TypeErrors({"line 1: cannot unmarshal !!str `enabled` into bool"})},
      {"5: a spelling YAML 1.1 lacks", "auxiliaryappcheck: tRUE\n",
       TypeErrors({"line 1: cannot unmarshal !!str `tRUE` into bool"})},
  });
}

TEST(AttributeFile, ListsAndRecords) {
  // A null item and a null list differ. [a, ~, '', null] has four items, the last three empty,
  // while "keywords: ~" gives a list without items. In the same way a list holding one "" is not
  // an empty list, a difference that matters for apigroups. A null item in a list of records is a
  // record with all its fields at their defaults.
  ExpectRecords({
      {"6: block and flow", "keywords:\n  - a\n  - b\nplatforms: [c, d]\n",
       {.Keywords = {"a", "b"}, .Platforms = {"c", "d"}}},
      {"6: null items keep their place", "keywords: [a, ~, '', null]\n", {.Keywords = {"a", "", "", ""}}},
      {"6: one quoted empty text", "permissions:\n  - apigroups: [\"\"]\n", {.Permissions = {{{""}, {}, {}}}}},
      {"6: items are texts as written", "keywords: [007, yes, 1.10]\n", {.Keywords = {"007", "yes", "1.10"}}},
      {"6: a plain null list", "keywords: ~\nplatforms:\n", {}},
      {"6: an empty list", "keywords: []\n", {}},
      {"7: a plain null record", "provider: ~\n", {}},
      {"7: plain null lists of records", "permissions: ~\nmaintainers:\nreferences: null\n", {}},
      {"7: a null item is an empty record", "maintainers: [~, {name: b}]\n", {.Maintainers = {{}, {"b", ""}}}},
      {"7: an empty mapping", "provider: {}\n", {}},
  });
}

TEST(AttributeFile, WrongShapes) {
  // A value of more than ten bytes is cut to seven and "...", ten in all: "abcdefghijkl" shows as
  // "abcdefg...", while "abcdefghij" has exactly ten and stays whole. The cut may fall inside a
  // character: six two-byte letters make twelve bytes, so three letters and half of the fourth
  // remain. An explicit tag is shown in place of the resolved one, so a tagged 12 reads as !!str.
  ExpectMessages({
      {"6: a single scalar is no list", "keywords: chaos\n",
       TypeErrors({"line 1: cannot unmarshal !!str `chaos` into []string"})},
      {"8: a sequence for a text", "name: [a]\n", TypeErrors({"line 1: cannot unmarshal !!seq into string"})},
      {"8: a mapping for a text", "name:\n  first: a\n", TypeErrors({"line 2: cannot unmarshal !!map into string"})},
      {"8: a sequence for the flag", "auxiliaryappcheck: [true]\n",
       TypeErrors({"line 1: cannot unmarshal !!seq into bool"})},
      {"8: a mapping for a list", "platforms: {a: b}\n", TypeErrors({"line 1: cannot unmarshal !!map into []string"})},
      {"8: a list item of the wrong shape", "keywords: [a, [b], c]\n",
       TypeErrors({"line 1: cannot unmarshal !!seq into string"})},
      {"8: a scalar for a record", "provider: Quelm\n",
       TypeErrors({"line 1: cannot unmarshal !!str `Quelm` into types.ProviderDetails"})},
      {"8: a sequence for a record", "provider: [a]\n",
       TypeErrors({"line 1: cannot unmarshal !!seq into types.ProviderDetails"})},
      {"8: a scalar for a list of records", "permissions: all\n",
       TypeErrors({"line 1: cannot unmarshal !!str `all` into []types.Permission"})},
      {"8: a mapping for a list of records", "maintainers: {name: a}\n",
       TypeErrors({"line 1: cannot unmarshal !!map into []types.MaintainerDetails"})},
      {"8: a scalar item of a list of records", "references: [docs]\n",
       TypeErrors({"line 1: cannot unmarshal !!str `docs` into types.ReferencesDetails"})},
      {"8: a document that is a scalar", "just text\n",
       TypeErrors({"line 1: cannot unmarshal !!str `just text` into types.Experiment"})},
      {"8: a document that is a sequence", "# attributes\n- name: a\n- name: b\n",
       TypeErrors({"line 2: cannot unmarshal !!seq into types.Experiment"})},
      {"8: inside a permission", "permissions:\n  - verbs: get\n",
       TypeErrors({"line 2: cannot unmarshal !!str `get` into []string"})},
      {"8: a scalar tagged as a mapping", "permissions:\n  - resources: !!map \"1e400\"\n",
       TypeErrors({"line 2: cannot unmarshal !!map `1e400` into []string"})},
      {"9: every type error, in document order", "keywords: chaos\nname: ok\nauxiliaryappcheck: 1\n",
       TypeErrors({"line 1: cannot unmarshal !!str `chaos` into []string",
                   "line 3: cannot unmarshal !!int `1` into bool"})},
      {"value cut at ten bytes", "keywords: abcdefghijkl\nplatforms: abcdefghij\n",
       TypeErrors({"line 1: cannot unmarshal !!str `abcdefg...` into []string",
                   "line 2: cannot unmarshal !!str `abcdefghij` into []string"})},
      {"the cut counts bytes", "keywords: \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n",
       TypeErrors({"line 1: cannot unmarshal !!str `\xc3\xa9\xc3\xa9\xc3\xa9\xc3...` into []string"})},
      {"an explicit tag is shown", "keywords: !!str 12\nplatforms: !custom x\n",
       TypeErrors({"line 1: cannot unmarshal !!str `12` into []string",
                   "line 2: cannot unmarshal !custom `x` into []string"})},
      {"a block scalar begins at its indicator", "keywords: |\n  one\n  two\n",
       TypeErrors({"line 1: cannot unmarshal !!str `one\ntwo\n` into []string"})},
  });
}

TEST(AttributeFile, TypeErrorsDoNotStopTheDecode) {
  // Each faulty value has a good neighbour, so the test shows both that later errors are still
  // collected and that the good values are still stored.
  const Decoded decoded =
      DecodeAttributes("keywords: chaos\nname: n\npermissions: [x, {verbs: [get]}, z]\nplatforms: [[a], b]\n");
  EXPECT_EQ(decoded.error, TypeErrors({"line 1: cannot unmarshal !!str `chaos` into []string",
                                       "line 3: cannot unmarshal !!str `x` into types.Permission",
                                       "line 3: cannot unmarshal !!str `z` into types.Permission",
                                       "line 4: cannot unmarshal !!seq into string"}));
  // A list item that fails is dropped and leaves no empty place, unlike a null item: of the three
  // permissions only the middle one remains, and of [[a], b] only "b". The refused keywords stay
  // at their default.
  EXPECT_TRUE(decoded.experiment == (Experiment{.Name = "n",
                                                .Platforms = {"b"},
                                                .Permissions = {{{}, {}, {"get"}}}}));
}

// An alias stands for the node its anchor names, and a merge lends a mapping the keys that it does
// not have itself. The own key wins whether it stands before or after the merge, and among several
// merged mappings the earlier one wins: name comes from the first and scope from the second.
TEST(AttributeFile, AnchorsAliasesAndMerges) {
  // Where an own key wins, the merged value often has the wrong shape, such as a text for
  // keywords; the clean outcome shows that an overridden value is not even checked. In the last
  // case the anchor names the whole document, which then serves as provider and as maintainer too.
  // Each takes the keys it knows, so the maintainer gets name and email, though email is unknown
  // at the top.
  ExpectRecords({
      {"10: an alias of a text", "name: &n pod-delete\ndescription: *n\n",
       {.Name = "pod-delete", .Description = "pod-delete"}},
      {"10: an alias of a list", "keywords: &k [a, b]\nplatforms: *k\n", {.Keywords = {"a", "b"}, .Platforms = {"a", "b"}}},
      {"10: a shared permission", "permissions:\n  - &p {verbs: [get]}\n  - *p\n",
       {.Permissions = {{{}, {}, {"get"}}, {{}, {}, {"get"}}}}},
      {"10: a merge", "base: &b {name: base, category: generic}\n<<: *b\nname: mine\n",
       {.Name = "mine", .Category = "generic"}},
      {"10: a merge of several", "<<: [{name: a}, {name: b, scope: s}]\n", {.Name = "a", .Scope = "s"}},
      {"10: a merge into a record", "provider: {<<: {name: p}}\n", {.Provider = {"p"}}},
      {"10: the mapping's own key wins, after the merge", "<<: {keywords: chaos, name: n}\nkeywords: [a]\n",
       {.Name = "n", .Keywords = {"a"}}},
      {"10: the mapping's own key wins, before the merge", "keywords: [a]\n<<: {keywords: chaos}\n",
       {.Keywords = {"a"}}},
      {"10: the own key wins in a permission and a provider",
       "permissions:\n  - <<: [{verbs: get}, {resources: [pods]}]\n    verbs: [list]\n"
       "provider: {<<: {name: [p]}, name: q}\n",
       {.Permissions = {{{}, {"pods"}, {"list"}}}, .Provider = {"q"}}},
      {"10: an alias inside the node it names", "&r\nname: a\nprovider: *r\nmaintainers: [*r]\nemail: e\n",
       {.Name = "a", .Maintainers = {{"a", "e"}}, .Provider = {"a"}}},
  });
  // A mapping that merges itself is refused outright, but an alias inside its own node is only a
  // type error if the shapes do not fit. In [{verbs: *p}] the alias gives verbs a list whose
  // single item is a mapping, where a text belongs, hence "!!map into string".
  ExpectMessages({
      {"unknown anchor", "name: *nowhere\n", "yaml: unknown anchor 'nowhere' referenced"},
      {"self-containing anchor", "provider: &p {<<: *p}\n", "yaml: anchor 'p' value contains itself"},
      {"an alias inside its node, not decoded again", "permissions: &p [{verbs: *p}]\n",
       TypeErrors({"line 1: cannot unmarshal !!map into string"})},
      {"merge of a scalar", "<<: text\n", "yaml: map merge requires map or sequence of maps as the value"},
      {"excessive aliasing", [] {
         // Builds a short text that expands enormously. Each of the eight levels is a mapping that
         // merges the one before it ten times, under an anchor one letter longer: "aa" merges "a",
         // "aaa" merges "aa", and so on. Followed to the bottom, the last level reaches the first
         // mapping 10^8 times, so decoding has to give up early and not work through it.
         std::string bomb = "a: &a {name: x}\n";
         std::string previous = "a";
         for (int level = 0; level < 8; ++level) {
           const std::string next = previous + "a";
           bomb.append(next).append(": &").append(next).append(" {<<: [");
           for (int i = 0; i < 10; ++i) bomb += (i ? ", *" : "*") + previous;
           bomb += "]}\n";
           previous = next;
         }
         return bomb + "<<: *" + previous + "\n";
       }(),
       "yaml: document contains excessive aliasing"},
  });
}

TEST(AttributeFile, RefusalsReplaceTypeErrors) {
  // These failures stand alone in the message: "keywords: chaos" would give a type error, yet no
  // line for it appears. An explicit tag must fit its value even where the field takes a text, so
  // "!!int abc" fails for name. An unknown anchor is reported ahead of a bad tag, though the tag
  // stands on an earlier line.
  ExpectMessages({
      {"explicit tag not satisfied", "keywords: chaos\nname: !!int abc\n", "yaml: cannot decode !!str `abc` as a !!int"},
      {"explicit bool tag", "auxiliaryappcheck: !!bool 1\n", "yaml: cannot decode !!int `1` as a !!bool"},
      {"invalid base64", "keywords: chaos\nname: !!binary not-base64\n",
       "yaml: !!binary value contains invalid base64 data"},
      {"a later unknown anchor wins", "name: !!int abc\ncategory: *x\n", "yaml: unknown anchor 'x' referenced"},
  });
}

TEST(AttributeFile, SyntaxErrors) {
  ExpectMessages({
      {"mapping values", "name: a: b\n", "yaml: mapping values are not allowed in this context"},
      {"mapping values on a later line", "name: x\ncategory: a: b\n",
       "yaml: line 2: mapping values are not allowed in this context"},
      // A parser's problem shows the line before the one it stopped at.
      {"expected key", "provider:\n  name: x\n bad: y\n", "yaml: line 2: did not find expected key"},
      {"cannot start a token", "name: x\ncategory: `y`\n",
       "yaml: line 2: found character that cannot start any token"},
      {"unclosed flow", "keywords: [a, b\nname: c\n", "yaml: line 1: did not find expected ',' or ']'"},
      {"tab indentation", "permissions:\n\t- verbs: [get]\n",
       "yaml: line 2: found character that cannot start any token"},
      {"a NUL byte", "name: a\0b\n"s, "yaml: control characters are not allowed"},
      {"invalid UTF-8", "name: \xc3\x28\n", "yaml: invalid trailing UTF-8 octet"},
  });
  // Nothing of a document that does not parse is kept.
  const Decoded decoded = DecodeAttributes("name: n\ncategory: c\nkeywords: [a\n");
  // Name and category are complete before the fault, yet the record must stay at its defaults.
  // This is the difference from type errors, after which the values that did decode are kept.
  EXPECT_THAT(decoded.outcome, ::testing::Not(errors::IsOk()));
  EXPECT_TRUE(decoded.experiment == Experiment{});
}

TEST(AttributeFile, ViewReadsFieldsByName) {
  const Experiment experiment{.Name = "pod-delete",
                              .Keywords = {"a"},
                              .AuxiliaryAppCheck = true,
                              .Permissions = {{{"apps"}, {}, {}}},
                              .Provider = {"Quelm"}};
  // The view reads the experiment by address, so the experiment is a named variable that lives as
  // long as the view.
  const format::Value view = View(experiment);
  // The checks below ask for record fields, which makes sense only for a record, so a wrong kind
  // ends the test here.
  ASSERT_EQ(view.kind(), format::Value::Kind::kRecord);
  EXPECT_EQ(view.type_name(), "types.Experiment");
  const format::RecordType& type = *view.record_type();
  // The number of fields and the list of names pin the order of the table, on which the indexes
  // used below rest: 6 is Keywords, 9 the flag, 10 Permissions, 13 Provider.
  ASSERT_EQ(type.field_count, kExperimentSchema.fields.size());
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < type.field_count; ++i) names.push_back(type.field_name(i));
  EXPECT_EQ(names, (std::vector<std::string_view>{"Name", "Version", "Category", "Repository", "Community",
                                                  "Description", "Keywords", "Platforms", "Scope",
                                                  "AuxiliaryAppCheck", "Permissions", "Maturity", "Maintainers",
                                                  "Provider", "MinKubernetesVersion", "References"}));
  EXPECT_EQ(view.field(0).as_string().data(), experiment.Name.data());  // read in place
  EXPECT_EQ(view.field(6).type_name(), "[]string");
  EXPECT_TRUE(view.field(9).as_bool());
  EXPECT_EQ(view.field(10).type_name(), "[]types.Permission");
  EXPECT_EQ(view.field(10).at(0).type_name(), "types.Permission");
  // Goes down one step at a time: field 10 is Permissions, item 0 its only permission, field 0
  // that permission's APIGroups and item 0 the text "apps".
  EXPECT_EQ(view.field(10).at(0).field(0).at(0).as_string(), "apps");
  EXPECT_EQ(view.field(12).type_name(), "[]types.MaintainerDetails");
  EXPECT_EQ(view.field(13).type_name(), "types.ProviderDetails");
  EXPECT_EQ(view.field(15).type_name(), "[]types.ReferencesDetails");
  // A nested record can be formatted by itself; plain %v gives its values in braces without their
  // names.
  EXPECT_EQ(format::Sprintf("%v", view.field(13)), "{Quelm}");
}

}  // namespace
}  // namespace types
