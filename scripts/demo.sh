#!/usr/bin/env bash
# make demo: copies the repository skeleton below $1 and runs the tool there
# from contribute/developer-guide, on the shipped sample attribute file.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
demo=${1:?usage: demo.sh DIR}
mkdir -p "$demo" && demo=$(cd "$demo" && pwd)  # the script changes directory below
repo="$demo/repo"
rm -rf "$repo"
mkdir -p "$repo/contribute/developer-guide" "$repo/experiments" "$repo/chaoslib/quelm" "$repo/pkg"
tool="$src/contribute/developer-guide"
cp -r "$tool/templates" "$tool/icons" "$tool/attribute.yaml" "$tool/quelm-sdk" "$repo/contribute/developer-guide/"
# The generated sources import each other by the repository's module path.
cp "$src/go.mod" "$repo/"
cd "$repo/contribute/developer-guide"
echo '$ ./quelm-sdk generate experiment -f=attribute.yaml'
./quelm-sdk generate experiment -f=attribute.yaml
echo '$ ./quelm-sdk generate chart -f=attribute.yaml'
./quelm-sdk generate chart -f=attribute.yaml
cd "$repo"
echo
echo "Generated tree (below $repo):"
find experiments chaoslib pkg -mindepth 1 | sort | sed 's|^|  |'
echo
echo "Next: cd $repo && go build ./... && go vet ./..."
