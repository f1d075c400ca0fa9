#!/usr/bin/env bash
# Builds the release archives (`make dist`) from the committed tree alone:
# the commit is copied to build/dist-src (scripts/dist-source.sh), and for
# each target a Release build of the tool and its unit tests from there in
# build/cross/OS-ARCH with the target's toolchain file, the archive's folder
# staged in build/dist-stage, and
#   build/dist/quelm-sdk-VERSION-OS-ARCH.tar.gz, build/dist/BUILDINFO (the
#   versions of what built them, scripts/buildinfo.sh) and build/dist/SHA256SUMS;
# beside each archive its SBOM and, for linux, its Debian package
# (scripts/dist-extras.sh), and in each the manual pages.
# The archives depend only on the commit and BUILDINFO: file times are the
# commit's, owners 0, members sorted, gzip without name or time, no checkout
# path in a binary (QUELM_REPRODUCIBLE).
# With uncommitted changes to tracked files, it says so and builds a commit
# of them, VERSION-dirty (see dist-source.sh).
#   scripts/make-dist.sh JOBS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(linux-amd64 linux-arm64 darwin-amd64 darwin-arm64)
export LC_ALL=C TZ=UTC
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct HEAD)}
export SOURCE_DATE_EPOCH
src=build/dist-src
# shellcheck source=scripts/dist-pins.sh
. scripts/dist-pins.sh
# The zig wrappers of the export's toolchain files find the toolchain here.
export QUELM_TOOLCHAIN_DIR=$root/build/toolchain
toolchain=$QUELM_TOOLCHAIN_DIR
tool_dir=contribute/developer-guide

# The export's index, which lists the files of the commit.
git_src() { GIT_INDEX_FILE=$root/$src.index git --work-tree="$root/$src" "$@"; }

# Release at the native build's -O2: gcc 12's -O3 warns falsely (-Wrestrict)
# on std::string concatenation.
build_target() {
  local target=$1 dir=build/cross/$1
  # A build of another source tree (the checkout itself, before) starts afresh.
  [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cache_value "$dir" CMAKE_HOME_DIRECTORY)" = "$root/$src" ] || rm -rf "$dir"
  cmake -S "$src" -B "$dir" -G Ninja --log-level=WARNING -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/$src/cmake/toolchains/$target.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DQUELM_BENCH=OFF -DQUELM_REPRODUCIBLE=ON \
    -DQUELM_LIBYAML_SOURCE_DIR="$toolchain/libyaml-$libyaml_version" -DQUELM_GOOGLETEST_SOURCE_DIR=/usr/src/googletest
  cmake --build "$dir" -j "$jobs"
}

# The manual pages, from the tree listing of the linux-amd64 build, which
# runs here; every archive ships the same set.
man_pages() {
  local listing=build/cross/linux-amd64/tests/command_tree_manual
  [ -x "$listing" ] || build_target linux-amd64
  rm -rf build/dist-man
  python3 "$src/scripts/make-man-pages.py" "$listing" "$release" "$SOURCE_DATE_EPOCH" build/dist-man/man1
}

cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# What a contributor copies into contribute/developer-guide, as committed.
stage_target() {
  local target=$1 stage=build/dist-stage/quelm-sdk-$release-$1 strip
  mkdir -p "$stage"
  install -m 0755 "build/cross/$target/quelm-sdk" "$stage/quelm-sdk"
  strip=$(cache_value "build/cross/$target" QUELM_DIST_STRIP)
  "$strip" --strip-all "$stage/quelm-sdk"
  # zig's linker draws a new UUID at every link, even of the same objects.
  case $target in
    darwin-*) python3 "$src/scripts/macho.py" set-uuid "$stage/quelm-sdk" ;;
  esac
  (cd "$src" && git_src ls-files -z "$tool_dir/templates" "$tool_dir/icons/k8s.png" "$tool_dir/attribute.yaml" \
      "$tool_dir/attribute.schema.json" "$tool_dir/quelm-sdk.*-completion") \
    | while IFS= read -r -d '' file; do
        install -D -m 0644 "$src/$file" "$stage/${file#"$tool_dir"/}"
      done
  install -m 0644 "$src/LICENSE" "$stage/LICENSE"
  [ -d build/dist-man ] || man_pages
  install -D -m 0644 -t "$stage/man/man1" build/dist-man/man1/*.1
  "$src/scripts/dist-notices.sh" "$target" "$toolchain" >"$stage/THIRD-PARTY-NOTICES"
}

archive_target() {
  local name=quelm-sdk-$release-$1
  tar -C build/dist-stage --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode=u+w,go-w,a+rX -cf - "$name" | gzip -n -9 >"build/dist/$name.tar.gz"
}

source_info=$(scripts/dist-source.sh)
release=${source_info%%$'\n'*}
commit=${source_info#*$'\n'}
echo "dist: quelm-sdk $release from $commit" >&2

rm -rf build/dist build/dist-stage build/dist-man
mkdir -p build/dist build/dist-stage
scripts/buildinfo.sh >build/dist/BUILDINFO
for target in "${targets[@]}"; do
  start=$SECONDS
  build_target "$target"
  stage_target "$target"
  archive_target "$target"
  "$src/scripts/dist-extras.sh" "$target" "$release" "build/dist-stage/quelm-sdk-$release-$target"
  echo "dist: $target in $((SECONDS - start)) s" >&2
done
(cd build/dist && shopt -s nullglob && sha256sum -- BUILDINFO *.tar.gz *.cdx.json *.deb >SHA256SUMS)
cat build/dist/SHA256SUMS
