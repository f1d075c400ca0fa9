package main

import (
	"strings"
	"testing"

	"differential/types"
)

func TestStructureLeavesOutTemplatesThatCanCallThemselves(t *testing.T) {
	cases := []struct {
		text, want string
	}{
		// The template's own name, called from its own text.
		{`{{define "t"}}{{end}}{{template "t" .}}`, skipRecursion},
		// A cycle behind a condition and in an else branch: the data may
		// never take it, but structure cannot tell.
		{`{{define "d0"}}{{template "d1"}}{{end}}{{define "d1"}}{{if .}}{{template "d0"}}{{end}}{{end}}` +
			`{{template "d0"}}`, skipRecursion},
		{`{{with .Name}}{{else}}{{range .}}{{template "t"}}{{end}}{{end}}`, skipRecursion},
		{`{{block "b1" .}}{{template "b1"}}{{end}}`, skipRecursion},
		// A cycle that nothing reachable calls, a template called twice, a
		// call to no template and a text that does not parse.
		{`{{define "d0"}}{{template "d0"}}{{end}}x`, ""},
		{`{{define "d0"}}a{{end}}{{define "d1"}}{{template "d0"}}{{template "d0"}}{{end}}` +
			`{{range .}}{{template "d1"}}{{else}}{{template "d1"}}{{end}}`, ""},
		{`{{template "none"}}`, ""},
		{`{{template "t"`, ""},
	}
	for _, c := range cases {
		if got := structureSkip(c.text); got != c.want {
			t.Errorf("structureSkip(%q) = %q, want %q", c.text, got, c.want)
		}
	}
}

// Case 3284 of seed 3 calls its own template. It used to be left out for
// its outcome, or for the clock when Go took more than a second to reach
// its bound: now its text alone decides, before it runs.
func TestSeedThreeCase3284IsLeftOutBeforeItRuns(t *testing.T) {
	c := templateCase(3284, caseRand(3, 3284), &types.Experiment{})
	if !strings.Contains(c.text, `{{template "t"`) || c.leftOut != skipRecursion {
		t.Errorf("case 3284 of seed 3: %q left out for %q, want %q", c.text, c.leftOut, skipRecursion)
	}
}
