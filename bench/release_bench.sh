#!/usr/bin/env bash
# usage: bench/release_bench.sh BUILD_DIR RELEASE_TOOL [ROUNDS]
#
# The release binary of `make dist` (statically linked by another toolchain
# and C library) against the native build's quelm-sdk, as whole processes on
# the two heavy loads: the decode of the 10 MB attribute file
# (bench/yaml_bench_file, trivial templates) and the heavy render
# (bench/template_bench_heavy.tmpl as experiment.tmpl over the record of
# bench/template_bench_data.h, written as an attribute file). The two run
# alternately on one processor, ROUNDS times each; prints the medians and
# the time ratio release/native (goal: at most 1.1 on each load), as met or
# missed (bench/goal.sh). Exits non-zero only when a program fails or the two
# write different files.
set -euo pipefail
build=$(cd "${1:?usage: release_bench.sh BUILD_DIR RELEASE_TOOL [ROUNDS]}" && pwd)
release=$(realpath "${2:?usage: release_bench.sh BUILD_DIR RELEASE_TOOL [ROUNDS]}")
rounds=${3:-15}
native=$build/quelm-sdk
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/bench/goal.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$src/bench/whole_process.sh"
cd "$(scratch_guide "$work" "$src")"

# The record of the heavy render: `maintainers` maintainers (every seventh
# named Alice), twenty keywords with "kill" among them, one permission per
# ten maintainers.
heavy_record() {
  awk -v maintainers="$1" 'BEGIN {
    print "name: heavy-render\nversion: 0.1.0\ncategory: bench\nprovider:\n  name: Bench\nkeywords:"
    for (i = 0; i < 20; i++) print (i == 3 ? "  - kill" : "  - keyword-" i)
    print "maintainers:"
    for (i = 0; i < maintainers; i++)
      printf "  - name: %s\n    email: m%d@example.io\n", (i % 7 == 0 ? "Alice" : "maintainer-" i), i
    print "permissions:"
    for (i = 0; i < maintainers / 10; i++)
      print "  - apigroups: [\"\", apps]\n    resources: [pods, deployments, pods/log]\n    verbs: [get, list, watch, delete]"
  }'
}

# compare LOAD: both binaries on the attribute file and templates in place;
# the same output from each first, then the timing.
compare() {
  "$native" generate experiment -f attribute.yaml >/dev/null
  cp -r "$work/repo/experiments" "$work/native-out"
  "$release" generate experiment -f attribute.yaml >/dev/null
  if ! diff -r "$work/native-out" "$work/repo/experiments" >/dev/null; then
    echo "$1: the release binary wrote other files than the native build" >&2
    exit 1
  fi
  rm -rf "$work/native-out"
  echo "$1 on $(($(stat -c %s attribute.yaml) / 1000)) kB, the release binary (tool) against the native build (floor)"
  echo "($rounds rounds each, medians):"
  local result
  result=$("${pin[@]}" "$build/bench/spawn_timer" "$rounds" -- "$release" generate experiment -f attribute.yaml \
    -- "$native" generate experiment -f attribute.yaml)
  echo "$result"
  goal "$1 release/native" "$(echo "$result" | awk '/^ratio/ { print $2 + 0 }')" 1.10 x
}

"$build/bench/yaml_bench_file" attribute.yaml
compare "decode"

cp "$src/bench/template_bench_heavy.tmpl" templates/experiment.tmpl
heavy_record 100000 >attribute.yaml
compare "heavy render"
