#!/usr/bin/env bash
# clang-tidy (checks and options in .clang-tidy) over the sources of two
# compilation databases, several files at once:
#   scripts/run-clang-tidy.sh JOBS BUILD_DIR FUZZ_BUILD_DIR [FILE_REGEX]
# BUILD_DIR gives every source of an ordinary build (tool, tests, benchmarks);
# FUZZ_BUILD_DIR adds the fuzz targets, which only a fuzz build compiles.
# FILE_REGEX (a Python regular expression searched for in the absolute path)
# narrows the run. Prints each file's findings together and fails when any
# file has one.
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: $0 JOBS BUILD_DIR FUZZ_BUILD_DIR [FILE_REGEX]" >&2
  exit 2
fi
jobs=$1
build_dir=$2
fuzz_dir=$3
file_regex=${4:-.}
export tidy=clang-tidy-14

# Each source as two lines: the database to read its flags from, its path.
list_sources() {
  /usr/bin/python3 - "$build_dir" "$fuzz_dir" "$file_regex" <<'EOF'
import json, os, re, sys
build_dir, fuzz_dir, file_regex = sys.argv[1:]
def sources(directory):
    with open(os.path.join(directory, "compile_commands.json")) as db:
        return sorted({os.path.realpath(os.path.join(e["directory"], e["file"])) for e in json.load(db)})
for directory, want_fuzz in ((build_dir, False), (fuzz_dir, True)):
    for path in sources(directory):
        if ("/fuzz/" in path) == want_fuzz and re.search(file_regex, path):
            print(directory, path, sep="\n")
EOF
}

# One file; its diagnostics are printed in one piece so that parallel runs
# do not interleave, without clang-tidy's count of warnings it hid.
tidy_one() {
  local output status=0
  output=$("$tidy" -p "$1" --quiet "$2" 2>&1) || status=$?
  output=$(grep -Ev '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' <<<"$output" || true)
  [ -z "$output" ] || printf '%s\n' "$output"
  [ "$status" -eq 0 ] || echo "clang-tidy: findings in $2" >&2
  return "$status"
}
export -f tidy_one

pairs=$(list_sources)
if [ -z "$pairs" ]; then
  echo "$0: no sources match $file_regex" >&2
  exit 1
fi
echo "clang-tidy: $(($(wc -l <<<"$pairs") / 2)) files, $jobs at a time" >&2
if ! printf '%s\n' "$pairs" | xargs -d '\n' -n 2 -P "$jobs" bash -c 'tidy_one "$1" "$2"' _; then
  echo "clang-tidy: failed (see the findings above)" >&2
  exit 1
fi
echo "clang-tidy: no findings" >&2
