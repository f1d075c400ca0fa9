#!/usr/bin/env bash
# The default icon is a valid PNG, and the script in scripts/ draws it again:
# the same header and pixels, so the two never drift apart. The bytes are not
# compared, since zlib's output differs between zlib builds.
# usage: icon_test.sh PYTHON
set -euo pipefail
python=${1:?usage: icon_test.sh PYTHON}
src=${QUELM_SOURCE_DIR:?}
here=$(dirname "$0")
icon="$src/contribute/developer-guide/icons/k8s.png"
pngcheck -q "$icon"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$python" "$src/scripts/make-icon.py" "$scratch/again.png"
"$python" "$here/png_image.py" same "$icon" "$scratch/again.png"

# The comparison itself: another encoding of the icon is the same image,
# and one changed pixel is not.
"$python" "$here/png_image.py" rewrite "$icon" "$scratch/recoded.png"
pngcheck -q "$scratch/recoded.png"
if cmp -s "$icon" "$scratch/recoded.png"; then
  echo "FAIL: the rewritten icon should differ byte for byte" >&2
  exit 1
fi
"$python" "$here/png_image.py" same "$icon" "$scratch/recoded.png"
"$python" "$here/png_image.py" rewrite "$icon" "$scratch/touched.png" 64 70
if message=$("$python" "$here/png_image.py" same "$icon" "$scratch/touched.png" 2>&1); then
  echo "FAIL: a changed pixel went unseen" >&2
  exit 1
fi
if [[ $message != "pixels differ first at x=64 y=70" ]]; then
  echo "FAIL: unexpected report for a changed pixel: $message" >&2
  exit 1
fi
