#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while each:
#   [FUZZ_TIMEOUT=S] scripts/run-fuzzers.sh BUILD_DIR SECONDS
# Each target keeps its corpus in BUILD_DIR/fuzz/corpus/NAME, so a later run
# starts where this one stopped, and uses the dictionary NAME.dict beside it
# when there is one. Every target runs; the script fails when any of them
# finds a crash, undefined behaviour, a leak, a timeout (an input taking over
# FUZZ_TIMEOUT seconds, 10 by default) or an input going over 2 GB, and names
# those targets at the end.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$1
seconds=$2
input_timeout=${FUZZ_TIMEOUT:-10}

shopt -s nullglob
targets=("$build_dir"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build_dir/fuzz" >&2
  exit 1
fi

# Leak detection needs LeakSanitizer on in the runtime as well as in libFuzzer;
# an inherited ASAN_OPTIONS could have turned it off (the last setting wins).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"

failed=()
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build_dir/fuzz/corpus/$name"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb=2048 -detect_leaks=1
           -artifact_prefix="$build_dir/fuzz/$name-" -print_final_stats=1)
  [ -f "$target.dict" ] && options+=(-dict="$target.dict")
  echo "== $name: ${seconds}s" >&2
  "$target" "$corpus" "${options[@]}" || failed+=("$name")
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build_dir/fuzz/NAME-*)" >&2
  exit 1
fi
