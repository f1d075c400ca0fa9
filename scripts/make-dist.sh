#!/usr/bin/env bash
# Builds the release archives (`make dist`): for each target, a Release build
# of the tool and its unit tests in build/cross/OS-ARCH with the target's
# toolchain file, the archive's folder staged in build/dist-stage, and
#   build/dist/quelm-sdk-VERSION-OS-ARCH.tar.gz, build/dist/BUILDINFO (the
#   versions of what built them, scripts/buildinfo.sh) and build/dist/SHA256SUMS;
# beside each archive its SBOM and, for linux, its Debian package
# (scripts/dist-extras.sh), and in each the manual pages.
# The archives depend only on the commit: file times are the last commit's,
# owners 0, members sorted, gzip without name or time, no checkout path in
# a binary (QUELM_REPRODUCIBLE).
#   scripts/make-dist.sh JOBS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(linux-amd64 linux-arm64 darwin-amd64 darwin-arm64)
export LC_ALL=C TZ=UTC
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(quelm-sdk VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "$0: no VERSION in CMakeLists.txt's project()" >&2; exit 1; }
toolchain=$root/build/toolchain
tool_dir=contribute/developer-guide

# Release at the native build's -O2: gcc 12's -O3 warns falsely (-Wrestrict)
# on std::string concatenation.
build_target() {
  local target=$1 dir=build/cross/$1
  cmake -S . -B "$dir" -G Ninja --log-level=WARNING -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$target.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DQUELM_BENCH=OFF -DQUELM_REPRODUCIBLE=ON \
    -DQUELM_LIBYAML_SOURCE_DIR="$toolchain/libyaml-0.2.5-1" -DQUELM_GOOGLETEST_SOURCE_DIR=/usr/src/googletest
  cmake --build "$dir" -j "$jobs"
}

# The manual pages, from the tree listing of the linux-amd64 build, which
# runs here; every archive ships the same set.
man_pages() {
  local listing=build/cross/linux-amd64/tests/command_tree_manual
  [ -x "$listing" ] || build_target linux-amd64
  rm -rf build/dist-man
  python3 scripts/make-man-pages.py "$listing" "$version" "$SOURCE_DATE_EPOCH" build/dist-man/man1
}

cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# What a contributor copies into contribute/developer-guide, as committed.
stage_target() {
  local target=$1 stage=build/dist-stage/quelm-sdk-$version-$1 strip
  rm -rf "$stage"
  mkdir -p "$stage"
  install -m 0755 "build/cross/$target/quelm-sdk" "$stage/quelm-sdk"
  strip=$(cache_value "build/cross/$target" QUELM_DIST_STRIP)
  "$strip" --strip-all "$stage/quelm-sdk"
  # zig's linker draws a new UUID at every link, even of the same objects.
  case $target in
    darwin-*) python3 scripts/macho.py set-uuid "$stage/quelm-sdk" ;;
  esac
  git ls-files -z "$tool_dir/templates" "$tool_dir/icons/k8s.png" "$tool_dir/attribute.yaml" \
      "$tool_dir/attribute.schema.json" "$tool_dir"/quelm-sdk.*-completion \
    | while IFS= read -r -d '' file; do
        install -D -m 0644 "$file" "$stage/${file#"$tool_dir"/}"
      done
  install -m 0644 LICENSE "$stage/LICENSE"
  [ -d build/dist-man ] || man_pages
  install -D -m 0644 -t "$stage/man/man1" build/dist-man/man1/*.1
  scripts/dist-notices.sh "$target" "$toolchain" >"$stage/THIRD-PARTY-NOTICES"
}

archive_target() {
  local name=quelm-sdk-$version-$1
  tar -C build/dist-stage --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode=u+w,go-w,a+rX -cf - "$name" | gzip -n -9 >"build/dist/$name.tar.gz"
}

rm -rf build/dist build/dist-man
mkdir -p build/dist
scripts/buildinfo.sh >build/dist/BUILDINFO
for target in "${targets[@]}"; do
  start=$SECONDS
  build_target "$target"
  stage_target "$target"
  archive_target "$target"
  scripts/dist-extras.sh "$target" "$version" "build/dist-stage/quelm-sdk-$version-$target"
  echo "dist: $target in $((SECONDS - start)) s" >&2
done
(cd build/dist && shopt -s nullglob && sha256sum -- BUILDINFO *.tar.gz *.cdx.json *.deb >SHA256SUMS)
cat build/dist/SHA256SUMS
