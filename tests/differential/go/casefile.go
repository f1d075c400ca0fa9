package main

import (
	"bufio"
	"sort"
	"strconv"
)

// The case file: a sequence of fields, each its length in decimal, a
// newline, its bytes and a newline, so that any bytes pass unchanged.
//
//	T index text parse-error (out error){3}   a template; no runs after a parse error
//	P index format nargs (type payload){nargs} output
//	S reason count                            cases left out for a reason
//	E count                                   the end: cases generated in all
type caseWriter struct{ w *bufio.Writer }

func newCaseWriter(w *bufio.Writer) *caseWriter { return &caseWriter{w} }

func (c *caseWriter) field(s string) {
	c.w.WriteString(strconv.Itoa(len(s)))
	c.w.WriteByte('\n')
	c.w.WriteString(s)
	c.w.WriteByte('\n')
}

func (c *caseWriter) fields(s ...string) {
	for _, f := range s {
		c.field(f)
	}
}

func (c *caseWriter) summary(count int, skips map[string]int) {
	reasons := make([]string, 0, len(skips))
	for reason := range skips {
		reasons = append(reasons, reason)
	}
	sort.Strings(reasons)
	for _, reason := range reasons {
		c.fields("S", reason, strconv.Itoa(skips[reason]))
	}
	c.fields("E", strconv.Itoa(count))
}

func (c *caseWriter) flush() error { return c.w.Flush() }
