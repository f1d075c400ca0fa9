#!/usr/bin/env bash
# The default icon is a valid PNG, and the script in scripts/ makes it again
# byte for byte, so the two never drift apart.
set -euo pipefail
src=${QUELM_SOURCE_DIR:?}
icon="$src/contribute/developer-guide/icons/k8s.png"
pngcheck -q "$icon"
again=$(mktemp --suffix=.png)
trap 'rm -f "$again"' EXIT
python3 "$src/scripts/make-icon.py" "$again"
cmp "$icon" "$again"
