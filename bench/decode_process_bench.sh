#!/usr/bin/env bash
# usage: bench/decode_process_bench.sh BUILD_DIR [ROUNDS]
#
# The decode as a whole process: `quelm-sdk generate experiment` on a 10 MB
# attribute file (bench/yaml_bench_data.h) with trivial templates, against
# bench/yaml_scan, a bare libyaml event scan of the same file in one process
# linked like the tool. The two run alternately, ROUNDS times each; prints
# the medians, the time ratio tool/scan (goal: at most 1.2, met or missed)
# and the tool's peak resident set against the file's size (bound: at most
# 3.2, kept or exceeded; bench/goal.sh). Exits non-zero when a program fails
# or the peak exceeds its bound.
set -euo pipefail
build=$(cd "${1:?usage: decode_process_bench.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-15}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$src/bench/whole_process.sh"
guide=$(scratch_guide "$work" "$src")
"$build/bench/yaml_bench_file" "$guide/attribute.yaml"
cd "$guide"
"$build/quelm-sdk" generate experiment -f attribute.yaml >/dev/null

bytes=$(stat -c %s attribute.yaml)
echo "generate experiment on $((bytes / 1000)) kB against a bare libyaml scan ($rounds rounds each, medians):"
result=$("${pin[@]}" "$build/bench/spawn_timer" "$rounds" -- "$build/quelm-sdk" generate experiment -f attribute.yaml \
  -- "$build/bench/yaml_scan" attribute.yaml)
echo "$result"
read -r time tool scan < <(echo "$result" | awk -v bytes="$bytes" '
  /^ratio/ { time = $2 + 0 }
  /^tool peak/ { tool = $3 * 1024 / bytes }
  /^floor peak/ { scan = $3 * 1024 / bytes }
  END { print time, tool, scan }')
. "$src/bench/goal.sh"
goal "time ratio tool/scan" "$time" 1.20 x
printf "(the scan's peak RSS / file size: %.2fx)\n" "$scan"
bound "peak RSS / file size" "$tool" 3.20 x
