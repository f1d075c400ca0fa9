#!/usr/bin/env bash
# Checks this machine against the BUILDINFO of a release: names every Debian
# package whose installed version is not the one BUILDINFO records (or that
# is not installed), every content pin of this checkout that differs, and
# what this checkout's make dist records that BUILDINFO lacks. On a machine
# where nothing differs, make dist of the release's commit gives the
# release's SHA256SUMS. Status 0 when nothing differs, 1 otherwise.
#   scripts/check-buildinfo.sh BUILDINFO
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILDINFO" >&2; exit 2; }
# shellcheck source=scripts/dist-pins.sh
. "$(dirname "$0")/dist-pins.sh"

declare -A pins=([zig]="$zig_version $zig_integrity" [libyaml]="$libyaml_version $libyaml_dsc_sha256")
declare -A listed=()
differ=0
differs() { echo "$1"; differ=1; }

# The version of package $1 installed here, or nothing.
installed_version() {
  local state
  state=$(dpkg-query -W -f='${db:Status-Abbrev}|${Version}' "$1" 2>/dev/null) || true
  [ "${state%%|*}" = "ii " ] && echo "${state#*|}"
  return 0
}

while read -r name version checksum rest; do
  [ -n "$name" ] || continue
  listed[$name]=1
  if [ -n "$rest" ] || [ -z "$version" ]; then
    differs "$name: a line of BUILDINFO that is neither NAME VERSION nor NAME VERSION CHECKSUM"
  elif [ -n "$checksum" ]; then
    have=${pins[$name]:-}
    [ "$have" = "$version $checksum" ] ||
      differs "$name: BUILDINFO has $version $checksum, this checkout pins ${have:-nothing of that name}"
  else
    have=$(installed_version "$name")
    [ "$have" = "$version" ] || differs "$name: BUILDINFO has $version, this machine has ${have:-none installed}"
  fi
done <"$1"
for name in "${buildinfo_packages[@]}" "${!pins[@]}"; do
  [ -n "${listed[$name]:-}" ] || differs "$name: not in BUILDINFO, but this checkout's make dist records it"
done
[ "$differ" -eq 0 ] && echo "this machine matches $1"
exit "$differ"
