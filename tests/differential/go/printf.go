package main

import (
	"fmt"
	"math"
	"math/rand"
	"reflect"
	"strconv"
	"strings"

	"differential/types"
)

// One printf operand: its Go value, and how the case file names it (a type
// and a payload the engine's side turns into the same value).
type operand struct {
	value         any
	kind, payload string
}

func printfCase(index int, r *rand.Rand, sample *types.Experiment) goCase {
	g := newPrintfGen(r)
	format := g.format(r.Intn(5))
	plan := g.plan
	if g.chance(25) {
		if len(plan) > 0 && g.chance(50) {
			plan = plan[:len(plan)-1] // one operand short
		} else {
			plan = append(plan, false) // one too many
		}
	}
	var operands []operand
	for _, star := range plan {
		if star && g.chance(80) {
			operands = append(operands, g.count())
		} else {
			operands = append(operands, g.operand(sample))
		}
	}
	return goCase{format, "", func() ([]string, string) {
		values := make([]any, len(operands))
		for i, o := range operands {
			values[i] = o.value
		}
		text := fmt.Sprintf(format, values...)
		if heapAddress.MatchString(text) {
			return nil, skipAddress
		}
		fields := []string{"P", strconv.Itoa(index), format, strconv.Itoa(len(operands))}
		for _, o := range operands {
			fields = append(fields, o.kind, o.payload)
		}
		return append(fields, text), ""
	}}
}

type printfGen struct {
	r    *rand.Rand
	plan []bool // the operands the format takes in order: true for a "*"
}

func newPrintfGen(r *rand.Rand) *printfGen { return &printfGen{r: r} }

func (g *printfGen) chance(percent int) bool   { return g.r.Intn(100) < percent }
func (g *printfGen) pick(list []string) string { return list[g.r.Intn(len(list))] }

var (
	verbs      = []string{"v", "v", "v", "d", "d", "s", "s", "q", "q", "x", "X", "o", "O", "b", "c", "U", "e", "E", "f", "F", "g", "G", "t", "T", "%", "p", "w", "y", "!", "é"}
	glue       = []string{"", "", " ", "a", "|", "é", "%%", "\n", "x="}
	stringRune = []string{"a", "b", "Z", "0", " ", "\"", "'", "`", "\\", "\n", "\t", "\x00", "\x7f", "é", "日", "\u0870",
		"\u08a0", "\u200b", "\ufeff", "\U0001f600", "\U000e0001", "\U0010ffff", "\xff", "\xc3", "\xed\xa0\x80", "%", "\u00ad"}
	intTypes   = []string{"int", "int8", "int16", "int32", "int64", "uint", "uint8", "uint16", "uint32", "uint64", "uintptr"}
	fieldPaths = []string{"", "Name", "Keywords", "Platforms", "Permissions", "Permissions.0", "Permissions.1",
		"Maintainers", "Maintainers.0", "Provider", "References", "References.1", "AuxiliaryAppCheck", "Description"}
	floats = []float64{0, math.Copysign(0, -1), 1, -1, 0.5, 1.5, 2.5, -2.5, 1e20, 1e21, 1e-4, 1e-5, 1e-7, 123456789.125,
		3.14159, math.NaN(), math.Inf(1), math.Inf(-1), math.MaxFloat64, math.SmallestNonzeroFloat64, 1 << 53, 0.1, 100, 1e100}
)

// A format for about n operands: directives with flags, widths,
// precisions and operand indexes, among plain text.
func (g *printfGen) format(n int) string {
	var b strings.Builder
	b.WriteString(g.pick(glue))
	for i := 0; i < n || (n == 0 && i == 0 && g.chance(50)); i++ {
		b.WriteString(g.directive())
		b.WriteString(g.pick(glue))
	}
	if g.chance(5) {
		b.WriteString("%") // no verb at the end
	}
	return b.String()
}

func (g *printfGen) directive() string {
	var b strings.Builder
	b.WriteByte('%')
	for g.chance(35) {
		b.WriteByte("+-# 0"[g.r.Intn(5)])
	}
	if g.chance(8) {
		b.WriteString(g.argIndex())
	}
	if g.chance(35) {
		b.WriteString(g.number())
	} else if g.chance(15) {
		b.WriteString("*")
		g.plan = append(g.plan, true)
	}
	if g.chance(30) {
		b.WriteByte('.')
		switch k := g.r.Intn(10); {
		case k < 6:
			b.WriteString(g.number())
		case k < 8:
			b.WriteString("*")
			g.plan = append(g.plan, true)
		}
	}
	if g.chance(8) {
		b.WriteString(g.argIndex())
	}
	b.WriteString(g.pick(verbs))
	g.plan = append(g.plan, false)
	return b.String()
}

// A width or precision: small, or now and then about the bound of 1e6.
func (g *printfGen) number() string {
	if g.chance(1) {
		return g.pick([]string{"1000000", "1000001", "99999999999999999999", "1000001", "99999999999999999999"})
	}
	return strconv.Itoa(g.r.Intn(21))
}

func (g *printfGen) argIndex() string {
	if g.chance(10) {
		return g.pick([]string{"[x]", "[", "[1", "[]"})
	}
	return "[" + strconv.Itoa(g.r.Intn(5)) + "]"
}

func (g *printfGen) operand(sample *types.Experiment) operand {
	switch k := g.r.Intn(100); {
	case k < 5:
		return operand{nil, "nil", ""}
	case k < 40:
		return g.integer()
	case k < 58:
		f := g.float()
		return operand{f, "float64", strconv.FormatUint(math.Float64bits(f), 16)}
	case k < 61:
		re, im := g.float(), g.float()
		return operand{complex(re, im), "complex128",
			strconv.FormatUint(math.Float64bits(re), 16) + " " + strconv.FormatUint(math.Float64bits(im), 16)}
	case k < 82:
		s := g.text()
		return operand{s, "string", s}
	case k < 87:
		b := g.chance(50)
		return operand{b, "bool", strconv.FormatBool(b)}
	default:
		path := g.pick(fieldPaths)
		v, ok := fieldAt(reflect.ValueOf(*sample), path)
		if !ok {
			path = "" // the record has no such element: the whole record instead
			v, _ = fieldAt(reflect.ValueOf(*sample), path)
		}
		return operand{v, "field", path}
	}
}

// A field of the record by a dotted path of field names and list indexes;
// false when a list is too short for an index.
func fieldAt(v reflect.Value, path string) (any, bool) {
	if path != "" {
		for _, step := range strings.Split(path, ".") {
			if i, err := strconv.Atoi(step); err != nil {
				v = v.FieldByName(step)
			} else if i < v.Len() {
				v = v.Index(i)
			} else {
				return nil, false
			}
		}
	}
	return v.Interface(), true
}

func (g *printfGen) text() string {
	var b strings.Builder
	for n := g.r.Intn(9); n > 0; n-- {
		b.WriteString(g.pick(stringRune))
	}
	return b.String()
}

func (g *printfGen) float() float64 {
	switch k := g.r.Intn(10); {
	case k < 5:
		return floats[g.r.Intn(len(floats))]
	case k < 8:
		return (g.r.Float64() - 0.5) * math.Pow(10, float64(g.r.Intn(41)-20))
	default:
		for {
			if f := math.Float64frombits(g.r.Uint64()); !math.IsNaN(f) {
				return f
			}
		}
	}
}

func (g *printfGen) integer() operand {
	kind := "int"
	if g.chance(50) {
		kind = g.pick(intTypes)
	}
	var bits uint64
	switch k := g.r.Intn(10); {
	case k < 2:
		bits = uint64(g.r.Intn(7) - 2) // as a width or precision from "*", too
	case k < 3:
		bits = uint64(g.r.Intn(200) - 100)
	case k < 6:
		bits = uint64(g.r.Intn(0x110400)) // a code point, or just beyond
	case k < 8:
		bits = uint64(g.pick64([]int64{0, 1, -1, 127, -128, 255, 256, 32767, -32768, 65535,
			math.MaxInt32, math.MinInt32, math.MaxUint32, math.MaxInt64, math.MinInt64}))
	default:
		bits = g.r.Uint64()
	}
	v := reflect.New(goIntTypes[kind]).Elem()
	if strings.HasPrefix(kind, "u") {
		v.SetUint(bits) // truncates to the type's width
		return operand{v.Interface(), kind, strconv.FormatUint(v.Uint(), 10)}
	}
	v.SetInt(int64(bits))
	return operand{v.Interface(), kind, strconv.FormatInt(v.Int(), 10)}
}

// A width or precision for a "*": small, negative, zero, or beyond the bound.
func (g *printfGen) count() operand {
	n := g.r.Intn(8) - 2
	if g.chance(5) {
		n = 1000001
	}
	return operand{n, "int", strconv.Itoa(n)}
}

func (g *printfGen) pick64(list []int64) int64 { return list[g.r.Intn(len(list))] }

var goIntTypes = map[string]reflect.Type{
	"int": reflect.TypeOf(0), "int8": reflect.TypeOf(int8(0)), "int16": reflect.TypeOf(int16(0)),
	"int32": reflect.TypeOf(int32(0)), "int64": reflect.TypeOf(int64(0)), "uint": reflect.TypeOf(uint(0)),
	"uint8": reflect.TypeOf(uint8(0)), "uint16": reflect.TypeOf(uint16(0)), "uint32": reflect.TypeOf(uint32(0)),
	"uint64": reflect.TypeOf(uint64(0)), "uintptr": reflect.TypeOf(uintptr(0)),
}
