#!/usr/bin/env bash
# The checked-in Unicode range tables are what scripts/make-unicode-table.py
# makes from the installed Go release's own tables, so quoting and name
# lexing follow the reference's Unicode version and never drift from it.
#   unicode_tables_test.sh PYTHON
set -euo pipefail
src=${QUELM_SOURCE_DIR:?}
python=${1:-/usr/bin/python3}
tool="$src/contribute/developer-guide"
status=0
for table in print:format/print_table.inc word:gotemplate/word_table.inc; do
  kind=${table%%:*}
  file="$tool/${table#*:}"
  if ! "$python" "$src/scripts/make-unicode-table.py" "$kind" | diff -u "$file" -; then
    echo "$file is stale: regenerate it with scripts/make-unicode-table.py $kind" >&2
    status=1
  fi
done
exit $status
