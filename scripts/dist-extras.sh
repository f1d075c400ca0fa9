#!/usr/bin/env bash
# What make-dist.sh adds beside a target's archive in build/dist, from its
# staged folder: the SBOM, quelm-sdk-VERSION-OS-ARCH.cdx.json, and for the
# linux targets the Debian package, quelm-sdk_VERSION-1_ARCH.deb.
#   scripts/dist-extras.sh OS-ARCH VERSION STAGE_DIR
set -euo pipefail
target=$1
version=$2
stage=$3
here=$(dirname "$0")
python3 "$here/dist-sbom.py" "$target" "$version" "$stage/quelm-sdk" build/dist/BUILDINFO \
  >"build/dist/quelm-sdk-$version-$target.cdx.json"
case $target in
  linux-*) "$here/dist-deb.sh" "$stage" "$version" "${target#linux-}" build/dist ;;
esac
