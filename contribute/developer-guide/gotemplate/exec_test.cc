// Expected outputs and messages come from the language's reference engine,
// except where a test says otherwise.

#include <gtest/gtest.h>

#include "gotemplate/golden_case_test_util.h"

namespace gotemplate::testing {
namespace {

using enum Data;
using enum Outcome;
using namespace std::string_view_literals;

// Literal text, trimming, constants and plain fields. A constant prints by the type that its
// spelling gives it: 'a' is the int 97, 1e3 a float printed as 1000, and 0x1p-2 a float worth
// 0.25. The constant -0x1E becomes a float64, because the test for hexadecimal integers wants 0x
// at the very start and the E then counts as an exponent. An integer too large for int fails while
// running, whereas 1e400 is refused by the parser.
TEST(Exec, TextConstantsAndFields) {
  // A row holds the data, the template text, the kind of result, the output and the message. Where
  // a run fails, the output is what was written before the failure. A trim marker needs a space
  // after its minus: {{- 1}} removes the white space before it, while {{-1}} prints a negative
  // number. In the row with 0x10i one malformed number fails the parse, so the good constants
  // before it print nothing.
  const GoldenCase cases[] = {
    {kSample, "hello, world", kOk, "hello, world", ""},
    {kSample, "", kOk, "", ""},
    {kSample, "a{{/* a comment */}}b", kOk, "ab", ""},
    {kSample, "a {{- /* trimmed */ -}} b", kOk, "ab", ""},
    {kSample, "a  \n\t{{- 1 -}} \n\t b", kOk, "a1b", ""},
    {kSample, "x\n{{- 1}}\n", kOk, "x1\n", ""},
    {kSample, "{{1 -}}\n\n y", kOk, "1y", ""},
    {kSample, "{{- 1}}  ", kOk, "1  ", ""},
    {kSample, "a {{-1}} b", kOk, "a -1 b", ""},
    {kSample, "a{{ 1 }}b{{ 2 -}}\n  c{{/* x */ -}}\n  d", kOk, "a1b2cd", ""},
    {kSample, "line1\nline2 {{.Name}}\n", kOk, "line1\nline2 pod-delete\n", ""},
    {kSample, "{{\"text\"}} {{`raw\\n`}} {{\"a\\tb\\u00e9\\x41\\101\"}}", kOk, "text raw\\n a\tb\303\251AA", ""},
    {kSample, "{{'a'}} {{'\\n'}} {{'\\x41'}} {{'\\u00e9'}} {{'\\''}}", kOk, "97 10 65 233 39", ""},
    {kSample, "{{true}} {{false}}", kOk, "true false", ""},
    {kSample, "{{0x1E}} {{1e3}} {{0x1p-2}} {{1_000}} {{0b101}} {{0o17}} {{017}} {{1.5}} {{-0}} {{+5}} {{.5}} {{-.5}} {{0x_1F}} {{1e-3}} {{0X1F}} {{0B11}} {{0O7}}", kOk, "30 1000 0.25 1000 5 15 15 1.5 0 5 0.5 -0.5 31 0.001 31 3 7", ""},
    {kSample, "{{1i}} {{1+2i}} {{2.5i}} {{-1-1i}} {{0x10i}} {{1e2i}}", kParseError, "", "template: t:1: illegal number syntax: \"0x10i\""},
    {kSample, "{{printf \"%T %T %T %T %T %T %T\" 0x1E 1e3 'a' 1i 1.0 1+0i -0x1E}}", kOk, "int float64 int complex128 float64 complex128 float64", ""},
    {kSample, "{{9223372036854775807}} {{-9223372036854775808}}", kOk, "9223372036854775807 -9223372036854775808", ""},
    {kSample, "{{18446744073709551615}}", kExecError, "", "template: t:1:2: executing \"t\" at <18446744073709551615>: 18446744073709551615 overflows int"},
    {kSample, "{{printf \"%v\" 18446744073709551615}}", kExecError, "", "template: t:1:14: executing \"t\" at <18446744073709551615>: 18446744073709551615 overflows int"},
    {kSample, "{{1e400}}", kParseError, "", "template: t:1: illegal number syntax: \"1e400\""},
    {kSample, "{{.}}", kOk, "{pod-delete generic 0.1.0 [pod kill delete] [] [{Alice a@x.io} {Bob b@x.io}] {Acme} [{[] [pods] [get list]}] 3 7 1.5 true}", ""},
    {kSample, "{{.Name}} {{.Provider.Name}} {{$.Name}} {{.Maintainers}} {{(index .Maintainers 0).Email}} {{.Permissions}}", kOk, "pod-delete Acme pod-delete [{Alice a@x.io} {Bob b@x.io}] a@x.io [{[] [pods] [get list]}]", ""},
    {kSample, "{{.Count}} {{.Size}} {{.Ratio}} {{.Enabled}} {{.Empty}} {{.Keywords}} {{.Provider}}", kOk, "3 7 1.5 true [] [pod kill delete] {Acme}", ""},
    {kSample, "{{.Name | printf \"%s!\"}} {{\"x\" | printf \"%s-%s\" \"y\"}} {{1 | eq 1}} {{printf \"%d\" 3 | len}} {{.Keywords | len}}", kOk, "pod-delete! y-x true 1 3", ""},
    {kSample, "{{(.Provider).Name}} {{(.Maintainers)}} {{(\"x\")}} {{(1)}} {{(.)}}", kOk, "Acme [{Alice a@x.io} {Bob b@x.io}] x 1 {pod-delete generic 0.1.0 [pod kill delete] [] [{Alice a@x.io} {Bob b@x.io}] {Acme} [{[] [pods] [get list]}] 3 7 1.5 true}", ""},
    {kSample, "{{$}} {{$.Provider.Name}}", kOk, "{pod-delete generic 0.1.0 [pod kill delete] [] [{Alice a@x.io} {Bob b@x.io}] {Acme} [{[] [pods] [get list]}] 3 7 1.5 true} Acme", ""},
  };
  // The piped rows fix where a piped value goes: "x" | printf "%s-%s" "y" gives y-x, because the
  // piped value becomes the last operand.
  ExpectGolden(cases);
}

// Declaring and assigning differ inside a block. With {{$x := 2}} in the if, the inner $x hides
// the outer one until {{end}}, so the row prints 2 and then 1; with {{$x = 2}} the outer variable
// itself changes, and 2 is printed after the block. A variable declared in the condition of an if
// can be used in its else branch too, where an empty list prints as [].
TEST(Exec, Variables) {
  // One range variable takes the element, two take the index and the element. Dot moves along in
  // both cases, so {{$e.Name}}<{{.Email}}> reads two fields of the same maintainer, while $ stays
  // at the whole record and {{$.Name}} still gives pod-delete. The failing row {{$x 2}} has column
  // 13: the declaration before it takes 11 bytes and the opening braces two more.
  const GoldenCase cases[] = {
    {kSample, "{{$x := .Provider}}{{$x.Name}} {{$x}}", kOk, "Acme {Acme}", ""},
    {kSample, "{{$x := 1}}{{$x = 2}}{{$x}}", kOk, "2", ""},
    {kSample, "{{$x := 1}}{{if true}}{{$x = 2}}{{end}}{{$x}}", kOk, "2", ""},
    {kSample, "{{$x := 1}}{{if true}}{{$x := 2}}{{$x}}{{end}}{{$x}}", kOk, "21", ""},
    {kSample, "{{$x := 1}}{{range .Keywords}}{{$x = .}}{{end}}{{$x}}", kOk, "delete", ""},
    {kSample, "{{$x := \"a\"}}{{with $y := .Provider}}{{$x}}{{$y.Name}}{{end}}", kOk, "aAcme", ""},
    {kSample, "{{if $x := .Name}}{{$x}}{{else}}{{$x}}none{{end}}", kOk, "pod-delete", ""},
    {kSample, "{{if $x := .Empty}}{{$x}}{{else}}[{{$x}}]{{end}}", kOk, "[[]]", ""},
    {kSample, "{{with $x := .Provider}}{{$x.Name}}{{.Name}}{{end}}", kOk, "AcmeAcme", ""},
    {kSample, "{{$x := 1}}{{$y := 2}}{{$x}}{{$y}}{{$x = $y}}{{$x}}", kOk, "122", ""},
    {kSample, "{{$x := .Keywords}}{{range $x}}{{.}}{{end}}", kOk, "podkilldelete", ""},
    {kSample, "{{$x := 1}}{{$x 2}}", kExecError, "", "template: t:1:13: executing \"t\" at <$x>: can't give argument to non-function $x"},
    {kSample, "{{range $i, $e := .Keywords}}{{$i}}={{$e}},{{end}}", kOk, "0=pod,1=kill,2=delete,", ""},
    {kSample, "{{range $e := .Keywords}}{{$e}},{{end}}", kOk, "pod,kill,delete,", ""},
    {kSample, "{{range $e := .Maintainers}}{{$e.Name}}<{{.Email}}> {{end}}", kOk, "Alice<a@x.io> Bob<b@x.io> ", ""},
    {kSample, "{{range $i, $m := .Maintainers}}{{$i}}:{{$m.Name}}:{{$.Name}} {{end}}", kOk, "0:Alice:pod-delete 1:Bob:pod-delete ", ""},
    {kSample, "{{range .Maintainers}}{{$.Provider.Name}}/{{.Name}} {{end}}", kOk, "Acme/Alice Acme/Bob ", ""},
    {kSample, "{{$x := 0}}{{range $i, $e := .Keywords}}{{$x = $i}}{{end}}{{$x}}", kOk, "2", ""},
  };
  // Assigning in a loop body leaves the last value behind: {{$x = .}} over the keywords ends with
  // delete, and {{$x = $i}} ends with 2.
  ExpectGolden(cases);
}

// The empty list, 0, 0.0, 0i and the empty string count as false, and a record counts as true.
// {{if nil}} is an error instead of a false condition, since nil alone is not a command; what the
// earlier blocks of that row wrote, "record noc c ", remains. A with makes its value the dot of
// its body, so {{with $x := .Provider}} can read the name as $x.Name or as .Name.
TEST(Exec, ControlStructures) {
  // At kill, a break leaves "pod" and a continue leaves "poddelete". A break in a nested range
  // ends that range alone, so both maintainers still print "pod;". Ranging over text, a record, a
  // bool or a fraction fails, and the message shows the value itself. For (index .Keywords 0) the
  // position is <0>, the last operand evaluated, because a call that succeeds does not move the
  // position back to itself.
  const GoldenCase cases[] = {
    {kSample, "{{if .Enabled}}on{{end}}", kOk, "on", ""},
    {kSample, "{{if .Empty}}yes{{else}}no{{end}}", kOk, "no", ""},
    {kSample, "{{if .Empty}}a{{else if .Keywords}}b{{else}}c{{end}}", kOk, "b", ""},
    {kSample, "{{if .Empty}}a{{else if .Count}}b{{end}}", kOk, "b", ""},
    {kSample, "{{if 0}}a{{else if \"\"}}b{{else if 0.0}}c{{else}}d{{end}}", kOk, "d", ""},
    {kSample, "{{if .Provider}}record{{end}} {{if 0i}}c{{else}}noc{{end}} {{if 1i}}c{{end}} {{if nil}}{{end}}", kExecError, "record noc c ", "template: t:1:82: executing \"t\" at <nil>: nil is not a command"},
    {kSample, "{{if not .Enabled}}a{{else}}b{{end}}", kOk, "b", ""},
    {kSample, "{{if and .Name .Keywords}}both{{end}} {{if or .Empty .Count}}either{{end}}", kOk, "both either", ""},
    {kSample, "{{with .Name}}{{.}}{{end}}", kOk, "pod-delete", ""},
    {kSample, "{{with .Empty}}x{{else}}none{{end}}", kOk, "none", ""},
    {kSample, "{{with .Provider}}{{.Name}}{{end}}", kOk, "Acme", ""},
    {kSample, "{{with .Count}}{{.}}{{else}}zero{{end}}", kOk, "3", ""},
    {kSample, "{{range .Keywords}}[{{.}}]{{end}}", kOk, "[pod][kill][delete]", ""},
    {kSample, "{{range .Empty}}x{{else}}empty{{end}}", kOk, "empty", ""},
    {kSample, "{{range .Keywords}}{{if eq . \"kill\"}}{{break}}{{end}}{{.}}{{end}}", kOk, "pod", ""},
    {kSample, "{{range .Keywords}}{{if eq . \"kill\"}}{{continue}}{{end}}{{.}}{{end}}", kOk, "poddelete", ""},
    {kSample, "{{range .Permissions}}{{range .Verbs}}{{.}};{{end}}|{{end}}", kOk, "get;list;|", ""},
    {kSample, "{{range .Maintainers}}{{range $.Keywords}}{{if eq . \"kill\"}}{{break}}{{end}}{{.}}{{end}};{{end}}", kOk, "pod;pod;", ""},
    // In a range's else branch a continue goes to the enclosing range, a
    // break only ends the inner one.
    {kSample, "{{range .Maintainers}}{{.Name}}{{range $.Empty}}{{else}}{{continue}}{{end}};{{end}}", kOk, "AliceBob", ""},
    {kSample, "{{range .Maintainers}}{{.Name}}{{range $.Empty}}{{else}}<{{break}}>{{end}};{{end}}", kOk, "Alice<;Bob<;", ""},
    {kSample, "{{range .Maintainers}}{{.Name}}{{range .Email}}{{end}}{{end}}", kExecError, "Alice", "template: t:1:39: executing \"t\" at <.Email>: range can't iterate over a@x.io"},
    {kSample, "{{range .Name}}{{end}}", kExecError, "", "template: t:1:8: executing \"t\" at <.Name>: range can't iterate over pod-delete"},
    {kSample, "{{range .Provider}}{{end}}", kExecError, "", "template: t:1:8: executing \"t\" at <.Provider>: range can't iterate over {Acme}"},
    {kSample, "{{range .Enabled}}{{end}}", kExecError, "", "template: t:1:8: executing \"t\" at <.Enabled>: range can't iterate over true"},
    {kSample, "{{range (index .Keywords 0)}}{{end}}", kExecError, "", "template: t:1:25: executing \"t\" at <0>: range can't iterate over pod"},
    {kSample, "{{range .Ratio}}{{end}}", kExecError, "", "template: t:1:8: executing \"t\" at <.Ratio>: range can't iterate over 1.5"},
    {kNilData, "{{range .}}x{{else}}none{{end}}", kOk, "none", ""},
    {kSample, "{{range .Keywords}}{{.}}{{else}}none{{end}}", kOk, "podkilldelete", ""},
    {kSample, "{{range .Maintainers}}{{with .Name}}{{.}}{{end}}{{end}}", kOk, "AliceBob", ""},
  };
  // Nil data counts as nothing to iterate over: the range takes its else branch and reports no
  // error.
  ExpectGolden(cases);
}

// A called template starts afresh: its dot and its $ are both the argument, so {{$}} prints {Acme}
// when .Provider is passed. Without an argument the dot is nil and prints as <no value>. A
// template may call one that is defined further down, as a does with b. A block defines a template
// and runs it on the spot, and it can be called again later with other data. Defining t fails,
// because the main text already has that name.
TEST(Exec, Templates) {
  // Messages carry two names: "template: t:3:4" says where the text was parsed, and executing "x"
  // says which template was running. The recursive row prints the first keyword and passes on
  // slice . 1, so the lists have three, two, one and no elements; the empty one fails {{if .}} and
  // ends the recursion. Rows where x is not defined are reported at the name in the template
  // action, column 11.
  const GoldenCase cases[] = {
    {kSample, "{{define \"x\"}}[{{.}}]{{end}}{{template \"x\" .Name}}{{template \"x\" .Count}}", kOk, "[pod-delete][3]", ""},
    {kSample, "{{define \"x\"}}[{{.}}]{{end}}{{template \"x\"}}", kOk, "[<no value>]", ""},
    {kSample, "{{define \"x\"}}{{$}}{{end}}{{template \"x\" .Provider}}", kOk, "{Acme}", ""},
    {kSample, "{{define \"p\"}}{{.Name}}<{{.Email}}>{{end}}{{range .Maintainers}}{{template \"p\" .}} {{end}}", kOk, "Alice<a@x.io> Bob<b@x.io> ", ""},
    {kSample, "{{block \"b\" .Provider}}{{.Name}}{{end}}", kOk, "Acme", ""},
    {kSample, "{{block \"b\" .}}{{.Name}}{{end}} {{template \"b\" .Provider}}", kOk, "pod-delete Acme", ""},
    {kSample, "{{template \"x\"}}", kExecError, "", "template: t:1:11: executing \"t\" at <{{template \"x\"}}>: template \"x\" not defined"},
    {kSample, "{{define \"x\"}}{{.Foo}}{{end}}{{template \"x\" .Provider}}", kExecError, "", "template: t:1:16: executing \"x\" at <.Foo>: can't evaluate field Foo in type types.Provider"},
    {kSample, "{{define \"x\"}}\n\n  {{.Foo}}{{end}}{{template \"x\" .Provider}}", kExecError, "\n\n  ", "template: t:3:4: executing \"x\" at <.Foo>: can't evaluate field Foo in type types.Provider"},
    {kSample, "{{define \"a\"}}A{{template \"b\" .}}{{end}}{{define \"b\"}}B{{.Name}}{{end}}{{template \"a\" .}}", kOk, "ABpod-delete", ""},
    {kSample, "{{define \"t\"}}inner{{end}}outer", kParseError, "", "template: t:1: template: multiple definition of template \"t\""},
    {kSample, "{{define \"x\"}}x{{end}}", kOk, "", ""},
    {kSample, "{{define \"list\"}}{{range .}}{{.}},{{end}}{{end}}{{template \"list\" .Keywords}}", kOk, "pod,kill,delete,", ""},
    {kSample, "{{define \"r\"}}{{if .}}{{index . 0}}{{template \"r\" (slice . 1)}}{{end}}{{end}}{{template \"r\" .Keywords}}", kOk, "podkilldelete", ""},
  };
  ExpectGolden(cases);
}

// Fields of nil are nil again, so {{.Foo.Bar}} prints <no value> where a record would report a
// missing field. Nil has two printed forms: an action writes <no value>, while print and printf
// write <nil>. The functions html, js and urlquery start from the first form and escape it, which
// turns its angle brackets into &lt; and &gt; in HTML and its space into + in a query. Conditions
// take nil as false, so if and with go to their else branch.
TEST(Exec, NilData) {
  // Comparing nil with eq is allowed and gives false against 1, whereas lt fails. {{and . 1}}
  // stops at the nil and returns it, and {{or . 1}} goes on to 1. The functions len, index, slice
  // and call fail on nil by themselves, so their message begins with "error calling" and is
  // reported at the whole call. {{printf .}} fails earlier, when the operand is checked for text,
  // and is therefore reported at <.>.
  const GoldenCase cases[] = {
    {kNilData, "{{.}}", kOk, "<no value>", ""},
    {kNilData, "{{.Foo}} {{.Foo.Bar}} {{$.Foo}}", kOk, "<no value> <no value> <no value>", ""},
    {kNilData, "{{$}}", kOk, "<no value>", ""},
    {kNilData, "{{eq . nil}} {{eq . 1}} {{ne . nil}}", kOk, "true false false", ""},
    {kNilData, "{{len .}}", kExecError, "", "template: t:1:2: executing \"t\" at <len .>: error calling len: reflect: call of reflect.Value.Type on zero Value"},
    {kNilData, "{{index . 0}}", kExecError, "", "template: t:1:2: executing \"t\" at <index . 0>: error calling index: index of untyped nil"},
    {kNilData, "{{slice .}}", kExecError, "", "template: t:1:2: executing \"t\" at <slice .>: error calling slice: slice of untyped nil"},
    {kNilData, "{{with .}}x{{else}}none{{end}}", kOk, "none", ""},
    {kNilData, "{{if .}}x{{else}}none{{end}}", kOk, "none", ""},
    {kNilData, "{{printf \"%v|%d|%s\" . . .}}", kOk, "<nil>|%!d(<nil>)|%!s(<nil>)", ""},
    {kNilData, "{{print .}} {{println .}}", kOk, "<nil> <nil>\n", ""},
    {kNilData, "{{html .}} {{js .}} {{urlquery .}}", kOk, "&lt;no value&gt; \\u003Cno value\\u003E %3Cno+value%3E", ""},
    {kNilData, "{{not .}} {{and . 1}} {{or . 1}}", kOk, "true <no value> 1", ""},
    {kNilData, "{{call .}}", kExecError, "", "template: t:1:2: executing \"t\" at <call .>: error calling call: call of nil"},
    {kNilData, "{{printf .}}", kExecError, "", "template: t:1:9: executing \"t\" at <.>: invalid value; expected string"},
    {kNilData, "{{lt . 1}}", kExecError, "", "template: t:1:2: executing \"t\" at <lt . 1>: error calling lt: invalid type for comparison"},
    {kNilData, "{{define \"x\"}}{{.}}{{end}}{{template \"x\" .}}", kOk, "<no value>", ""},
    {kNilData, "{{$x := .}}{{$x.Foo}}", kOk, "<no value>", ""},
    {kNilData, "{{(.).Foo}}", kOk, "<no value>", ""},
  };
  // A variable that holds nil and a parenthesised nil behave like the plain dot: taking .Foo from
  // either prints <no value>.
  ExpectGolden(cases);
}

// The order of the checks decides which message wins. {{.Name 1}} finds the field and then objects
// to the argument, while {{.Foo 1}} already fails at the lookup. In the long pipeline ending in
// .Foo the missing field is reported as well, although a piped value arrives there too. {{template
// "x" .Foo}} reports the undefined template, not the field, so the name is looked up before the
// argument is evaluated. A constant in a later stage, as in {{1 | nil}}, is refused by the parser
// and never runs.
TEST(Exec, ExecutionErrors) {
  // The column of .Provider.Foo is 11, where .Foo begins, not 2, where the chain does; for $x.Foo
  // it is the place just after the variable's name. A field taken from parentheses is reported at
  // the node last evaluated inside them: (index .Maintainers 0).Foo fails at <0>. A failing inner
  // call is named itself, so {{not (eq 1 "a")}} points at eq and not at the outer function.
  const GoldenCase cases[] = {
    {kSample, "{{(index .Maintainers 0).Foo}}", kExecError, "", "template: t:1:22: executing \"t\" at <0>: can't evaluate field Foo in type types.Maintainer"},
    {kSample, "{{(index .Maintainers 0).Name.Foo}}", kExecError, "", "template: t:1:22: executing \"t\" at <0>: can't evaluate field Foo in type string"},
    {kSample, "{{.Provider.Foo}}", kExecError, "", "template: t:1:11: executing \"t\" at <.Provider.Foo>: can't evaluate field Foo in type types.Provider"},
    {kSample, "{{.Name.Foo}}", kExecError, "", "template: t:1:7: executing \"t\" at <.Name.Foo>: can't evaluate field Foo in type string"},
    {kSample, "{{.Keywords.Foo}}", kExecError, "", "template: t:1:11: executing \"t\" at <.Keywords.Foo>: can't evaluate field Foo in type []string"},
    {kSample, "{{$.Foo}}", kExecError, "", "template: t:1:3: executing \"t\" at <$.Foo>: can't evaluate field Foo in type types.Experiment"},
    {kSample, "{{$x := .Provider}}{{$x.Foo}}", kExecError, "", "template: t:1:23: executing \"t\" at <$x.Foo>: can't evaluate field Foo in type types.Provider"},
    {kSample, "{{.Name 1}}", kExecError, "", "template: t:1:2: executing \"t\" at <.Name>: Name has arguments but cannot be invoked as function"},
    {kSample, "{{1 | .Name}}", kExecError, "", "template: t:1:6: executing \"t\" at <.Name>: Name has arguments but cannot be invoked as function"},
    {kSample, "{{.Foo 1}}", kExecError, "", "template: t:1:2: executing \"t\" at <.Foo>: can't evaluate field Foo in type types.Experiment"},
    {kSample, "{{(1) 2}}", kExecError, "", "template: t:1:2: executing \"t\" at <(1) 2>: can't give argument to non-function 1"},
    {kSample, "{{\"a\" 2}}", kExecError, "", "template: t:1:2: executing \"t\" at <\"a\">: can't give argument to non-function \"a\""},
    {kSample, "{{. 2}}", kExecError, "", "template: t:1:2: executing \"t\" at <.>: can't give argument to non-function ."},
    {kSample, "{{true 2}}", kExecError, "", "template: t:1:2: executing \"t\" at <true>: can't give argument to non-function true"},
    {kSample, "{{nil}}", kExecError, "", "template: t:1:2: executing \"t\" at <nil>: nil is not a command"},
    {kSample, "{{nil 1}}", kExecError, "", "template: t:1:2: executing \"t\" at <nil>: can't give argument to non-function nil"},
    {kSample, "{{1 | nil}}", kParseError, "", "template: t:1: non executable command in pipeline stage 2"},
    {kSample, "{{\"x\" | .}}", kParseError, "", "template: t:1: non executable command in pipeline stage 2"},
    {kSample, "{{(nil).Foo}}", kExecError, "", "template: t:1:3: executing \"t\" at <nil>: nil is not a command"},
    {kSample, "{{(.Provider).Foo}}", kExecError, "", "template: t:1:3: executing \"t\" at <.Provider>: can't evaluate field Foo in type types.Provider"},
    {kSample, "{{.Count.Foo}}", kExecError, "", "template: t:1:8: executing \"t\" at <.Count.Foo>: can't evaluate field Foo in type int"},
    {kSample, "abc\ndef\n  {{if .Name}}\n    {{.Nope}}{{end}}", kExecError, "abc\ndef\n  \n    ", "template: t:4:6: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Experiment"},
    {kSample, "{{range .Maintainers}}\n{{.Name}}{{.Phone}}\n{{end}}", kExecError, "\nAlice", "template: t:2:11: executing \"t\" at <.Phone>: can't evaluate field Phone in type types.Maintainer"},
    {kSample, "{{$x := .Keywords}}{{$x.Foo}}", kExecError, "", "template: t:1:23: executing \"t\" at <$x.Foo>: can't evaluate field Foo in type []string"},
    {kSample, "{{index .Keywords 0 | printf \"%s\" | len | printf \"%d\" | .Foo}}", kExecError, "", "template: t:1:56: executing \"t\" at <.Foo>: can't evaluate field Foo in type types.Experiment"},
    {kSample, "{{printf \"%s\" .Foo}}", kExecError, "", "template: t:1:14: executing \"t\" at <.Foo>: can't evaluate field Foo in type types.Experiment"},
    {kSample, "{{with .Provider}}{{.Name}}{{.Nope}}{{end}}", kExecError, "Acme", "template: t:1:29: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Provider"},
    {kSample, "{{template \"x\" .Foo}}", kExecError, "", "template: t:1:11: executing \"t\" at <{{template \"x\" .Foo}}>: template \"x\" not defined"},
    {kSample, "{{define \"x\"}}{{len .}}{{end}}{{template \"x\" .Count}}", kExecError, "", "template: t:1:16: executing \"x\" at <len .>: error calling len: len of type int"},
    {kSample, "{{eq .Name (len .Foo)}}", kExecError, "", "template: t:1:16: executing \"t\" at <.Foo>: can't evaluate field Foo in type types.Experiment"},
    {kSample, "{{not (eq 1 \"a\")}}", kExecError, "", "template: t:1:7: executing \"t\" at <eq 1 \"a\">: error calling eq: incompatible types for comparison"},
    {kSample, "{{if eq .Count \"3\"}}{{end}}", kExecError, "", "template: t:1:5: executing \"t\" at <eq .Count \"3\">: error calling eq: incompatible types for comparison"},
    {kSample, "{{range .Keywords}}{{.Foo}}{{end}}", kExecError, "", "template: t:1:21: executing \"t\" at <.Foo>: can't evaluate field Foo in type string"},
  };
  // Output stays up to the failing action: in the row with .Phone, the line break and Alice are
  // written before the second action of the first round fails.
  ExpectGolden(cases);
}

// Cases where two rules meet. A range that assigns with = uses the outer variable, so the keywords
// print once and the last one, delete, once more after the loop. With := a body may overwrite its
// variable, and the next round sets it anew, giving zzz. {{template "x" $y := 1}} declares $y in
// the caller, which can print it afterwards; hence 11, one digit from the template and one from
// the caller. A variable declared inside a block is unknown after {{end}}, already when parsing.
TEST(Exec, Corners) {
  // A bare function name as operand is called without operands: print then yields an empty text,
  // and len in {{eq len 1}} fails because it wants one. Text is counted in bytes, so the word with
  // é has length 6, index 1 gives 195, and slice 1 3 cuts out the whole é. The end of a slice is
  // exclusive: slice .Keywords 1 .Count, with a count of 3, gives kill and delete. {{le 1 1.5}}
  // fails because an integer and a float do not compare.
  const GoldenCase cases[] = {
    {kSample, "{{template \"x\" $y := 1}}", kExecError, "", "template: t:1:11: executing \"t\" at <{{template \"x\" $y := 1}}>: template \"x\" not defined"},
    {kSample, "{{define \"x\"}}{{.}}{{end}}{{template \"x\" $y := 1}}{{$y}}", kOk, "11", ""},
    {kSample, "{{with $x := 1}}{{end}}{{$x}}", kParseError, "", "template: t:1: undefined variable \"$x\""},
    {kSample, "{{range $i, $e := .Keywords}}{{end}}{{$i}}", kParseError, "", "template: t:1: undefined variable \"$i\""},
    {kSample, "{{$x := 1}}{{range $x = .Keywords}}{{$x}}{{end}}{{$x}}", kOk, "podkilldeletedelete", ""},
    {kSample, "{{range $x := .Keywords}}{{$x = \"z\"}}{{$x}}{{end}}", kOk, "zzz", ""},
    {kSample, "{{if true}}{{$x := 1}}{{end}}{{$x}}", kParseError, "", "template: t:1: undefined variable \"$x\""},
    {kSample, "{{define \"a\"}}{{$}}{{end}}{{$x := 5}}{{template \"a\" $x}}", kOk, "5", ""},
    {kSample, "{{(1).Foo}}", kExecError, "", "template: t:1:3: executing \"t\" at <1>: can't evaluate field Foo in type int"},
    {kSample, "{{(\"x\").Foo}}", kExecError, "", "template: t:1:3: executing \"t\" at <\"x\">: can't evaluate field Foo in type string"},
    {kSample, "{{(.Keywords).Foo}}", kExecError, "", "template: t:1:3: executing \"t\" at <.Keywords>: can't evaluate field Foo in type []string"},
    {kSample, "{{(nil).Foo}}", kExecError, "", "template: t:1:3: executing \"t\" at <nil>: nil is not a command"},
    {kSample, "{{(true).X}}", kExecError, "", "template: t:1:3: executing \"t\" at <true>: can't evaluate field X in type bool"},
    {kSample, "{{$.Name.Foo.Bar}}", kExecError, "", "template: t:1:3: executing \"t\" at <$.Name.Foo.Bar>: can't evaluate field Foo in type string"},
    {kSample, "{{.Provider.Name | len}}", kOk, "4", ""},
    {kSample, "{{print .Provider.Name.Foo}}", kExecError, "", "template: t:1:17: executing \"t\" at <.Provider.Name.Foo>: can't evaluate field Foo in type string"},
    {kSample, "{{index . \"Name\"}}", kExecError, "", "template: t:1:2: executing \"t\" at <index . \"Name\">: error calling index: can't index item of type types.Experiment"},
    {kSample, "{{- /* only a comment */ -}}", kOk, "", ""},
    {kSample, "{{\"\\x00\"}}", kOk, "\000"sv, ""},
    {kSample, "{{printf \"%s\" \"\\xff\"}}", kOk, "\377", ""},
    {kSample, "{{printf \"%q\" \"\\xff\"}}", kOk, "\"\\xff\"", ""},
    {kSample, "{{printf \"%v\" 'x'}}", kOk, "120", ""},
    {kSample, "{{len \"h\303\251llo\"}} {{index \"h\303\251llo\" 1}} {{slice \"h\303\251llo\" 1 3}}", kOk, "6 195 \303\251", ""},
    {kSample, "{{html \"\\x00a\"}}", kOk, "\357\277\275a", ""},
    {kSample, "{{js \"\\u2028\"}}", kOk, "\\u2028", ""},
    {kSample, "{{print 1.0 2.5e10 1e21 1e-5}}", kOk, "1 2.5e+10 1e+21 1e-05", ""},
    {kSample, "{{print -0.0}}", kOk, "-0", ""},
    {kSample, "{{0x1.8p1}}", kOk, "3", ""},
    {kSample, "{{print 1e6 123456789.0}}", kOk, "1e+06 1.23456789e+08", ""},
    {kSample, "{{printf \"%v\" 1e6}}", kOk, "1e+06", ""},
    {kSample, "{{eq 0.1 0.1}} {{lt -0x10 0}}", kOk, "true true", ""},
    {kSample, "{{print (1+2i) -1i}}", kOk, "(1+2i) (0-1i)", ""},
    {kSample, "{{not \"x\" | not}}", kOk, "true", ""},
    {kSample, "{{and 0 (.Foo)}}", kOk, "0", ""},
    {kSample, "{{or 1 (.Foo)}}", kOk, "1", ""},
    {kSample, "{{and 1 (.Foo)}}", kExecError, "", "template: t:1:9: executing \"t\" at <.Foo>: can't evaluate field Foo in type types.Experiment"},
    {kSample, "{{le 1 1.5}}", kExecError, "", "template: t:1:2: executing \"t\" at <le 1 1.5>: error calling le: incompatible types for comparison"},
    {kSample, "{{ge \"b\" \"a\"}}", kOk, "true", ""},
    {kSample, "{{eq .Size 7 8}} {{eq 8 .Size}} {{ne .Size 7}}", kOk, "true false false", ""},
    {kSample, "{{lt .Size 8}} {{lt 8 .Size}} {{lt -1 .Size}} {{gt -1 .Size}} {{le .Size 7}}", kOk, "true false true false true", ""},
    {kSample, "{{index .Keywords .Size}}", kExecError, "", "template: t:1:2: executing \"t\" at <index .Keywords .Size>: error calling index: index out of range: 7"},
    {kSample, "{{index .Keywords (len .Empty)}}", kOk, "pod", ""},
    {kSample, "{{slice .Keywords .Size}}", kExecError, "", "template: t:1:2: executing \"t\" at <slice .Keywords .Size>: error calling slice: index out of range: 7"},
    {kSample, "{{slice .Keywords 1 .Count}}", kOk, "[kill delete]", ""},
    {kSample, "{{printf \"%v|\" print}}", kOk, "|", ""},
    {kSample, "{{print (.Provider).Name (index .Maintainers 1).Email}}", kOk, "Acmeb@x.io", ""},
    {kSample, "{{eq len 1}}", kExecError, "", "template: t:1:5: executing \"t\" at <len>: wrong number of args for len: want 1 got 0"},
    {kSample, "{{$i := 0}}{{$e := 0}}{{range $i, $e = .Keywords}}{{end}}{{$i}}{{$e}}", kOk, "2delete", ""},
    {kSample, "{{eq .Size .Size}} {{lt .Size .Size}} {{if .Size}}u{{end}} {{le .Size .Size}} {{ne .Size 8}}", kOk, "true false u true true", ""},
    {kSample, "{{printf (print \"%\" \"d\") 3}}", kOk, "3", ""},
    {kSample, "{{printf (.Provider).Name}}", kOk, "Acme", ""},
  };
  // Short circuits show in pairs: {{and 0 (.Foo)}} and {{or 1 (.Foo)}} succeed although .Foo does
  // not exist, while {{and 1 (.Foo)}} has to evaluate it and fails.
  ExpectGolden(cases);
}

// Line and byte column of an execution error when earlier actions, comments,
// trimmed white space or the failing action itself span lines.
TEST(Exec, PositionsAcrossLines) {
  const GoldenCase cases[] = {
    {kSample, "{{/* a\nb */}}{{.Name}} {{.Nope}}", kExecError, "pod-delete ", "template: t:2:18: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Experiment"},
    {kSample, "{{`x\ny`}}{{.Nope}}", kExecError, "x\ny", "template: t:2:6: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Experiment"},
    {kSample, "a\n\n\n{{- .Name}}{{.Nope}}", kExecError, "apod-delete", "template: t:4:13: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Experiment"},
    {kSample, "{{1 -}}\n\n\n{{.Nope}}", kExecError, "1", "template: t:4:2: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Experiment"},
    {kSample, "{{.Name\n| printf \"%s-%s\" .Nope}}", kExecError, "", "template: t:2:17: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Experiment"},
    {kSample, "\303\251{{.Nope}}", kExecError, "\303\251", "template: t:1:4: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Experiment"},
    {kSample, "{{.Name}}\r\n{{.Nope}}", kExecError, "pod-delete\r\n", "template: t:2:2: executing \"t\" at <.Nope>: can't evaluate field Nope in type types.Experiment"},
    {kSample, "{{define \"x\"}}\n  {{.Nope}}{{end}}\n{{template \"x\" .Provider}}", kExecError, "\n\n  ", "template: t:2:4: executing \"x\" at <.Nope>: can't evaluate field Nope in type types.Provider"},
    {kSample, "{{range .Keywords}}\n{{- if eq . \"kill\"}}{{continue}}{{end}}{{.}}\n{{- end}}{{index .Keywords 9}}", kExecError, "poddelete", "template: t:3:11: executing \"t\" at <index .Keywords 9>: error calling index: index out of range: 9"},
  };
  ExpectGolden(cases);
}

// Forms that newer versions of the language added (range over an integer,
// else with) and the bounds this engine sets; written by hand.
TEST(Exec, NewerFormsAndBounds) {
  // An else with is tried only when the with before it was false: .Empty fails, .Name holds, and
  // dot becomes the name. When both values are false, as with 0 and an empty string, the final
  // else runs. In the row printing 01, $x is the 0 that failed the first with and $y the 1 that
  // passed the second. Using $x after {{end}} is a parse error, even though both branches declared
  // it.
  const GoldenCase cases[] = {
    {kSample, "{{range 3}}{{.}}{{end}}", kOk, "012", ""},
    {kSample, "{{range $i := .Count}}{{$i}},{{end}}", kOk, "0,1,2,", ""},
    {kSample, "{{range .Size}}{{if eq . 2}}{{break}}{{end}}{{.}}{{end}}", kOk, "01", ""},
    {kSample, "{{range .Count}}{{if eq . 1}}{{continue}}{{end}}{{.}}{{end}}", kOk, "02", ""},
    {kSample, "{{range 0}}x{{else}}none{{end}} {{range -2}}x{{else}}none{{end}}", kOk, "none none", ""},
    {kSample, "{{printf \"%T\" (index (slice .Keywords 1) 0)}} {{range 1}}{{printf \"%T\" .}}{{end}}", kOk,
     "string int", ""},
    {kSample, "{{range $i, $e := 3}}{{end}}", kExecError, "",
     "template: t:1:18: executing \"t\" at <3>: can't use 3 to iterate over more than one variable"},
    {kSample, "{{with .Empty}}x{{else with .Name}}{{.}}{{end}}", kOk, "pod-delete", ""},
    {kSample, "{{with .Empty}}a{{else with .Count}}{{.}}{{else}}c{{end}}", kOk, "3", ""},
    {kSample, "{{with 0}}a{{else with \"\"}}b{{else}}c{{end}}", kOk, "c", ""},
    // An else-with branch sees the variables of the with before it, and its
    // own else sees the variable it declares; none outlives the {{end}}.
    {kSample, "{{with $x := 0}}{{else with $y := 1}}{{$x}}{{$y}}{{end}}", kOk, "01", ""},
    {kSample, "{{with 0}}{{else with $x := 0}}{{else}}[{{$x}}]{{end}}", kOk, "[0]", ""},
    {kSample, "{{with $x := 1}}{{else with $x := 2}}{{end}}{{$x}}", kParseError, "", "template: t:1: undefined variable \"$x\""},
    {kSample, "{{define \"x\"}}{{template \"x\"}}{{end}}{{template \"x\"}}", kExecError, "",
     "template: t:1:25: executing \"x\" at <{{template \"x\"}}>: exceeded maximum template depth (500)"},
  };
  // The last row calls itself without a condition, so nothing but the depth bound ends it; the
  // failure is reported inside x, at the inner call.
  ExpectGolden(cases);
}

}  // namespace
}  // namespace gotemplate::testing
