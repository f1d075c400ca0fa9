package main

import (
	"reflect"
	"regexp"
	"strings"
	"text/template"
	"text/template/parse"
	_ "unsafe" // for go:linkname
)

// The engine's deliberate differences from this Go release. A case that
// meets one is left out, under its reason:
//
//   - A range over an integer iterates (a later language version); this
//     release fails with "range can't iterate over N".
//   - {{else with}} chains are accepted (a later language version); this
//     release fails to parse them.
//   - An empty list counts as nil: the engine has no second, non-nil kind of
//     empty list, where Go tells an empty slice from a nil one. The record
//     only ever holds nil ones (JSON null), but a {{slice}} to no elements
//     makes an empty non-nil slice in Go, and %#v shows a nil one as
//     "[]string(nil)", an empty list here as "[]string{}". A case is left
//     out when Go's result changes with a slice that gives nil for no
//     elements, or with an all-empty record whose lists are not nil.
//   - Templates call each other at most 500 deep, where Go allows 100000.
//     A template that can reach itself through its calls is left out by its
//     structure, before it runs: Go takes a second or more to reach its bound
//     (longer on a slower or busier machine), and a template that stops
//     between the two bounds would differ too.
//   - No value has an address: %p is a bad verb on every value, where Go
//     prints a list's address.
const (
	skipRangeInteger = "range over an integer iterates (later language)"
	skipElseWith     = "else-with chains parse (later language)"
	skipEmptyList    = "an empty list counts as nil"
	skipAddress      = "no value has an address (%p)"
	skipRecursion    = "a template can call itself (bounded at 500 deep)"
	skipPanic        = "the reference panicked"
)

var (
	rangeOverInteger = regexp.MustCompile(`range can't iterate over -?[0-9]+$`)
	heapAddress      = regexp.MustCompile(`c000[0-9a-f]{6}`) // Go heap addresses, in any form
)

// The deliberate difference that Go's outcome shows, if any.
func outcomeSkip(parseErr string, runs []run) string {
	if strings.Contains(parseErr, "unexpected <with> in else") {
		return skipElseWith
	}
	for _, r := range runs {
		if rangeOverInteger.MatchString(r.err) {
			return skipRangeInteger
		}
		if heapAddress.MatchString(r.out) || heapAddress.MatchString(r.err) {
			return skipAddress
		}
		if r.panicked {
			return skipPanic
		}
	}
	return ""
}

// The deliberate difference that the template's parse trees show, if any;
// a text that does not parse shows none.
func structureSkip(text string) string {
	t, err := template.New("t").Parse(text)
	if err != nil {
		return ""
	}
	if callsItself(t) {
		return skipRecursion
	}
	return ""
}

// Whether a cycle of {{template}} calls can be reached from t, whatever the
// data: a call names its template by a constant, so the calls of each tree
// are known before it runs.
func callsItself(t *template.Template) bool {
	const (
		unseen = iota
		onPath
		done
	)
	state := map[string]int{}
	var reaches func(name string) bool
	reaches = func(name string) bool {
		switch state[name] {
		case onPath:
			return true
		case done:
			return false
		}
		state[name] = onPath
		if called := t.Lookup(name); called != nil && called.Tree != nil {
			for _, callee := range templateCalls(called.Tree.Root) {
				if reaches(callee) {
					return true
				}
			}
		}
		state[name] = done
		return false
	}
	return reaches(t.Name())
}

// The names of the templates that a tree calls, in the order written.
func templateCalls(node parse.Node) []string {
	switch n := node.(type) {
	case *parse.ListNode:
		var names []string
		for _, item := range n.Nodes {
			names = append(names, templateCalls(item)...)
		}
		return names
	case *parse.TemplateNode:
		return []string{n.Name}
	case *parse.IfNode:
		return branchCalls(&n.BranchNode)
	case *parse.RangeNode:
		return branchCalls(&n.BranchNode)
	case *parse.WithNode:
		return branchCalls(&n.BranchNode)
	}
	return nil
}

func branchCalls(b *parse.BranchNode) []string {
	names := templateCalls(b.List)
	if b.ElseList != nil {
		names = append(names, templateCalls(b.ElseList)...)
	}
	return names
}

//go:linkname builtins text/template.builtins
func builtins() template.FuncMap

type sliceFunc = func(reflect.Value, ...reflect.Value) (reflect.Value, error)

// The built-in slice, except that a result without elements is nil.
func nilWhenEmptySlice() template.FuncMap {
	builtin := builtins()["slice"].(sliceFunc)
	return template.FuncMap{"slice": func(item reflect.Value, indexes ...reflect.Value) (reflect.Value, error) {
		v, err := builtin(item, indexes...)
		if err == nil && v.Kind() == reflect.Slice && v.Len() == 0 {
			v = reflect.Zero(v.Type())
		}
		return v, err
	}}
}
