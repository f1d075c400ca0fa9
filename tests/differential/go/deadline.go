package main

import (
	"encoding/json"
	"os"
	"strconv"
	"syscall"
	"time"
)

// A case whose execution through Go outlasts the deadline is left out, named
// with its text: this Go release has templates that never end (a break or
// continue in a block within a range, for one), and no case of the engine's
// takes more than milliseconds.
const (
	caseDeadline = time.Second
	skipDeadline = "deadline: the reference ran over 1 s"
)

// A case: its text, to name it by, and its execution through Go, which gives
// the case file's fields, or the reason the case is left out.
type goCase struct {
	text    string
	execute func() (fields []string, skip string)
}

// Runs execute with a deadline; false when it has not returned by then, and
// then it is still running: nothing can stop a goroutine from outside.
func executeBefore(deadline time.Duration, execute func() ([]string, string)) ([]string, string, bool) {
	type result struct {
		fields []string
		skip   string
	}
	done := make(chan result, 1) // the late goroutine must not block, nor write anywhere else
	go func() {
		fields, skip := execute()
		done <- result{fields, skip}
	}()
	timer := time.NewTimer(deadline)
	defer timer.Stop()
	select {
	case r := <-done:
		return r.fields, r.skip, true
	case <-timer.C:
		return nil, "", false
	}
}

// A case that has passed its deadline may loop, and allocate, for ever: the
// run goes on from s.first in a fresh image of this program on the same
// process and standard output, which ends every goroutine of this one. The
// counts of the cases left out so far go with it.
func restartAfter(out *caseWriter, s settings) {
	skipped, err := json.Marshal(s.skips)
	if err == nil {
		err = out.flush()
	}
	var self string
	if err == nil {
		self, err = os.Executable()
	}
	if err == nil {
		err = syscall.Exec(self, []string{os.Args[0], "-mode=" + s.mode, "-seed=" + strconv.FormatInt(s.seed, 10),
			"-count=" + strconv.Itoa(s.count), "-record=" + s.recordPath, "-first=" + strconv.Itoa(s.first),
			"-skipped=" + string(skipped)}, os.Environ())
	}
	fail(1, "restart after a case past its deadline: "+err.Error())
}
