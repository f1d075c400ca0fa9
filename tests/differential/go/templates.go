package main

import (
	"bytes"
	"fmt"
	"math/rand"
	"strconv"
	"strings"
	"text/template"

	"differential/types"
)

// One execution of a parsed template: what it wrote, and its error text.
type run struct {
	out, err string
	panicked bool
}

// The data a template runs with: the sample record, the all-empty record
// (every list nil) and no data at all.
func templateData(sample *types.Experiment) []any {
	return []any{*sample, types.Experiment{}, nil}
}

// The all-empty record with empty lists that are not nil.
func emptyNonNil() types.Experiment {
	return types.Experiment{Keywords: []string{}, Platforms: []string{}, Permissions: []types.Permission{},
		Maintainers: []types.MaintainerDetails{}, References: []types.ReferencesDetails{}}
}

func execute(text string, funcs template.FuncMap, data []any) (parseErr string, runs []run) {
	t, err := template.New("t").Funcs(funcs).Parse(text)
	if err != nil {
		return err.Error(), nil
	}
	for _, d := range data {
		runs = append(runs, executeOne(t, d))
	}
	return "", runs
}

func executeOne(t *template.Template, data any) (r run) {
	var out bytes.Buffer
	defer func() {
		if recover() != nil {
			r = run{panicked: true}
		}
	}()
	if err := t.Execute(&out, data); err != nil {
		r.err = err.Error()
	}
	r.out = out.String()
	return r
}

func sameOutcome(a, b []run) bool {
	if len(a) != len(b) {
		return false
	}
	for i := range a {
		if a[i] != b[i] {
			return false
		}
	}
	return true
}

// Whether Go's outcome changes when empty lists are non-nil rather than nil:
// those made by slice, and those of the empty record.
func dependsOnNilLists(text, parseErr string, runs []run, data []any) bool {
	if parseErr != "" {
		return false
	}
	if strings.Contains(text, "slice") {
		_, nilRuns := execute(text, nilWhenEmptySlice(), data)
		if !sameOutcome(nilRuns, runs) {
			return true
		}
	}
	_, nonNilRuns := execute(text, nil, []any{emptyNonNil()})
	return !sameOutcome(nonNilRuns, runs[1:2])
}

func templateCase(index int, r *rand.Rand, sample *types.Experiment) goCase {
	text := newTemplateGen(r).template()
	return goCase{text, structureSkip(text), func() ([]string, string) {
		data := templateData(sample)
		parseErr, runs := execute(text, nil, data)
		if reason := outcomeSkip(parseErr, runs); reason != "" {
			return nil, reason
		}
		if dependsOnNilLists(text, parseErr, runs, data) {
			return nil, skipEmptyList
		}
		fields := []string{"T", strconv.Itoa(index), text, parseErr}
		for _, run := range runs {
			fields = append(fields, run.out, run.err)
		}
		return fields, ""
	}}
}

// --- the generator ---

// Field names by the record they belong to; a template does not always know
// which record its dot holds, and a wrong guess is a case too.
var (
	// The fields of each record, by the record's name here.
	recordFields = map[string][]string{
		"Experiment": {"Name", "Version", "Category", "Repository", "Community", "Description", "Keywords",
			"Platforms", "Scope", "AuxiliaryAppCheck", "Permissions", "Maturity", "Maintainers", "Provider",
			"MinKubernetesVersion", "References"},
		"Permission": {"APIGroups", "Resources", "Verbs"},
		"Maintainer": {"Name", "Email"},
		"Reference":  {"Name", "URL"},
		"Provider":   {"Name"},
	}
	// What a field holds: a record, a list of something ("[]Maintainer") or text.
	fieldType = map[string]string{"Keywords": "[]string", "Platforms": "[]string", "Permissions": "[]Permission",
		"Maintainers": "[]Maintainer", "References": "[]Reference", "APIGroups": "[]string", "Resources": "[]string",
		"Verbs": "[]string", "Provider": "Provider", "AuxiliaryAppCheck": "bool"}
	allFields    = []string{"Name", "Email", "URL", "APIGroups", "Resources", "Verbs", "Keywords", "Provider"}
	wrongFields  = []string{"Nope", "name", "Len", "X"}
	listFields   = []string{"Keywords", "Platforms", "Permissions", "Maintainers", "References"}
	builtinNames = []string{"and", "or", "not", "len", "index", "slice", "print", "printf", "println",
		"html", "js", "urlquery", "eq", "ne", "lt", "le", "gt", "ge", "call"}
	// The usual number of arguments of each built-in, at least and at most.
	arity = map[string][2]int{"and": {1, 3}, "or": {1, 3}, "not": {1, 1}, "len": {1, 1}, "index": {1, 3},
		"slice": {1, 3}, "print": {0, 3}, "printf": {0, 3}, "println": {0, 3}, "html": {0, 2}, "js": {0, 2},
		"urlquery": {0, 2}, "eq": {2, 3}, "ne": {2, 2}, "lt": {2, 2}, "le": {2, 2}, "gt": {2, 2}, "ge": {2, 2},
		"call": {1, 2}}
	literals = []string{"0", "1", "2", "-1", "3", "10", "255", "-128", "2147483648", "9223372036854775807",
		"0x1F", "0o17", "017", "1_000", "'a'", "'\\n'", "1.5", "-0.5", "1e3", "0.1", "2.0", "1i", "0x1p-2",
		`""`, `"a"`, `"pod"`, `"network"`, `"GKE"`, `"a b"`, `"\t\n"`, `"é"`, `"<a&b='c'>"`, "`raw`",
		`"\u0870"`, `"\x00\x7f"`, "true", "false", "nil"}
	smallInts  = []string{"0", "1", "2", "3", "-1", "1.5", `"1"`}
	textPieces = []string{"a", " ", "\n", "x=", "é", "}", "-", "  \n\t", ", ", "\u0870", "\r\n", "\t"}
	mutations  = []string{"{", "}", "(", ")", "|", "$", "\"", ".", ":", "=", " ", "-", "`", "'", "/*", "*/", "x", "1", "\n"}
)

type templateGen struct {
	r       *rand.Rand
	vars    []string // variables in scope, innermost last
	ranges  int      // enclosing range bodies
	depth   int      // nesting of control structures and parentheses
	defined []string // names of templates defined so far
	nextVar int
	noCalls bool // no {{template}}: a redefined body could close a cycle
	blocks  int
	dot     string // what dot holds, as fieldType names it; "" when not known
}

func newTemplateGen(r *rand.Rand) *templateGen { return &templateGen{r: r, dot: "Experiment"} }

func (g *templateGen) pick(list []string) string { return list[g.r.Intn(len(list))] }
func (g *templateGen) chance(percent int) bool   { return g.r.Intn(100) < percent }

func (g *templateGen) template() string {
	var b strings.Builder
	for n := 1 + g.r.Intn(3); n > 0; n-- {
		if g.chance(20) {
			g.define(&b)
		}
	}
	g.list(&b, 1+g.r.Intn(6))
	text := b.String()
	for g.chance(15) {
		text = g.mutate(text)
	}
	return text
}

// A byte-level slip: a parse error, or a template that means something else.
func (g *templateGen) mutate(text string) string {
	if text == "" {
		return g.pick(mutations)
	}
	at := g.r.Intn(len(text))
	switch g.r.Intn(3) {
	case 0:
		return text[:at] + text[at+1:]
	case 1:
		return text[:at] + g.pick(mutations) + text[at:]
	default:
		return text[:at] + text[at:at+1] + text[at:]
	}
}

func (g *templateGen) define(b *strings.Builder) {
	name := "d" + strconv.Itoa(len(g.defined))
	if len(g.defined) > 0 && g.chance(10) {
		name = g.pick(g.defined) // a redefinition replaces the earlier body
	} else if g.chance(3) {
		name = "t" // the template's own name
	}
	saved, redefined := g.vars, name != "d"+strconv.Itoa(len(g.defined))
	g.vars = nil // a definition sees only $
	g.dot = ""   // and whatever its caller passes
	g.noCalls = redefined
	fmt.Fprintf(b, "{{define %q}}", name)
	g.list(b, 1+g.r.Intn(3))
	b.WriteString("{{end}}")
	g.vars, g.noCalls, g.dot = saved, false, "Experiment"
	g.defined = append(g.defined, name)
}

func (g *templateGen) list(b *strings.Builder, n int) {
	declared := len(g.vars)
	for ; n > 0; n-- {
		g.item(b)
	}
	g.vars = g.vars[:declared]
}

func (g *templateGen) item(b *strings.Builder) {
	switch k := g.r.Intn(100); {
	case k < 25:
		b.WriteString(g.pick(textPieces))
	case k < 55:
		g.action(b, g.pipeline())
	case k < 63:
		g.declare(b)
	case k < 85 && g.depth < 3:
		g.control(b)
	case k < 90 && g.ranges > 0:
		g.action(b, g.pick([]string{"break", "continue"}))
	case k < 95:
		g.templateCall(b)
	default:
		b.WriteString(g.pick([]string{"{{/* c */}}", "{{- /* c */ -}}", "{{/*\n*/}}", "{{ /* c */ }}", "{{/* c */ }}",
			"{{/*c*/-}}", "{{- /*c*/}}", "{{-\t/* c */\t-}}", "{{/* c */ -}}"}))
	}
}

// Writes {{body}}, with trim markers and spacing now and then.
func (g *templateGen) action(b *strings.Builder, body string) {
	b.WriteString("{{")
	if g.chance(15) {
		b.WriteString(g.pick([]string{"- ", "- ", "-\t", "-\n", "-\r\n"}))
	} else if g.chance(20) {
		b.WriteString(g.pick([]string{" ", " ", "\t", "\n"}))
	}
	b.WriteString(body)
	if g.chance(15) {
		b.WriteString(g.pick([]string{" -", " -", "\t-", "\n-"}))
	} else if g.chance(20) {
		b.WriteString(g.pick([]string{" ", " ", "\t", "\n"}))
	}
	b.WriteString("}}")
}

func (g *templateGen) newVar() string {
	g.nextVar++
	return "$v" + strconv.Itoa(g.nextVar)
}

func (g *templateGen) declare(b *strings.Builder) {
	if len(g.vars) > 0 && g.chance(30) {
		g.action(b, g.pick(g.vars)+" = "+g.pipeline())
		return
	}
	name := g.newVar()
	g.action(b, name+" := "+g.pipeline())
	g.vars = append(g.vars, name)
}

// declaring returns the action's head, followed in percent of the cases by
// the declaration of a new variable, which is then in scope.
func (g *templateGen) declaring(head string, percent int) string {
	if !g.chance(percent) {
		return head
	}
	v := g.newVar()
	g.vars = append(g.vars, v)
	return head + v + " := "
}

func (g *templateGen) control(b *strings.Builder) {
	g.depth++
	savedDot, declared := g.dot, len(g.vars)
	defer func() { g.depth--; g.dot = savedDot }()
	switch g.r.Intn(4) {
	case 0:
		g.action(b, g.declaring("if ", 15)+g.condition())
		g.list(b, 1+g.r.Intn(3))
		for g.chance(25) {
			g.action(b, "else if "+g.condition())
			g.list(b, 1+g.r.Intn(2))
		}
	case 1:
		head := g.declaring("with ", 30)
		operand, holds := g.withOperand()
		g.action(b, head+operand)
		g.dot = holds
		g.list(b, 1+g.r.Intn(3))
	case 2:
		head := "range "
		switch g.r.Intn(3) {
		case 0:
			v := g.newVar()
			head += v + " := "
			g.vars = append(g.vars, v)
		case 1:
			i, e := g.newVar(), g.newVar()
			head += i + ", " + e + " := "
			g.vars = append(g.vars, i, e)
		}
		operand, element := g.rangeOperand()
		g.action(b, head+operand)
		g.ranges++
		g.dot = element
		g.list(b, 1+g.r.Intn(3))
		g.ranges--
	default:
		g.blocks++
		name := "b" + strconv.Itoa(g.blocks) // a block within it must not call it
		g.action(b, fmt.Sprintf("block %q %s", name, g.pick([]string{".", "$", g.pipeline()})))
		saved, savedRanges := g.vars, g.ranges
		g.vars, g.ranges, g.dot = nil, 0, ""
		g.list(b, 1+g.r.Intn(2))
		g.vars, g.ranges = saved, savedRanges
		b.WriteString("{{end}}")
		g.defined = append(g.defined, name)
		return
	}
	g.vars = g.vars[:declared] // variables of the head end with the structure
	g.dot = savedDot
	if g.chance(35) {
		g.action(b, "else")
		g.list(b, 1+g.r.Intn(2))
	}
	g.action(b, "end")
}

// Mostly a field of dot, or a comparison; sometimes anything.
func (g *templateGen) condition() string {
	switch k := g.r.Intn(10); {
	case k < 4:
		return g.fieldChain(".")
	case k < 7:
		return g.comparison()
	}
	return g.pipeline()
}

// What a with runs on, and what dot then holds.
func (g *templateGen) withOperand() (string, string) {
	if fields := recordFields[g.dot]; fields != nil && g.chance(70) {
		field := g.pick(fields)
		return "." + field, fieldType[field]
	}
	return g.pipeline(), ""
}

// What a range runs over, and what dot holds in its body: mostly a list of
// dot's record, sometimes anything at all.
func (g *templateGen) rangeOperand() (string, string) {
	var lists []string
	for _, field := range recordFields[g.dot] {
		if strings.HasPrefix(fieldType[field], "[]") {
			lists = append(lists, field)
		}
	}
	base := "."
	if len(lists) == 0 || g.chance(25) {
		base, lists = "$.", listFields
	}
	if g.chance(15) {
		return g.pipeline(), ""
	}
	list := g.pick(lists)
	element := strings.TrimPrefix(fieldType[list], "[]")
	ref := base + list
	if g.chance(20) {
		ref = fmt.Sprintf("(slice %s %d)", ref, g.r.Intn(3))
	}
	return ref, element
}

func (g *templateGen) templateCall(b *strings.Builder) {
	if g.noCalls {
		return
	}
	name := "none"
	if len(g.defined) > 0 && g.chance(95) {
		name = g.pick(g.defined)
	} else if g.chance(90) {
		return
	}
	switch g.r.Intn(4) {
	case 0:
		g.action(b, fmt.Sprintf("template %q", name))
	case 1:
		g.action(b, fmt.Sprintf("template %q %s", name, g.pipeline()))
	default:
		g.action(b, fmt.Sprintf("template %q %s", name, g.pick([]string{".", "$"})))
	}
}

func (g *templateGen) pipeline() string {
	p := g.command()
	for g.chance(20) {
		p += " | " + g.call(1)
	}
	return p
}

func (g *templateGen) command() string {
	switch k := g.r.Intn(100); {
	case k < 45:
		return g.call(0)
	case k < 55:
		return g.comparison()
	}
	return g.operand()
}

// Two operands of one kind, mostly, under a comparison.
func (g *templateGen) comparison() string {
	op := g.pick([]string{"eq", "ne", "lt", "le", "gt", "ge"})
	var a, b string
	switch g.r.Intn(3) {
	case 0:
		a, b = g.textOperand(), g.textOperand()
	case 1:
		a, b = g.pick(smallInts), "(len "+g.fieldChain(".")+")"
	default:
		a, b = g.operand(), g.operand()
	}
	if op == "eq" && g.chance(20) {
		return strings.Join([]string{op, a, b, g.textOperand()}, " ")
	}
	return strings.Join([]string{op, a, b}, " ")
}

func (g *templateGen) textOperand() string {
	if g.chance(50) {
		return g.pick([]string{`"pod"`, `"GKE"`, `""`, `"a"`, `"network"`, `"Ada Lovelace"`, `"alpha"`})
	}
	return g.fieldChain(".")
}

// A built-in function, usually with as many arguments as it takes (less
// `piped`, the one a pipeline passes in).
func (g *templateGen) call(piped int) string {
	name := g.pick(builtinNames)
	least, most := arity[name][0], arity[name][1]
	n := least + g.r.Intn(most-least+1) - piped
	if g.chance(10) {
		n = g.r.Intn(4)
	}
	args := []string{name}
	switch {
	case name == "printf" && g.chance(85):
		args = append(args, strconv.Quote(newPrintfGen(g.r).format(n)))
	case (name == "index" || name == "slice") && n > 0 && g.chance(80):
		args = append(args, g.listOperand())
		for n--; n > 0; n-- {
			args = append(args, g.pick(smallInts))
		}
	}
	for ; n > 0; n-- {
		args = append(args, g.operand())
	}
	return strings.Join(args, " ")
}

func (g *templateGen) listOperand() string {
	if g.chance(20) {
		return g.textOperand()
	}
	return "$." + g.pick(listFields)
}

func (g *templateGen) operand() string {
	switch k := g.r.Intn(100); {
	case k < 35:
		return g.fieldChain(".")
	case k < 45:
		if len(g.vars) > 0 {
			return g.fieldChain(g.pick(g.vars))
		}
		return g.fieldChain("$")
	case k < 50:
		return "."
	case k < 70:
		return g.pick(literals)
	case k < 75:
		return g.numberLiteral()
	case k < 78:
		return g.textLiteral()
	case k < 86 && g.depth < 4:
		g.depth++
		defer func() { g.depth-- }()
		if g.chance(25) {
			return "(" + g.pipeline() + ")." + g.pick(allFields)
		}
		return "(" + g.pipeline() + ")"
	case k < 94:
		list := g.pick(listFields)
		element := recordFields[strings.TrimPrefix(fieldType[list], "[]")]
		field := ""
		if element != nil {
			field = "." + g.pick(element)
		}
		return fmt.Sprintf("(index $.%s %d)%s", list, g.r.Intn(3), field)
	default:
		return "$"
	}
}

// A field or a chain of them on `base` ("." gives .Name, "$v1" gives
// $v1.Name), mostly of the record that base holds.
func (g *templateGen) fieldChain(base string) string {
	holds := g.dot
	if base != "." {
		holds = "Experiment" // $, or a guess for a variable
	}
	var field string
	fields, k := recordFields[holds], g.r.Intn(100)
	switch {
	case k < 80 && fields != nil:
		field = g.pick(fields)
	case k < 94:
		field = g.pick(allFields)
	default:
		field = g.pick(wrongFields)
	}
	chain := "." + field
	if next := recordFields[fieldType[field]]; next != nil && g.chance(60) {
		chain += "." + g.pick(next)
	} else if g.chance(5) {
		chain += "." + g.pick(allFields)
	}
	if base == "." {
		return chain
	}
	if base != "$" && g.chance(50) {
		return base // the variable alone
	}
	return base + chain
}

// A number as the lexer may meet it: bases, signs, underscores, exponents,
// characters, and some that are no number at all.
func (g *templateGen) numberLiteral() string {
	var b strings.Builder
	b.WriteString(g.pick([]string{"", "", "-", "+"}))
	switch g.r.Intn(6) {
	case 0:
		b.WriteString(g.pick([]string{"0x", "0X", "0b", "0o", "0", ""}))
		for n := 1 + g.r.Intn(4); n > 0; n-- {
			b.WriteByte("0123456789abcdefABCDEF_"[g.r.Intn(23)])
		}
	case 1:
		b.WriteString(strconv.Itoa(g.r.Intn(1000)))
		b.WriteString(g.pick([]string{".", ".5", "e3", "e-2", "e", "E+1", "e400", "i", ".5i", "_0", "__0"}))
	case 2:
		b.WriteString(g.pick([]string{"0x1p4", "0x1.8p1", "0x1p-1074", "0x_1", "1_000.5", ".5", "1.e3", "1e+",
			"0x.8p0", "0b_1", "0o_7", "1i+1", "0xfffffffffffffffff", "18446744073709551615", "-9223372036854775809"}))
	case 3:
		b.WriteString(g.pick([]string{"'\\u0870'", "'ab'", "'\\x41'", "'\\400'", "'\\''", "'é'", "''", "'\\U0010FFFF'"}))
	default:
		b.WriteString(strconv.FormatInt(g.r.Int63()>>uint(g.r.Intn(63)), 10))
	}
	return b.String()
}

// A string or raw string literal of random text.
func (g *templateGen) textLiteral() string {
	text := newPrintfGen(g.r).text()
	if g.chance(20) && !strings.Contains(text, "`") {
		return "`" + text + "`"
	}
	return strconv.Quote(text)
}
