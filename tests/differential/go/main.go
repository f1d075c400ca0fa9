// Generates random templates or printf calls from a fixed seed, runs each
// through Go's text/template or fmt, and writes the cases with Go's results
// to standard output, for the engine's differential test to replay.
//
//	differential_cases -mode=template|printf -seed=N -count=N -record=record.json
//
// Case i is made from its own generator seeded with (seed, i), so one case
// can be made again on its own. Cases that meet a
// deliberate difference of the engine are left out and counted by reason
// (see skip.go), and so is a case that Go does not finish in time (see
// deadline.go).
package main

import (
	"bufio"
	"encoding/json"
	"flag"
	"fmt"
	"math/rand"
	"os"
	"strconv"

	"differential/types"
)

// What a run is asked for, and how far an earlier process of the same run
// got (see restartAfter).
type settings struct {
	mode, recordPath string
	seed             int64
	count, first     int
	skips            map[string]int
}

func main() {
	var s settings
	var skipped string
	flag.StringVar(&s.mode, "mode", "template", "template or printf")
	flag.Int64Var(&s.seed, "seed", 1, "the seed of the whole run")
	flag.IntVar(&s.count, "count", 1000, "how many cases to generate")
	flag.StringVar(&s.recordPath, "record", "", "the sample record as JSON")
	flag.IntVar(&s.first, "first", 0, "the first case to generate (a restart's)")
	flag.StringVar(&skipped, "skipped", "{}", "the cases before -first left out, by reason, as JSON (a restart's)")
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
	if err == nil {
		err = json.Unmarshal([]byte(skipped), &s.skips)
	}
	if err != nil {
		fail(2, err.Error())
	}
	clipLists(&sample)

	out := newCaseWriter(bufio.NewWriterSize(os.Stdout, 1<<16))
	for i := s.first; i < s.count; i++ {
		c := makeCase(i, rand.New(rand.NewSource(s.seed*1_000_003+int64(i))), &sample)
		fields, reason, finished := executeBefore(caseDeadline, c.execute)
		if !finished {
			out.fields("L", strconv.Itoa(i), skipDeadline, c.text)
			s.skips[skipDeadline]++
			s.first = i + 1
			restartAfter(out, s)
		}
		if reason != "" {
			s.skips[reason]++
		} else {
			out.fields(fields...)
		}
	}
	out.summary(s.count, s.skips)
	if err := out.flush(); err != nil {
		fail(1, err.Error())
	}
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
