package main

import (
	"reflect"
	"regexp"
	"strings"
	"text/template"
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
//   - No value has an address: %p is a bad verb on every value, where Go
//     prints a list's address.
const (
	skipRangeInteger = "range over an integer iterates (later language)"
	skipElseWith     = "else-with chains parse (later language)"
	skipEmptyList    = "an empty list counts as nil"
	skipAddress      = "no value has an address (%p)"
	skipDepth        = "template calls are bounded at 500 deep"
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
		if strings.HasSuffix(r.err, "exceeded maximum template depth (100000)") {
			return skipDepth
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
