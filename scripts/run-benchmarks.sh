#!/usr/bin/env bash
# make bench: every benchmark of a build directory, then the whole-process
# comparisons (tool against the C floor; the decode against a bare libyaml
# scan; template engine against Go's own, when a Go toolchain is present;
# the release binary of make dist against this build's, when it is there).
#   scripts/run-benchmarks.sh BUILD_DIR [RELEASE_TOOL]
set -euo pipefail
build=${1:?usage: run-benchmarks.sh BUILD_DIR [RELEASE_TOOL]}
release=${2:-}
src=$(cd "$(dirname "$0")/.." && pwd)

for bench in format_bench cli_bench yaml_bench template_bench; do
  echo "== $bench"
  "$build/bench/$bench" --benchmark_min_time=0.2
done
echo "== yaml_bench_memory"
"$build/bench/yaml_bench_memory"
echo "== process_bench"
"$src/bench/process_bench.sh" "$build" 200
# Reports both whole-process ratios of the decode, then lets the rest run
# before a missed goal fails the whole.
echo "== decode_process_bench"
decode_status=0
"$src/bench/decode_process_bench.sh" "$build" 15 || decode_status=1
if command -v go >/dev/null 2>&1; then
  echo "== template_bench_compare"
  "$src/bench/template_bench_compare.sh" "$build"
fi
if [ -n "$release" ] && [ -x "$release" ]; then
  echo "== release_bench"
  "$src/bench/release_bench.sh" "$build" "$release" 15
else
  echo "== release_bench: left out, no release binary at ${release:-(none named)}; make dist makes it"
fi
exit "$decode_status"
