package main

import (
	"syscall"
	"time"
)

// Which cases are left out must not depend on the machine: every kind of
// case that Go takes long over, or never ends, is left out by its structure
// before it runs (see skip.go), and the slowest of the others takes well
// under a second. A case that still runs past its bound is a new kind, to be
// told apart in skip.go: it ends the run with an error that names it, on any
// machine alike, since the bound is CPU time, far above the slowest case,
// and not the time on the clock, which a busy machine stretches.
const (
	caseCPUBound = 60 * time.Second
	pollEvery    = 50 * time.Millisecond
)

// A case: its text, to name it by; the reason its structure alone leaves it
// out, if any; and its execution through Go, which gives the case file's
// fields, or the reason the case is left out.
type goCase struct {
	text    string
	leftOut string
	execute func() (fields []string, skip string)
}

// The CPU time that this process has used so far, on all its threads.
func processCPUTime() time.Duration {
	var usage syscall.Rusage
	if syscall.Getrusage(syscall.RUSAGE_SELF, &usage) != nil {
		return 0
	}
	return time.Duration(usage.Utime.Nano() + usage.Stime.Nano())
}

// Runs execute while the process has used less than `bound` of CPU time
// since it began; false when it has not returned by then, and then it is
// still running: nothing can stop a goroutine from outside, so the caller
// must end the process.
func executeWithin(bound time.Duration, execute func() ([]string, string)) ([]string, string, bool) {
	type result struct {
		fields []string
		skip   string
	}
	done := make(chan result, 1) // the late goroutine must not block
	start := processCPUTime()
	go func() {
		fields, skip := execute()
		done <- result{fields, skip}
	}()
	poll := time.NewTicker(pollEvery)
	defer poll.Stop()
	for {
		select {
		case r := <-done:
			return r.fields, r.skip, true
		case <-poll.C:
			if processCPUTime()-start > bound {
				return nil, "", false
			}
		}
	}
}
