#!/usr/bin/env bash
# The checked-in tables made from the installed Go release's own sources are
# what their scripts make: the Unicode range tables (scripts/make-unicode-table.py),
# so quoting and name lexing follow the reference's Unicode version, and the
# errno texts and signal names per system (scripts/make-system-tables.py), so
# the system's messages read as Go gives them. Neither drifts from its source.
#   generated_tables_test.sh PYTHON
set -euo pipefail
src=${QUELM_SOURCE_DIR:?}
python=${1:-/usr/bin/python3}
tool="$src/contribute/developer-guide"
status=0
# FILE:SCRIPT[:ARGUMENT]
for table in format/print_table.inc:make-unicode-table.py:print \
             gotemplate/word_table.inc:make-unicode-table.py:word \
             sys/system_text_table.inc:make-system-tables.py \
             sys/system_text_table_wasm.inc:make-system-tables.py:--wasm; do
  IFS=: read -r file script argument <<<"$table"
  # The WebAssembly table is made from emscripten's headers as well.
  if [ "$file" = sys/system_text_table_wasm.inc ] && [ ! -d "${EMSCRIPTEN_SYSTEM:-/usr/share/emscripten/system}" ]; then
    echo "$tool/$file: not checked, no emscripten headers (scripts/ensure-deps.sh wasm installs them)"
    continue
  fi
  command=("$src/scripts/$script" ${argument:+"$argument"})
  if ! "$python" "${command[@]}" | diff -u "$tool/$file" -; then
    echo "$tool/$file is stale: regenerate it with scripts/$script${argument:+ $argument}" >&2
    status=1
  fi
done
exit $status
