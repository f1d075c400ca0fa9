#!/bin/sh
# The heavy render, whole (read, parse, execute, write), by this engine and by
# the reference engine (built here with the Go toolchain, a measuring aid only).
#   bench/template_bench_compare.sh BUILD_DIR [MAINTAINERS] [REPEATS]
set -eu
build_dir=$(cd "${1:?usage: $0 BUILD_DIR [MAINTAINERS] [REPEATS]}" && pwd)
maintainers=${2:-100000}
repeats=${3:-3}
bench_dir=$(cd "$(dirname "$0")" && pwd)
template="$bench_dir/template_bench_heavy.tmpl"
work="$build_dir/template_bench"
mkdir -p "$work"

if ! command -v go >/dev/null 2>&1; then
  echo "template_bench_compare: go not found; install golang-go to compare" >&2
  exit 1
fi
(cd "$bench_dir/template_bench_go" && GOFLAGS=-mod=mod go build -o "$work/template_bench_go" .)

cpp=$("$build_dir/bench/template_bench_render" "$template" "$work/cpp.out" "$maintainers" "$repeats")
go=$("$work/template_bench_go" "$template" "$work/go.out" "$maintainers" "$repeats")
echo "$cpp"
echo "$go"
if cmp -s "$work/cpp.out" "$work/go.out"; then echo "outputs identical"; else echo "OUTPUTS DIFFER" >&2; exit 1; fi
cpp_ms=$(echo "$cpp" | sed 's/.*best_ms=\([0-9.]*\).*/\1/')
go_ms=$(echo "$go" | sed 's/.*best_ms=\([0-9.]*\).*/\1/')
awk -v c="$cpp_ms" -v g="$go_ms" 'BEGIN { printf "speed-up over the reference engine: %.1fx\n", g / c }'
