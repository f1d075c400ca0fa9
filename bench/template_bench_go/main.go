// The reference engine on the heavy render, for comparison with
// template_bench_render: the same record, the same template, the same timing
// (read, parse, execute, write; the record is built before the clock starts).
//
//	template_bench_go TEMPLATE OUTPUT MAINTAINERS REPEATS
package main

import (
	"bytes"
	"fmt"
	"os"
	"path/filepath"
	"sort"
	"strconv"
	"text/template"
	"time"
)

type Maintainer struct{ Name, Email string }
type Provider struct{ Name string }
type Permission struct{ APIGroups, Resources, Verbs []string }
type Experiment struct {
	Name, Category, Version string
	Keywords, Empty         []string
	Maintainers             []Maintainer
	Provider                Provider
	Permissions             []Permission
	Count                   int
	Size                    uint
	Ratio                   float64
	Enabled                 bool
}

// Mirrors template_bench_data.h.
func build(maintainers int) Experiment {
	e := Experiment{Name: "pod-delete", Category: "generic", Version: "0.1.0", Provider: Provider{"Acme"},
		Count: 3, Size: 7, Ratio: 1.5, Enabled: true}
	for i := 0; i < 20; i++ {
		if i == 3 {
			e.Keywords = append(e.Keywords, "kill")
		} else {
			e.Keywords = append(e.Keywords, "keyword-"+strconv.Itoa(i))
		}
	}
	for i := 0; i < maintainers; i++ {
		name := "maintainer-" + strconv.Itoa(i)
		if i%7 == 0 {
			name = "Alice"
		}
		e.Maintainers = append(e.Maintainers, Maintainer{name, "m" + strconv.Itoa(i) + "@example.io"})
	}
	for i := 0; i < maintainers/10; i++ {
		e.Permissions = append(e.Permissions, Permission{[]string{"", "apps"},
			[]string{"pods", "deployments", "pods/log"}, []string{"get", "list", "watch", "delete"}})
	}
	return e
}

func render(templatePath, outputPath string, data *Experiment) (int, error) {
	text, err := os.ReadFile(templatePath)
	if err != nil {
		return 0, err
	}
	t, err := template.New(filepath.Base(templatePath)).Parse(string(text))
	if err != nil {
		return 0, err
	}
	var out bytes.Buffer
	if err := t.Execute(&out, data); err != nil {
		return 0, err
	}
	return out.Len(), os.WriteFile(outputPath, out.Bytes(), 0o644)
}

func main() {
	if len(os.Args) != 5 {
		fmt.Fprintln(os.Stderr, "usage: template_bench_go TEMPLATE OUTPUT MAINTAINERS REPEATS")
		os.Exit(2)
	}
	maintainers, _ := strconv.Atoi(os.Args[3])
	repeats, _ := strconv.Atoi(os.Args[4])
	data := build(maintainers)
	var times []float64
	size := 0
	for r := 0; r < repeats; r++ {
		start := time.Now()
		n, err := render(os.Args[1], os.Args[2], &data)
		if err != nil {
			fmt.Fprintln(os.Stderr, err)
			os.Exit(1)
		}
		times = append(times, float64(time.Since(start).Microseconds())/1000)
		size = n
	}
	sort.Float64s(times)
	fmt.Printf("go   bytes=%d best_ms=%.1f median_ms=%.1f\n", size, times[0], times[len(times)/2])
}
