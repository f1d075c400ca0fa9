#!/usr/bin/env bash
# scripts/run-fuzzers.sh fails on each fault a fuzz target can meet, runs
# every target even after one failed and names the failing ones, and passes
# a target without faults. The targets are built with the fuzz build's own
# sanitizers (QUELM_FUZZ_SANITIZERS).
set -euo pipefail
src=${QUELM_SOURCE_DIR:?}
read -r -a sanitizers <<<"${QUELM_FUZZ_SANITIZERS:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build DIR NAME FAULT: DIR/fuzz/NAME_fuzz with the given fault (0: none).
build() {
  mkdir -p "$1/fuzz"
  "${QUELM_CLANGXX:-clang++}" -std=c++20 -g -O1 -DFAULT="$3" -fsanitize=fuzzer "${sanitizers[@]}" \
    "$src/tests/fixtures/fuzz_runner/faulty_target.cc" -o "$1/fuzz/$2_fuzz"
}

failures=0
# expect NAME WANT_STATUS TEXT DIR [ENV...]: runs the fuzzers of DIR briefly.
expect() {
  local name=$1 want=$2 text=$3 dir=$4 status=0
  shift 4
  env "$@" FUZZ_TIMEOUT=1 "$src/scripts/run-fuzzers.sh" "$dir" 3 >"$dir/log" 2>&1 || status=$?
  if { [ "$want" = pass ] && [ $status -ne 0 ]; } || { [ "$want" = fail ] && [ $status -eq 0 ]; } ||
     ! grep -qF -- "$text" "$dir/log"; then
    echo "FAIL $name: wanted $want with \"$text\", got status $status:" >&2
    tail -n 20 "$dir/log" >&2
    failures=$((failures + 1))
  fi
}

#      case      fault
cases="clean     0
       crash     1
       undefined 2
       leak      3
       timeout   4
       memory    5"
while read -r name fault; do
  build "$work/$name" "$name" "$fault" &
done <<<"$cases"
build "$work/two" crash 1 &
build "$work/two" leak 3 &
build "$work/two" zclean 0 &
wait

expect clean pass "Done" "$work/clean"
expect crash fail "deadly signal" "$work/crash"
expect undefined fail "runtime error: signed integer overflow" "$work/undefined"
expect leak fail "LeakSanitizer: detected memory leaks" "$work/leak"
expect leak-despite-options fail "LeakSanitizer: detected memory leaks" "$work/leak" ASAN_OPTIONS=detect_leaks=0
expect timeout fail "libFuzzer: timeout" "$work/timeout"
expect memory fail "libFuzzer: out-of-memory" "$work/memory"
expect every-target fail "fuzzing found faults in: crash_fuzz leak_fuzz (" "$work/two"
expect every-target-runs fail "== zclean_fuzz" "$work/two"

[ $failures -eq 0 ]
