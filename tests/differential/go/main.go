// Generates random templates or printf calls from a fixed seed, runs each
// through Go's text/template or fmt, and writes the cases with Go's results
// to standard output, for the engine's differential test to replay.
//
//	differential_cases -mode=template|printf -seed=N -count=N -record=record.json
//
// Case i is made from its own generator seeded with (seed, i), so one case
// can be made again on its own (-first=i -count=i+1). Cases that meet a
// deliberate difference of the engine are left out and counted by reason
// (see skip.go); a case that Go does not finish within its bound of CPU time
// ends the run (see deadline.go).
package main

import (
	"bufio"
	"encoding/json"
	"flag"
	"fmt"
	"math/rand"
	"os"

	"differential/types"
)

// What a run is asked for.
type settings struct {
	mode, recordPath string
	seed             int64
	count, first     int
}

func main() {
	var s settings
	flag.StringVar(&s.mode, "mode", "template", "template or printf")
	flag.Int64Var(&s.seed, "seed", 1, "the seed of the whole run")
	flag.IntVar(&s.count, "count", 1000, "the number of the case after the last one to generate")
	flag.StringVar(&s.recordPath, "record", "", "the sample record as JSON")
	flag.IntVar(&s.first, "first", 0, "the first case to generate")
	flag.Parse()

	makeCase := map[string]func(int, *rand.Rand, *types.Experiment) goCase{
		"template": templateCase, "printf": printfCase}[s.mode]
	if makeCase == nil {
		fail(2, "unknown mode "+s.mode)
	}
	var sample types.Experiment
	text, err := os.ReadFile(s.recordPath)
	if err == nil {
		err = json.Unmarshal(text, &sample)
	}
	if err != nil {
		fail(2, err.Error())
	}
	clipLists(&sample)

	out := newCaseWriter(bufio.NewWriterSize(os.Stdout, 1<<16))
	skips := map[string]int{}
	for i := s.first; i < s.count; i++ {
		c := makeCase(i, caseRand(s.seed, i), &sample)
		if c.leftOut != "" {
			skips[c.leftOut]++
			continue
		}
		fields, reason, finished := executeWithin(caseCPUBound, c.execute)
		if !finished {
			fail(1, fmt.Sprintf("case %d of seed %d ran past %v of CPU time, a kind of case that skip.go does "+
				"not leave out yet: %q", i, s.seed, caseCPUBound, c.text))
		}
		if reason != "" {
			skips[reason]++
		} else {
			out.fields(fields...)
		}
	}
	out.summary(s.count-s.first, skips)
	if err := out.flush(); err != nil {
		fail(1, err.Error())
	}
}

// The generator of case i of a run.
func caseRand(seed int64, i int) *rand.Rand {
	return rand.New(rand.NewSource(seed*1_000_003 + int64(i)))
}

func fail(status int, message string) {
	fmt.Fprintln(os.Stderr, "differential_cases:", message)
	os.Exit(status)
}

// The engine's lists have no room beyond their length, and slice's bound
// is the capacity: decoding leaves some spare.
func clipLists(e *types.Experiment) {
	e.Keywords = e.Keywords[:len(e.Keywords):len(e.Keywords)]
	e.Platforms = e.Platforms[:len(e.Platforms):len(e.Platforms)]
	e.Maintainers = e.Maintainers[:len(e.Maintainers):len(e.Maintainers)]
	e.References = e.References[:len(e.References):len(e.References)]
	e.Permissions = e.Permissions[:len(e.Permissions):len(e.Permissions)]
	for i := range e.Permissions {
		p := &e.Permissions[i]
		p.APIGroups = p.APIGroups[:len(p.APIGroups):len(p.APIGroups)]
		p.Resources = p.Resources[:len(p.Resources):len(p.Resources)]
		p.Verbs = p.Verbs[:len(p.Verbs):len(p.Verbs)]
	}
}
