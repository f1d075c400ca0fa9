// Generates random templates or printf calls from a fixed seed, runs each
// through Go's text/template or fmt, and writes the cases with Go's results
// to standard output, for the engine's differential test to replay.
//
//	differential_cases -mode=template|printf -seed=N -count=N -record=record.json
//
// Case i is made from its own generator seeded with (seed, i), so one case
// can be made again on its own. Cases that meet a deliberate difference of
// the engine are left out and counted by reason (see skip.go).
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

func main() {
	mode := flag.String("mode", "template", "template or printf")
	seed := flag.Int64("seed", 1, "the seed of the whole run")
	count := flag.Int("count", 1000, "how many cases to generate")
	recordPath := flag.String("record", "", "the sample record as JSON")
	flag.Parse()

	var sample types.Experiment
	text, err := os.ReadFile(*recordPath)
	if err == nil {
		err = json.Unmarshal(text, &sample)
	}
	if err != nil {
		fmt.Fprintln(os.Stderr, "differential_cases:", err)
		os.Exit(2)
	}
	clipLists(&sample)

	out := newCaseWriter(bufio.NewWriterSize(os.Stdout, 1<<16))
	skips := map[string]int{}
	for i := 0; i < *count; i++ {
		r := rand.New(rand.NewSource(*seed*1_000_003 + int64(i)))
		var reason string
		switch *mode {
		case "template":
			reason = templateCase(out, i, r, &sample)
		case "printf":
			reason = printfCase(out, i, r, &sample)
		default:
			fmt.Fprintln(os.Stderr, "differential_cases: unknown mode", *mode)
			os.Exit(2)
		}
		if reason != "" {
			skips[reason]++
		}
	}
	out.summary(*count, skips)
	if err := out.flush(); err != nil {
		fmt.Fprintln(os.Stderr, "differential_cases:", err)
		os.Exit(1)
	}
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
