/*
 * Feeds short templates to Parse() and compares the outcome with fixed expectations. ParseError
 * and TopLevel reduce a parse to one string, the message or the printed tree; Walk flattens a tree
 * to kinds and offsets, and FirstOperand digs out the single constant that the number and string
 * tables inspect. Table rows are parsed under the name "t", each into a TreeSet of its own,
 * because a set remembers its definitions and a second one of the same name can be an error. Trees
 * are reached through the set, so it has to stay in scope while their nodes are read.
 */
#include "gotemplate/parse.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/error_matchers.h"

namespace gotemplate {
namespace {

// Expected texts, messages and positions below are those of Go's own
// text/template on the same input.

errors::Error ParseAlone(std::string_view text) {
  // The set goes away on return and only the error survives. Starting from an empty one means a
  // "multiple definition" error can come only from the text itself.
  TreeSet set;
  return Parse("t", text, &set);
}

// A text that parses is expected to give the empty string, which lets a row of ErrorMessages
// assert acceptance: the one declaring $x followed by U+08A0 has "" as its message.
std::string ParseError(std::string_view text) { return ParseAlone(text).message(); }

// Shows only the tree named "t". Templates that the text defines under other names do not appear,
// so {{define "a"}}A{{end}}top prints as "top".
std::string TopLevel(std::string_view text) {
  TreeSet set;
  errors::Error error = Parse("t", text, &set);
  // Returning here keeps a failed parse away from the unchecked dereference below, and the prefix
  // makes the failure readable in the mismatch that the caller reports.
  if (error) return "ERROR " + error.message();
  return set.Find("t")->String();
}

const char* KindName(NodeKind kind) {
  // Indexed by the numeric value of NodeKind, so the order here must follow the enum's. A kind
  // added to the enum needs its name at the same place, or later kinds print wrongly and the last
  // one reads past the end.
  static constexpr const char* kNames[] = {
      "ListNode", "TextNode", "ActionNode", "PipeNode", "CommandNode", "FieldNode", "ChainNode",
      "VariableNode", "IdentifierNode", "DotNode", "NilNode", "BoolNode", "NumberNode", "StringNode",
      "IfNode", "RangeNode", "WithNode", "BreakNode", "ContinueNode", "TemplateNode",
  };
  return kNames[static_cast<int>(kind)];
}

// Every node in pre-order as "Kind@pos".
void Walk(const Node* node, std::string* out) {
  // Optional parts arrive as null and print nothing: {{template "y"}} has no pipeline and gives a
  // lone TemplateNode, and a branch without {{else}} has no second list.
  if (node == nullptr) return;
  // The separator goes in front of every node but the first, which works only if the caller starts
  // with an empty string.
  if (!out->empty()) out->push_back(' ');
  *out += std::string(KindName(node->kind)) + "@" + std::to_string(node->pos);
  // The casts below are unchecked, so the kind alone decides which concrete type is read. Each
  // case must name the type that carries that kind.
  switch (node->kind) {
    case NodeKind::kList:
      for (const NodePtr& child : static_cast<const ListNode*>(node)->nodes) Walk(child.get(), out);
      break;
    case NodeKind::kAction:
      Walk(static_cast<const ActionNode*>(node)->pipe.get(), out);
      break;
    case NodeKind::kPipe: {
      const auto* pipe = static_cast<const PipeNode*>(node);
      // Variables come before commands, as in the source: {{$x := 1}} gives VariableNode, then
      // CommandNode and NumberNode.
      for (const auto& variable : pipe->decl) Walk(variable.get(), out);
      for (const auto& command : pipe->cmds) Walk(command.get(), out);
      break;
    }
    case NodeKind::kCommand:
      for (const NodePtr& arg : static_cast<const CommandNode*>(node)->args) Walk(arg.get(), out);
      break;
    // A chain is listed before its operand although its offset is larger, since it takes the
    // position of the field after the operand. In {{(len .).X}} standing alone the chain would be
    // at 9 and the inner pipe at 3, so offsets in the output need not rise.
    case NodeKind::kChain:
      Walk(static_cast<const ChainNode*>(node)->node.get(), out);
      break;
    // These three kinds share one layout. An else-if needs no case of its own: it shows up as an
    // IfNode inside the else list.
    case NodeKind::kIf:
    case NodeKind::kRange:
    case NodeKind::kWith: {
      const auto* branch = static_cast<const BranchNode*>(node);
      Walk(branch->pipe.get(), out);
      Walk(branch->list.get(), out);
      Walk(branch->else_list.get(), out);
      break;
    }
    case NodeKind::kTemplate:
      Walk(static_cast<const TemplateNode*>(node)->pipe.get(), out);
      break;
    // The remaining kinds are printed as leaves. A new kind with children has to get its own case,
    // because otherwise its subtree would be left out without any failure here.
    default:
      break;
  }
}

// Printing works from the tree, so what the tree does not hold is lost: spacing inside actions,
// comments, trimmed blanks and the body of a block, which leaves only a {{template}} call. An
// else-if comes back as a nested {{if}} with its own {{end}}, and an assignment prints with the :=
// of a declaration.
TEST(ParseTest, PrintsTheTreeBackNormalised) {
  struct Case {
    std::string_view text;
    std::string_view printed;
  };
  const Case kCases[] = {
      {"{{.Foo.Bar}} {{$x := 1}}{{$x = 2}}{{(len .).X}}", "{{.Foo.Bar}} {{$x := 1}}{{$x := 2}}{{(len .).X}}"},
      {"{{if .A}}a{{else if .B}}b{{else}}c{{end}}", "{{if .A}}a{{else}}{{if .B}}b{{else}}c{{end}}{{end}}"},
      {"{{with .A}}a{{else}}b{{end}}{{range $i, $e := .}}{{$i}}{{else}}e{{end}}", "{{with .A}}a{{else}}b{{end}}{{range $i, $e := .}}{{$i}}{{else}}e{{end}}"},
      {"{{range .}}{{if .}}{{break}}{{end}}{{continue}}{{end}}", "{{range .}}{{if .}}{{break}}{{end}}{{continue}}{{end}}"},
      {"{{template \"x\"}}{{template `y` .}}{{block \"b\" .X}}B{{end}}", "{{template \"x\"}}{{template \"y\" .}}{{template \"b\" .X}}"},
      {"{{  print   1  \"two\" ( 3 )|printf \"%v\" }}", "{{print 1 \"two\" (3) | printf \"%v\"}}"},
      {"{{and 1 2 | or 3 | not}} {{nil}} {{true}} {{false}} {{'a'}} {{1_0}} {{0x1F}} {{1.5e3}} {{2i}}", "{{and 1 2 | or 3 | not}} {{nil}} {{true}} {{false}} {{'a'}} {{1_0}} {{0x1F}} {{1.5e3}} {{2i}}"},
      {"{{`raw`}} {{\"\\u00e9\"}} {{$}} {{$.A}} {{.}} {{(.X).Y}} {{(index . 0).Email}}", "{{`raw`}} {{\"\\u00e9\"}} {{$}} {{$.A}} {{.}} {{(.X).Y}} {{(index . 0).Email}}"},
      {"a {{- 1 -}} b {{- 2}} c {{3 -}} d", "a{{1}}b{{2}} c {{3}}d"},
      {"a\n\t {{- .X -}} \n\tb", "a{{.X}}b"},
      {"a {{- /* c */}} b {{/* c */ -}} c {{- /* c */ -}} d", "a b cd"},
      {"{{define \"a\"}}A{{end}}top", "top"},
  };
  for (const Case& c : kCases) EXPECT_EQ(TopLevel(c.text), c.printed) << c.text;
}

// Offsets are bytes from the start of the whole text. In "a {{- .A -}} b" the action is at 6, its
// first token rather than its "{{-" at 2, and the last text is at 13, past the blank that the trim
// marker removed. A field path .Foo.Bar carries the offset of its last field, while $.A.B carries
// that of its first, which is 3 when the action opens the text.
TEST(ParseTest, NodePositions) {
  struct Case {
    std::string_view text;
    // Written exactly as Walk emits it, with single spaces and no trailing one. An else list sits
    // right behind its keyword: in the second row "else" covers 12 to 15 and the list is at 17,
    // after the blank.
    std::string_view nodes;
  };
  const Case kCases[] = {
      {"{{.Foo.Bar}} {{$x := 1}}{{$x = 2}}{{(len .).X}}",
       "ListNode@0 ActionNode@2 PipeNode@2 CommandNode@2 FieldNode@6 TextNode@12 ActionNode@15 PipeNode@15 VariableNode@15 CommandNode@21 NumberNode@21 ActionNode@26 PipeNode@26 VariableNode@26 CommandNode@31 NumberNode@31 ActionNode@36 PipeNode@36 CommandNode@36 ChainNode@43 PipeNode@37 CommandNode@37 IdentifierNode@37 DotNode@41"},
      {"{{if .A}}a{{else if .B}}b{{else}}c{{end}}",
       "ListNode@0 IfNode@5 PipeNode@5 CommandNode@5 FieldNode@5 ListNode@9 TextNode@9 ListNode@17 IfNode@20 PipeNode@20 CommandNode@20 FieldNode@20 ListNode@24 TextNode@24 ListNode@33 TextNode@33"},
      {"{{range $i, $e := .}}{{$i}}{{break}}{{continue}}{{end}}",
       "ListNode@0 RangeNode@8 PipeNode@8 VariableNode@8 VariableNode@12 CommandNode@18 DotNode@18 ListNode@21 ActionNode@23 PipeNode@23 CommandNode@23 VariableNode@23 BreakNode@29 ContinueNode@38"},
      {"{{with .X}}{{.}}{{else}}none{{end}}",
       "ListNode@0 WithNode@7 PipeNode@7 CommandNode@7 FieldNode@7 ListNode@11 ActionNode@13 PipeNode@13 CommandNode@13 DotNode@13 ListNode@24 TextNode@24"},
      {"{{template \"x\" .}}{{template \"y\"}}",
       "ListNode@0 TemplateNode@11 PipeNode@15 CommandNode@15 DotNode@15 TemplateNode@29"},
      {"{{ print   1  \"two\" (3) | printf \"%v\" }}",
       "ListNode@0 ActionNode@3 PipeNode@3 CommandNode@3 IdentifierNode@3 NumberNode@11 StringNode@14 PipeNode@21 CommandNode@21 NumberNode@21 CommandNode@26 IdentifierNode@26 StringNode@33"},
      {"a {{- .A -}} b",
       "ListNode@0 TextNode@0 ActionNode@6 PipeNode@6 CommandNode@6 FieldNode@6 TextNode@13"},
      {"x{{/* c */}}y{{- /* c */ -}}z",
       "ListNode@0 TextNode@0 TextNode@12 TextNode@28"},
      {"{{$.A.B}} {{$x := .}}{{$x.C}} {{(index . 0).Email}}",
       "ListNode@0 ActionNode@2 PipeNode@2 CommandNode@2 VariableNode@3 TextNode@9 ActionNode@12 PipeNode@12 VariableNode@12 CommandNode@18 DotNode@18 ActionNode@23 PipeNode@23 CommandNode@23 VariableNode@25 TextNode@29 ActionNode@32 PipeNode@32 CommandNode@32 ChainNode@43 PipeNode@33 CommandNode@33 IdentifierNode@33 DotNode@39 NumberNode@41"},
      {"\n\n  {{block \"b\" .X}}B{{end}}",
       "ListNode@0 TextNode@0 TemplateNode@12 PipeNode@16 CommandNode@16 FieldNode@16"},
  };
  for (const Case& c : kCases) {
    TreeSet set;
    // An assertion rather than an expectation, because the tree is fetched and walked next. It
    // ends the whole test, so rows after a failing one are not run.
    ASSERT_THAT(Parse("t", c.text, &set), errors::IsOk()) << c.text;
    std::string nodes;
    // Walk appends, which is why the string is created anew for each row.
    Walk(set.Find("t"), &nodes);
    EXPECT_EQ(nodes, c.nodes) << c.text;
  }
}

TEST(ParseTest, ErrorMessages) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  // Long tokens are quoted with a cut. The limit is tested in bytes but the cut is made in
  // characters: 1234567890123 loses its last three digits, whereas "ééééé" with its quotes has 12
  // bytes but 7 characters, so it appears whole and still gets the dots.
  const Case kCases[] = {
      {"{{.X", "template: t:1: unclosed action"},
      {"{{.X\n\n", "template: t:3: unclosed action started at t:1"},
      {"{{.X}}\n{{if .Y}}\n{{.Z\n", "template: t:4: unclosed action started at t:3"},
      {"{{if .X}}", "template: t:1: unexpected EOF"},
      {"{{range .}}x", "template: t:1: unexpected EOF"},
      {"{{end}}", "template: t:1: unexpected {{end}}"},
      {"{{else}}", "template: t:1: unexpected {{else}}"},
      {"{{if .A}}x{{end}}{{end}}", "template: t:1: unexpected {{end}}"},
      {"{{if .A}}x{{else}}y{{else}}z{{end}}", "template: t:1: expected end; found {{else}}"},
      {"{{define \"a\"}}A{{else}}", "template: t:1: unexpected {{else}} in define clause"},
      {"{{block \"b\" .}}B{{else}}{{end}}", "template: t:1: unexpected {{else}} in block clause"},
      {"{{define \"a\"}}A{{end}}{{define \"a\"}}B{{end}}", "template: t:1: template: multiple definition of template \"a\""},
      {"{{define \"t\"}}T{{end}}y", "template: t:1: template: multiple definition of template \"t\""},
      {"{{foo}}", "template: t:1: function \"foo\" not defined"},
      {"{{$undefined}}", "template: t:1: undefined variable \"$undefined\""},
      {"{{with $x := .}}{{end}}{{$x}}", "template: t:1: undefined variable \"$x\""},
      {"{{break}}", "template: t:1: {{break}} outside {{range}}"},
      {"{{continue}}", "template: t:1: {{continue}} outside {{range}}"},
      {"{{range .}}{{else}}{{break}}{{end}}", "template: t:1: {{break}} outside {{range}}"},
      {"{{range .}}{{break 1}}{{end}}", "template: t:1: unexpected \"1\" in {{break}}"},
      {"{{range .}}{{continue .}}{{end}}", "template: t:1: unexpected <.> in {{continue}}"},
      {"{{08}}", "template: t:1: integer overflow: \"08\""},
      {"{{99999999999999999999}}", "template: t:1: integer overflow: \"99999999999999999999\""},
      {"{{1e400}}", "template: t:1: illegal number syntax: \"1e400\""},
      {"{{0x1.8}}", "template: t:1: illegal number syntax: \"0x1.8\""},
      {"{{1a}}", "template: t:1: bad number syntax: \"1a\""},
      {"{{0x1g}}", "template: t:1: bad number syntax: \"0x1g\""},
      {"{{1+2}}", "template: t:1: bad number syntax: \"1+2\""},
      {"{{1_0+2_i}}", "template: t:1: strconv.ParseFloat: parsing \"+2_\": invalid syntax"},
      {"{{1i+2i}}", "template: t:1: syntax error scanning complex number"},
      {"{{1e400+1i}}", "template: t:1: strconv.ParseFloat: parsing \"1e400\": value out of range"},
      {"{{\"unterminated}}", "template: t:1: unterminated quoted string"},
      {"{{\"line\n\"}}", "template: t:1: unterminated quoted string"},
      {"{{`unterminated}}", "template: t:1: unterminated raw quoted string"},
      {"{{'x}}", "template: t:1: unterminated character constant"},
      {"{{'ab'}}", "template: t:1: malformed character constant: 'ab'"},
      {"{{'\\400'}}", "template: t:1: invalid syntax"},
      {"{{\"\\q\"}}", "template: t:1: invalid syntax"},
      {"{{/* unclosed", "template: t:1: unclosed comment"},
      {"{{/* x */ }}", "template: t:1: comment ends before closing delimiter"},
      {"{{)}}", "template: t:1: unexpected \")\" in command"},
      {"{{(1}}", "template: t:1: unclosed left paren"},
      {"{{(1))}}", "template: t:1: unexpected \")\" in command"},
      {"{{.X!}}", "template: t:1: bad character U+0021 '!'"},
      {"{{.X}x}}", "template: t:1: bad character U+007D '}'"},  // only "}}" ends a name
      {"{{len}x}}", "template: t:1: bad character U+007D '}'"},
      {"{{abc!}}", "template: t:1: bad character U+0021 '!'"},
      {"{{a€}}", "template: t:1: bad character U+20AC '€'"},
      {"{{€}}", "template: t:1: unrecognized character in action: U+20AC '€'"},
      {"{{\U0001F600}}", "template: t:1: unrecognized character in action: U+1F600 '\U0001F600'"},
      {"{{\U000E0001}}", "template: t:1: unrecognized character in action: U+E0001"},  // not printable
      {"{{\x01""}}", "template: t:1: unrecognized character in action: U+0001"},
      // U+0870 is a letter only after Unicode 13.0, U+08A0 already in it.
      {"{{$x\u0870}}", "template: t:1: bad character U+0870"},
      {"{{\u0870}}", "template: t:1: unrecognized character in action: U+0870"},
      {"{{$x\u08a0 := 1}}{{$x\u08a0}}", ""},
      {"{{#}}", "template: t:1: unexpected \"#\" in command"},
      {"{{x := 1}}", "template: t:1: function \"x\" not defined"},
      {"{{$x :: 1}}", "template: t:1: undefined variable \"$x\""},
      {"{{.X,}}", "template: t:1: unexpected \",\" in operand"},
      {"{{$x,}}", "template: t:1: too many declarations in command"},
      {"{{$a, $b := 1}}", "template: t:1: too many declarations in command"},
      {"{{range $i, $e, $f := .}}{{end}}", "template: t:1: too many declarations in range"},
      {"{{range $i, 1}}{{end}}", "template: t:1: range can only initialize variables"},
      {"{{if}}{{end}}", "template: t:1: missing value for if"},
      {"{{}}", "template: t:1: missing value for command"},
      {"{{1 | 2}}", "template: t:1: non executable command in pipeline stage 2"},
      {"{{len | \"x\"}}", "template: t:1: non executable command in pipeline stage 2"},
      {"{{\"x\".Y}}", "template: t:1: unexpected . after term \"\\\"x\\\"\""},
      {"{{1.X}}", "template: t:1: bad number syntax: \"1.X\""},
      {"{{nil.X}}", "template: t:1: unexpected . after term \"nil\""},
      {"{{. .X | .}}", "template: t:1: non executable command in pipeline stage 2"},
      {"{{template x}}", "template: t:1: unexpected \"x\" in template clause"},
      {"{{template \"x\" | len}}", "template: t:1: unexpected \"|\" in template clause"},
      {"{{block \"b\"}}B{{end}}", "template: t:1: missing value for block clause"},
      {"{{define a}}A{{end}}", "template: t:1: unexpected \"a\" in define clause"},
      {"{{define \"a\" 1}}A{{end}}", "template: t:1: unexpected \"1\" in define clause"},
      {"{{range .}}{{else if 1}}{{end}}", "template: t:1: unexpected <if> in input"},
      {"{{end x}}", "template: t:1: unexpected \"x\" in end"},
      {"{{else x}}", "template: t:1: unexpected \"x\" in else"},
      {"{{1 2 3 4 5 6 7 8 9 0 \"abcdefghijklmnop\"}}{{end 1234567890123}}", "template: t:1: unexpected \"1234567890\"... in end"},
      {"{{if 1}}{{end \"ééééé\"}}", "template: t:1: unexpected \"\\\"ééééé\\\"\"... in end"},
      {"{{define \"x\"}}\n\n", "template: t:3: unexpected EOF"},
      {"{{.X}}\n\n{{.Y\n\n\n", "template: t:6: unclosed action started at t:3"},
  };
  // Whole messages are compared, prefix and line number included, so a change in the parser's
  // look-ahead that shifts a line shows up here as well as a change in wording.
  for (const Case& c : kCases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

// The first operand of the first action of `text`.
const Node* FirstOperand(const TreeSet& set) {
  // The text must have parsed and must begin with an action: neither the tree pointer nor the cast
  // is checked. The returned pointer is borrowed from the tree, so the set must outlive it.
  const auto& action = static_cast<const ActionNode&>(*set.Find("t")->nodes.at(0));
  return action.pipe->cmds.at(0)->args.at(0).get();
}

TEST(ParseTest, NumberForms) {
  struct Case {
    std::string_view text;
    bool is_int;
    // Zero when is_int is false, and the loop checks that too, so a failed conversion must not
    // leave a partial value behind. The same goes for uint64.
    std::int64_t int64;
    bool is_uint;
    std::uint64_t uint64;
    bool is_float;
    double float64;
    bool is_complex;
    std::complex<double> complex128;
  };
  // Marks rows without a float value. The loop skips the comparison there, so the number itself
  // has no effect.
  constexpr double kNoFloat = 0;
  const Case kCases[] = {
      {"'a'", true, 97, true, 97, true, 97, false, {}},
      {"'\\n'", true, 10, true, 10, true, 10, false, {}},
      {"'\\x41'", true, 65, true, 65, true, 65, false, {}},
      {"'\\101'", true, 65, true, 65, true, 65, false, {}},
      {"'\\u00e9'", true, 233, true, 233, true, 233, false, {}},
      {"'\xc3\xa9'", true, 233, true, 233, true, 233, false, {}},
      {"1", true, 1, true, 1, true, 1, false, {}},
      {"-7", true, -7, false, 0, true, -7, false, {}},
      {"+5", true, 5, false, 0, true, 5, false, {}},
      {"-0", true, 0, true, 0, true, 0, false, {}},
      {"0x1F", true, 31, true, 31, true, 31, false, {}},
      {"0o17", true, 15, true, 15, true, 15, false, {}},
      {"017", true, 15, true, 15, true, 15, false, {}},
      {"0b101", true, 5, true, 5, true, 5, false, {}},
      {"1_000", true, 1000, true, 1000, true, 1000, false, {}},
      {"0x_1", true, 1, true, 1, true, 1, false, {}},
      {"1.5", false, 0, false, 0, true, 1.5, false, {}},
      {".5", false, 0, false, 0, true, 0.5, false, {}},
      {"1e3", true, 1000, true, 1000, true, 1000, false, {}},
      {"-1e3", true, -1000, false, 0, true, -1000, false, {}},
      {"1e19", false, 0, true, 10000000000000000000u, true, 1e19, false, {}},
      {"1e-400", true, 0, true, 0, true, 0, false, {}},
      {"0x1p-2", false, 0, false, 0, true, 0.25, false, {}},
      {"18446744073709551615", false, 0, true, 18446744073709551615u, true, 18446744073709551615.0, false, {}},
      {"-9223372036854775808", true, INT64_MIN, false, 0, true, -9223372036854775808.0, false, {}},
      {"2i", false, 0, false, 0, false, kNoFloat, true, {0, 2}},
      {"0i", true, 0, true, 0, true, 0, true, {0, 0}},
      {"1+2i", false, 0, false, 0, false, kNoFloat, true, {1, 2}},
      {"1+0i", true, 1, true, 1, true, 1, true, {1, 0}},
      {"0x1p2+3i", false, 0, false, 0, false, kNoFloat, true, {4, 3}},
      {"-1.5e1-2.5i", false, 0, false, 0, false, kNoFloat, true, {-15, -2.5}},
  };
  for (const Case& c : kCases) {
    TreeSet set;
    // The braces make the constant the sole operand of the sole action, as FirstOperand needs. The
    // joined text is a temporary that is gone by the next statement, so the nodes read below must
    // not point into it.
    ASSERT_THAT(Parse("t", "{{" + std::string(c.text) + "}}", &set), errors::IsOk()) << c.text;
    const Node* node = FirstOperand(set);
    // Has to come before the cast, which would be undefined behaviour on any other kind of node.
    ASSERT_EQ(node->kind, NodeKind::kNumber) << c.text;
    const auto& n = static_cast<const NumberNode&>(*node);
    EXPECT_EQ(n.text, c.text);
    EXPECT_EQ(n.is_int, c.is_int) << c.text;
    EXPECT_EQ(n.int64, c.int64) << c.text;
    EXPECT_EQ(n.is_uint, c.is_uint) << c.text;
    EXPECT_EQ(n.uint64, c.uint64) << c.text;
    EXPECT_EQ(n.is_float, c.is_float) << c.text;
    if (c.is_float) {
      // Exact equality is intended: the expected literal is the nearest double as well.
      // 18446744073709551615 becomes 2^64 as a float, one more than the uint64 value in the same
      // row.
      EXPECT_EQ(n.float64, c.float64) << c.text;
    }
    EXPECT_EQ(n.is_complex, c.is_complex) << c.text;
    if (c.is_complex) {
      EXPECT_EQ(n.complex128, c.complex128) << c.text;
    }
  }
}

// A string node keeps two forms, the constant as written and its decoded value, and both are
// checked. An escape may produce a byte that is not valid UTF-8, so "\x80" yields that single
// byte, unlike an invalid byte in the source itself.
TEST(ParseTest, StringConstants) {
  struct Case {
    std::string_view text;
    std::string_view value;
  };
  // C++ raw literals pass the backslashes through, leaving the decoding to the template parser. In
  // "\101\x41" octal 101 and hexadecimal 41 are both 65, hence "AA".
  const Case kCases[] = {
      {R"("a\tb\n")", "a\tb\n"},
      {R"("\x80")", "\x80"},
      {R"("\u00e9\U0001F600")", "\xc3\xa9\xf0\x9f\x98\x80"},
      {R"("\101\x41")", "AA"},
      {R"("\"q\"")", "\"q\""},
      {"`raw\\n`", "raw\\n"},
      {"`a\r\nb`", "a\nb"},                       // raw strings drop carriage returns
      {"\"\xc3\xa9\xff\"", "\xc3\xa9\xef\xbf\xbd"},  // a stray byte becomes U+FFFD
  };
  for (const Case& c : kCases) {
    TreeSet set;
    ASSERT_THAT(Parse("t", "{{" + std::string(c.text) + "}}", &set), errors::IsOk()) << c.text;
    // The cast is unchecked, so a row may hold nothing but a string constant.
    const auto& node = static_cast<const StringNode&>(*FirstOperand(set));
    // The written form keeps what decoding drops: for the raw string with a carriage return,
    // quoted still contains it and text does not.
    EXPECT_EQ(node.quoted, c.text);
    EXPECT_EQ(node.text, c.value) << c.text;
  }
}

TEST(ParseTest, DefinitionsAndBlocks) {
  struct Case {
    std::string_view text;
    // Name and printed body of each template that must be in the set afterwards, listed in the
    // order Names() returns them. The top level "t" is listed even when it is empty.
    std::vector<std::pair<std::string_view, std::string_view>> templates;
  };
  const Case kCases[] = {
      {"{{define \"a\"}}A{{end}}{{define `b`}}B{{template \"a\"}}{{end}}x",
       {{"a", "A"}, {"b", "B{{template \"a\"}}"}, {"t", "x"}}},
      // A top level of blank text leaves a definition of its own name standing.
      {"{{define \"t\"}}T{{end}}  \n", {{"t", "T"}}},
      // An empty definition gives way to a later one and never replaces one.
      {"{{define \"a\"}} {{end}}{{define \"a\"}}B{{end}}", {{"a", "B"}, {"t", ""}}},
      {"{{define \"a\"}}A{{end}}{{define \"a\"}}\n{{end}}", {{"a", "A"}, {"t", ""}}},
      {"{{block \"b\" .X}}B{{.}}{{end}}!", {{"b", "B{{.}}"}, {"t", "{{template \"b\" .X}}!"}}},
      // Bodies of definitions see only their own variables; the top level's stay.
      {"{{$x := 1}}{{define \"a\"}}{{$}}{{end}}{{$x}}", {{"a", "{{$}}"}, {"t", "{{$x := 1}}{{$x}}"}}},
  };
  for (const Case& c : kCases) {
    TreeSet set;
    ASSERT_THAT(Parse("t", c.text, &set), errors::IsOk()) << c.text;
    std::vector<std::string_view> names;
    for (const auto& [name, body] : c.templates) {
      names.push_back(name);
      // Guards the dereference in the next statement and names the template that is absent.
      ASSERT_NE(set.Find(name), nullptr) << c.text << " " << name;
      EXPECT_EQ(set.Find(name)->String(), body) << c.text << " " << name;
    }
    // The loop above only looks up expected names; comparing the full list also catches a template
    // that should not be there.
    EXPECT_EQ(set.Names(), names) << c.text;
  }
}

// A variable declared in a control structure, in its body or its own pipeline, is unknown after
// {{end}}. Assigning with = declares nothing new, so in the last text the outer $x is set inside
// the {{if}} and remains usable behind it.
TEST(ParseTest, VariableScopeEndsWithItsControlStructure) {
  EXPECT_EQ(ParseError("{{if 1}}{{$y := 2}}{{end}}{{$y}}"), "template: t:1: undefined variable \"$y\"");
  EXPECT_EQ(ParseError("{{range $i, $e := .}}{{end}}{{$e}}"), "template: t:1: undefined variable \"$e\"");
  EXPECT_EQ(ParseError("{{block \"b\" .}}{{$x}}{{end}}"), "template: t:1: undefined variable \"$x\"");
  EXPECT_THAT(ParseAlone("{{$x := 1}}{{if 1}}{{$x = 2}}{{$x}}{{end}}{{$x}}"), errors::IsOk());
}

// else-with chains as the language has them since Go 1.23.
TEST(ParseTest, ElseWithChains) {
  // One {{end}} closes the whole chain in the source, but the printed form needs two, as the
  // second {{with}} becomes a complete statement inside the else list.
  EXPECT_EQ(TopLevel("{{with .X}}x{{else with .Y}}y{{else}}z{{end}}"),
            "{{with .X}}x{{else}}{{with .Y}}y{{else}}z{{end}}{{end}}");
  // A chain has to continue with the keyword it started with, so mixing {{if}} and {{with}} is
  // refused in both directions.
  EXPECT_EQ(ParseError("{{if .A}}{{else with .B}}{{end}}"), "template: t:1: unexpected <with> in input");
  EXPECT_EQ(ParseError("{{with .A}}{{else if .B}}{{end}}"), "template: t:1: unexpected <if> in input");
}

// Each generator builds a text that nests exactly `depth` levels in one construct, so that the
// same limit can be tested for all four. For depth 2 parens gives {{((1))}}.
TEST(ParseTest, NestingIsBounded) {
  auto parens = [](int depth) { return "{{" + std::string(depth, '(') + "1" + std::string(depth, ')') + "}}"; };
  auto ifs = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{{if 1}}";
    for (int i = 0; i < depth; ++i) text += "{{end}}";
    return text;
  };
  auto else_ifs = [](int depth) {
    std::string text = "{{if 1}}";
    // Counting starts at 1 because the opening {{if}} is already the first level; the chain shares
    // a single {{end}}.
    for (int i = 1; i < depth; ++i) text += "{{else if 1}}";
    return text + "{{end}}";
  };
  auto blocks = [](int depth) {
    std::string text;
    // Numbered names keep the blocks apart, as repeated non-empty definitions would fail for a
    // different reason than depth.
    for (int i = 0; i < depth; ++i) text += "{{block \"b" + std::to_string(i) + "\" .}}";
    for (int i = 0; i < depth; ++i) text += "{{end}}";
    return text;
  };
  // The unary plus turns each captureless lambda into a function pointer. Without it the four
  // would have different types and could not share one list.
  for (auto make : {+parens, +ifs, +else_ifs, +blocks}) {
    // 500 is kMaxParseNesting. The parser counts a level first and then rejects a count above the
    // limit, so level 500 passes and 501 fails; changing the constant means changing these
    // numbers.
    EXPECT_THAT(ParseAlone(make(500)), errors::IsOk());
    EXPECT_EQ(ParseError(make(501)), "template: t:1: max expression depth exceeded");
    // Far beyond the limit the parser must still give up at level 501, so stack use does not grow
    // with the input.
    EXPECT_EQ(ParseError(make(100000)), "template: t:1: max expression depth exceeded");
  }
}

TEST(ParseTest, ErrorLineIsWhereParsingStopped) {
  EXPECT_EQ(ParseError("a\nb\n{{if .X}}\n{{end}}\n{{end}}"), "template: t:5: unexpected {{end}}");
  EXPECT_EQ(ParseError("\n{{- /* c */ -}}\n\n{{ 08 }}"), "template: t:4: integer overflow: \"08\"");
  EXPECT_EQ(ParseError("{{`a\nb` | foo}}"), "template: t:2: function \"foo\" not defined");
  TreeSet set;
  // Calls Parse directly because ParseError fixes the name to "t", and here the name in the
  // message is what matters.
  EXPECT_EQ(Parse("experiment.tmpl", "\n{{.X", &set).message(), "template: experiment.tmpl:2: unclosed action");
}

TEST(TreeSetTest, LocationIsLineAndByteColumn) {
  TreeSet set;
  ASSERT_THAT(Parse("t", "ab\n\xc3\xa9{{.X}}\n{{.Y}}", &set), errors::IsOk());
  EXPECT_EQ(set.Location(0), "t:1:0");
  EXPECT_EQ(set.Location(2), "t:1:2");
  EXPECT_EQ(set.Location(3), "t:2:0");
  EXPECT_EQ(set.Location(7), "t:2:4");  // .X, after a two-byte character and "{{"
  EXPECT_EQ(set.Location(14), "t:3:2");
}

}  // namespace
}  // namespace gotemplate
