#!/usr/bin/env bash
# The page's npm packages, exactly as web/package-lock.json pins them (npm ci
# checks each against its integrity hash), installed below build/web-deps so
# that the source tree stays clean. A second call with the same lock file
# does nothing, and npm's cache under build/npm-cache lets a machine that
# once had the packages install them again offline.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
deps=$src/build/web-deps
if [ -d "$deps/node_modules" ] && cmp -s "$src/web/package-lock.json" "$deps/package-lock.json"; then
  exit 0
fi
rm -rf "$deps"
mkdir -p "$deps"
cp "$src/web/package.json" "$src/web/package-lock.json" "$deps/"
# --prefer-offline: the cache first, the registry only for what it lacks.
(cd "$deps" && npm ci --no-audit --no-fund --prefer-offline --cache "$src/build/npm-cache" >&2)
