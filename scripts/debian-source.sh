# shellcheck shell=bash
# Fetches Debian source packages without touching the machine's apt
# configuration; sourced by the scripts that need one (bash):
#   fetch_debian_source APT_DIR WORK_DIR PACKAGE VERSION DSC_SHA256
# downloads PACKAGE=VERSION of the machine's own Debian suite into WORK_DIR,
# with apt's sources, lists, cache and state under APT_DIR, and checks the
# .dsc against its pinned SHA-256 and every file it names against the .dsc's
# sums, so that nothing downloaded is used unchecked.

debian_source_fail() { echo "$0: $*" >&2; exit 1; }

# apt-get with its state under $1: one deb-src entry of the machine's own
# Debian suite, trusted through the archive's keyring.
private_apt() {
  local apt=$1 suite
  shift
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/state" "$apt/sources.list.d"
  # shellcheck source=/dev/null
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    >"$apt/sources.list"
  apt-get -q -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d" \
    -o Dir::State="$apt/state" -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
    -o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User="$(id -un)" "$@"
}

# Every file the .dsc names, against the .dsc's SHA-256 sums.
check_dsc_files() {
  local dsc=$1 dir
  dir=$(dirname "$1")
  awk '/^Checksums-Sha256:/ {on = 1; next} on && /^ / {print $1 "  " $3; next} {on = 0}' "$dsc" \
    | (cd "$dir" && sha256sum --quiet -c -) || debian_source_fail "$dsc: a file differs from its checksum"
}

fetch_debian_source() {
  local apt=$1 work=$2 package=$3 version=$4 dsc_sha256=$5
  private_apt "$apt" update >&2
  (cd "$work" && private_apt "$apt" source --download-only "$package=$version" >&2)
  local dsc=$work/${package}_${version#*:}.dsc
  echo "$dsc_sha256  $dsc" | sha256sum --quiet -c - || debian_source_fail "$dsc: not the pinned source package"
  check_dsc_files "$dsc"
}
