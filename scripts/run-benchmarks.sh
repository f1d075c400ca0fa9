#!/usr/bin/env bash
# make bench: every benchmark of a build directory, then the whole-process
# comparisons (tool against the C floor; the decode against a bare libyaml
# scan; template engine against Go's own, when a Go toolchain is present;
# the release binary of make dist against this build's, when it is there;
# the WebAssembly build of make wasm against this build's, when it is there;
# the preview page's re-run, when make web has built it).
#   scripts/run-benchmarks.sh BUILD_DIR [RELEASE_TOOL] [WASM_DIR]
#
# Each ratio with a goal is printed as met or missed (bench/goal.sh), and
# gathered at the end. A missed goal is a reading of a possibly busy
# machine, not a failure. The decode's peak memory has a bound, which does
# not depend on the machine's load: the status is non-zero when a peak
# exceeds its bound or a benchmark fails to run, and every benchmark runs
# whatever the others do.
set -uo pipefail
build=${1:?usage: run-benchmarks.sh BUILD_DIR [RELEASE_TOOL]}
release=${2:-}
wasm=${3:-}
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/bench/goal.sh"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=()

# run NAME COMMAND...: one benchmark, its output shown and kept for the summary.
run() {
  local name=$1
  shift
  echo "== $name"
  "$@" 2>&1 | tee -a "$log"
  local status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "$name FAILED (status $status)" | tee -a "$log"
    failed+=("$name")
  fi
}

bench() { run "$1" "$build/bench/$1" --benchmark_min_time=0.2; }
bench format_bench
bench cli_bench
bench yaml_bench
# bench/yaml_bench.cc: the decode within 1.5x of the bare scan.
decode_ratio=$(sed -n 's/^DecodeVsScan.* ratio=\([0-9.]*\).*/\1/p' "$log")
if [ -n "$decode_ratio" ]; then
  goal "yaml_bench decode / scan" "$decode_ratio" 1.50 x | tee -a "$log"
fi
bench template_bench
run yaml_bench_memory "$build/bench/yaml_bench_memory"
run process_bench "$src/bench/process_bench.sh" "$build" 200
run decode_process_bench "$src/bench/decode_process_bench.sh" "$build" 15
if command -v go >/dev/null 2>&1; then
  run template_bench_compare "$src/bench/template_bench_compare.sh" "$build"
else
  echo "== template_bench_compare: left out, no Go toolchain (golang-go)"
fi
if [ -n "$release" ] && [ -x "$release" ]; then
  run release_bench "$src/bench/release_bench.sh" "$build" "$release" 15
else
  echo "== release_bench: left out, no release binary at ${release:-(none named)}; make dist makes it"
fi
if [ -n "$wasm" ] && [ -f "$wasm/quelm-sdk.js" ] && [ -f "$wasm/quelm.mjs" ] && command -v node >/dev/null 2>&1; then
  run wasm_bench "$src/bench/wasm_bench.sh" "$build" "$wasm" 15
else
  echo "== wasm_bench: left out, no WebAssembly build at ${wasm:-(none named)} (or no node); make wasm makes it"
fi

# The preview page in headless Chromium: a re-run of the sample within
# 50 ms, so that the preview follows typing.
if [ -f "$src/build/web/index.html" ] && [ -d "$src/build/web-deps/node_modules/playwright-core" ] &&
  command -v chromium >/dev/null 2>&1; then
  run web_bench node "$src/bench/web_bench.mjs" 100
  sed -n 's/^page re-run, \(generate [a-z]*\): \([0-9.]*\) ms.*/\1 \2/p' "$log" | while read -r gen mode ms; do
    goal "page re-run of the sample, $gen $mode" "$ms" 50 " ms" | tee -a "$log"
  done
else
  echo "== web_bench: left out, no build/web (make web makes it) or no chromium (scripts/ensure-deps.sh web)"
fi

echo "== summary"
echo "goals met: $(grep -c '^goal met:' "$log"), missed: $(grep -c '^GOAL MISSED:' "$log") (a missed goal is a reading)"
grep '^GOAL MISSED:' "$log"
echo "bounds kept: $(grep -c '^bound kept:' "$log"), exceeded: $(grep -c '^BOUND EXCEEDED:' "$log")"
grep '^BOUND EXCEEDED:' "$log"
if [ ${#failed[@]} -ne 0 ]; then
  echo "benchmarks that failed (a bound exceeded, or did not run): ${failed[*]}"
  exit 1
fi
