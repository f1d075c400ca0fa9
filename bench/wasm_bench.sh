#!/usr/bin/env bash
# usage: bench/wasm_bench.sh BUILD_DIR WASM_DIR [ROUNDS]
#
# The WebAssembly build against the native build's quelm-sdk on the sample
# (the shipped templates, icon and attribute.yaml), both modes: the Node
# runner (WASM_DIR/quelm-sdk.js under node) and the native tool as whole
# processes, alternately on one processor, ROUNDS times each (medians and
# the ratio Node runner/native); then generate() of WASM_DIR/quelm.mjs run
# again and again in one Node process, as a page re-runs it (median per run,
# the first run, which compiles the module, apart). Readings without a
# goal. Exits non-zero only when a program fails or the two write different
# files.
set -euo pipefail
build=$(cd "${1:?usage: wasm_bench.sh BUILD_DIR WASM_DIR [ROUNDS]}" && pwd)
wasm=$(cd "${2:?usage: wasm_bench.sh BUILD_DIR WASM_DIR [ROUNDS]}" && pwd)
rounds=${3:-15}
native=$build/quelm-sdk
node=$(command -v node)
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$src/bench/whole_process.sh"
guide=$(scratch_guide "$work" "$src")
cp "$src"/contribute/developer-guide/templates/*.tmpl "$guide/templates/"
mkdir -p "$guide/icons"
cp "$src/contribute/developer-guide/icons/k8s.png" "$guide/icons/"
cp "$src/contribute/developer-guide/attribute.yaml" "$guide/"
cd "$guide"

for mode in experiment chart; do
  rm -rf "$work/repo/experiments" && mkdir "$work/repo/experiments"
  "$native" generate "$mode" -f attribute.yaml >/dev/null
  cp -r "$work/repo/experiments" "$work/native-out"
  rm -rf "$work/repo/experiments" && mkdir "$work/repo/experiments"
  "$node" "$wasm/quelm-sdk.js" generate "$mode" -f attribute.yaml >/dev/null
  if ! diff -r "$work/native-out" "$work/repo/experiments" >/dev/null; then
    echo "generate $mode: the Node runner wrote other files than the native build" >&2
    exit 1
  fi
  rm -rf "$work/native-out"
  echo "generate $mode on the sample, the Node runner (tool) against the native build (floor)"
  echo "($rounds rounds each, medians):"
  "${pin[@]}" "$build/bench/spawn_timer" "$rounds" -- "$node" "$wasm/quelm-sdk.js" generate "$mode" -f attribute.yaml \
    -- "$native" generate "$mode" -f attribute.yaml
done

"${pin[@]}" "$node" --input-type=module -e "
import { generate, shipped } from '$wasm/quelm.mjs';
for (const mode of ['experiment', 'chart']) {
  let start = performance.now();
  const first = await generate({ attributeFile: shipped.attributeFile, mode });
  if (first.status !== 0) throw new Error('generate ' + mode + ': status ' + first.status + ': ' + first.stderr);
  const firstMs = performance.now() - start;
  const times = [];
  for (let i = 0; i < $rounds * 4; ++i) {
    start = performance.now();
    await generate({ attributeFile: shipped.attributeFile, mode });
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  console.log('quelm.mjs generate() ' + mode + ' on the sample in Node: first run ' + firstMs.toFixed(1) +
              ' ms (compiles the module), then ' + times[times.length >> 1].toFixed(2) + ' ms per re-run (median of ' +
              times.length + ')');
}"
