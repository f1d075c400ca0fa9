#!/usr/bin/env bash
# usage: bench/process_bench.sh BUILD_DIR [RUNS]
#
# Times `quelm-sdk generate experiment` and `quelm-sdk generate chart` (all
# chart types) as whole processes against bench/floor, a C program doing the
# same system work (same directories, same bytes, the same two cp processes),
# interleaved, on the shipped templates and sample attribute file in a
# scratch repository. Prints the median of each and the ratio tool/floor,
# against the floor as an ordinary C program (bench/floor, the target) and
# linked statically like the tool (bench/floor_static, the tool's own work).
set -euo pipefail
build=$(cd "${1:?usage: process_bench.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-400}
src=$(cd "$(dirname "$0")/.." && pwd)
tool=$build/quelm-sdk
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

repo=$work/repo
mkdir -p "$repo/contribute/developer-guide" "$repo/experiments" "$repo/chaoslib/quelm" "$repo/pkg"
cp -r "$src/contribute/developer-guide/templates" "$src/contribute/developer-guide/icons" \
  "$src/contribute/developer-guide/attribute.yaml" "$repo/contribute/developer-guide/"
cd "$repo/contribute/developer-guide"

# What the tool writes is what the floor must write.
"$tool" generate experiment -f attribute.yaml >/dev/null
"$tool" generate chart -f attribute.yaml >/dev/null
reference=$work/reference
mkdir -p "$reference"
cp -r "$repo/experiments" "$repo/chaoslib" "$repo/pkg" "$reference/"

for floor in floor floor_static; do
  for mode in experiment chart; do
    echo "generate $mode against bench/$floor ($runs runs each, medians):"
    "$build/bench/spawn_timer" "$runs" -- "$tool" generate "$mode" -f attribute.yaml \
      -- "$build/bench/$floor" "$mode" "$repo" "$reference"
  done
done
diff -r "$reference/experiments" "$repo/experiments" >/dev/null && diff -r "$reference/pkg" "$repo/pkg" >/dev/null &&
  echo "floor wrote the same bytes as the tool"
