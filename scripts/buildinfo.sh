#!/usr/bin/env bash
# Prints the record of what shaped a release's bytes on this machine, the
# BUILDINFO that `make dist` leaves in build/dist: one line per Debian
# package of dist-pins.sh, "NAME VERSION", and one per content pin,
# "NAME VERSION CHECKSUM" (zig's npm integrity, the libyaml .dsc's sha256),
# sorted. Fails, naming them, when a package is not installed.
#   scripts/buildinfo.sh
set -euo pipefail
# shellcheck source=scripts/dist-pins.sh
. "$(dirname "$0")/dist-pins.sh"
export LC_ALL=C

# NAME VERSION of each package that is installed, for the names given.
installed_versions() {
  dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' "$@" 2>/dev/null |
    awk '$3 == "ii" {print $1, $2}' || true
}

main() {
  local found missing
  found=$(installed_versions "${buildinfo_packages[@]}")
  missing=$(comm -23 <(printf '%s\n' "${buildinfo_packages[@]}" | sort -u) <(cut -d' ' -f1 <<<"$found" | sort -u))
  if [ -n "$missing" ]; then
    echo "$0: not installed: $(tr '\n' ' ' <<<"$missing")(scripts/ensure-deps.sh dist installs them)" >&2
    exit 1
  fi
  {
    echo "$found"
    echo "zig $zig_version $zig_integrity"
    echo "libyaml $libyaml_version $libyaml_dsc_sha256"
  } | sort
}

main "$@"
