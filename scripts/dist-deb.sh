#!/usr/bin/env bash
# Builds the Debian package of one staged linux archive:
#   OUT_DIR/quelm-sdk_VERSION-1_ARCH.deb
# with the binary in /usr/bin, the completions where bash, zsh and fish look
# for them, the manual pages, the machine-readable copyright file and the
# Debian changelog. Every file has SOURCE_DATE_EPOCH's time, owner root, and
# a fixed mode, so the same staged folder gives the same bytes.
#   scripts/dist-deb.sh STAGE_DIR VERSION ARCH OUT_DIR
set -euo pipefail
stage=$1
version=$2
arch=$3
out_dir=$4
: "${SOURCE_DATE_EPOCH:?}"
here=$(dirname "$0")
maintainer="quelm-sdk maintainers <maintainers@quelm-project.example>"
root=$(mktemp -d "${TMPDIR:-/tmp}/quelm-deb.XXXXXX")
trap 'rm -rf "$root"' EXIT
umask 022

install -D -m 0755 "$stage/quelm-sdk" "$root/usr/bin/quelm-sdk"
install -D -m 0644 "$stage/quelm-sdk.bash-completion" "$root/usr/share/bash-completion/completions/quelm-sdk"
install -D -m 0644 "$stage/quelm-sdk.zsh-completion" "$root/usr/share/zsh/vendor-completions/_quelm-sdk"
install -D -m 0644 "$stage/quelm-sdk.fish-completion" "$root/usr/share/fish/vendor_completions.d/quelm-sdk.fish"
mkdir -p "$root/usr/share/man/man1" "$root/usr/share/doc/quelm-sdk" "$root/DEBIAN"
for page in "$stage"/man/man1/*.1; do
  name=${page##*/}
  gzip -9n -c "$page" >"$root/usr/share/man/man1/$name.gz"
done
python3 "$here/dist-deb-copyright.py" "$stage/THIRD-PARTY-NOTICES" >"$root/usr/share/doc/quelm-sdk/copyright"
{
  echo "quelm-sdk ($version-1) unstable; urgency=medium"
  echo
  echo "  * quelm-sdk $version, packaged from its release archive."
  echo
  echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$root/usr/share/doc/quelm-sdk/changelog.Debian.gz"

# What dpkg-gencontrol would count: each file's size rounded up to KiB, and
# one KiB a directory.
installed_size=$(find "$root/usr" \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) \
  | awk '{ total += int(($1 + 1023) / 1024) } END { print total }')
cat >"$root/DEBIAN/control" <<EOF
Package: quelm-sdk
Version: $version-1
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $installed_size
Section: devel
Priority: optional
Homepage: https://github.com/quelm-project/quelm-chaos
Description: scaffolding generator for new chaos experiments
 quelm-sdk writes the Go sources, test manifest and chart metadata of a new
 chaos experiment from an attribute file. It runs from the
 contribute/developer-guide folder of the project's repository, whose
 templates it reads, and comes with shell completions for bash, zsh and fish.
EOF
install -D -m 0644 "$here/../packaging/debian/lintian-overrides" \
  "$root/usr/share/lintian/overrides/quelm-sdk"

find "$root" -type d -exec chmod 0755 {} +
(cd "$root/usr" && find . -type f ! -path ./bin/quelm-sdk -exec chmod 0644 {} +)
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p "$out_dir"
dpkg-deb --root-owner-group -Zxz --build "$root" "$out_dir/quelm-sdk_${version}-1_${arch}.deb" >/dev/null
