#!/usr/bin/env bash
# Makes tests/fixtures/kubernetes/schema.json again from the Kubernetes
# OpenAPI document of the Debian source package that SOURCE beside it names
# and pins. The fixture stays in git, so that the tests need no download;
# run this (`make kubernetes-schema`) to change the Kubernetes version, then
# read `git diff`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fixture=$root/tests/fixtures/kubernetes
download=$root/build/kubernetes-schema
# shellcheck source=scripts/debian-source.sh
. "$root/scripts/debian-source.sh"

# A value of SOURCE, by the text before its colon.
pinned() {
  local value
  value=$(sed -n "s/^$1: //p" "$fixture/SOURCE")
  [ -n "$value" ] || debian_source_fail "$fixture/SOURCE names no $1"
  echo "$value"
}
package=$(pinned "source package")
version=$(pinned version)
dsc_sha256=$(pinned "sha256 of the .dsc")
archive=$(pinned archive)
file=$(pinned file)
file_sha256=$(pinned "sha256 of the file")

mkdir -p "$download"
work=$(mktemp -d "$download/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
fetch_debian_source "$download/apt" "$work" "$package" "$version" "$dsc_sha256"
grep -q " $archive\$" "$work/${package}_${version#*:}.dsc" || debian_source_fail "the .dsc names no $archive"
# The archive's one top folder is the upstream name and version.
tar -xf "$work/$archive" -C "$work" --strip-components=1 --wildcards --no-wildcards-match-slash "*/$file"
echo "$file_sha256  $work/$file" | sha256sum --quiet -c - || debian_source_fail "$file: not the pinned file"
/usr/bin/python3 "$root/scripts/reduce-kubernetes-schema.py" "$work/$file" "$fixture/schema.json"
echo "made $fixture/schema.json from $package $version's $file" >&2
