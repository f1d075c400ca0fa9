#!/usr/bin/env bash
# Checks quickly that the build's tools and libraries are present; installs the
# missing ones with apt-get when running as root, else prints the command.
#   scripts/ensure-deps.sh [clang] [dist] [test-dist] [qemu] [debian-source] [wasm] [web]
# "clang" adds what the clang build, the fuzz targets and clang-tidy need;
# "dist" what the release builds need: every Debian package whose version
# BUILDINFO records (scripts/dist-pins.sh), the other programs make dist
# and its scripts call, the emulator the linux-arm64 unit tests run under,
# and then the pinned cross toolchain (scripts/dist-toolchain.sh); "qemu"
# the emulator the linux-arm64 release binary is tested under. Debian
# packages are installed by name: the suite's current version, never a pin.
# "debian-source" the archive's keyring, which checks a source package
# fetched by scripts/debian-source.sh; "wasm" the WebAssembly build: Debian's
# emscripten, Node 18 or later (any package that gives a `node` that new,
# such as nodesource's nodejs), GoogleTest's sources and libyaml's pinned
# Debian sources (scripts/dist-toolchain.sh libyaml); "web" what the preview
# page is built and tested with: Node and npm, Debian's Chromium and unzip,
# and the page's npm packages (scripts/web-deps.sh).
set -euo pipefail

if [ "$(uname -s)" = Darwin ]; then
  # No apt-get there: Homebrew's packages serve the build and the unit tests.
  prefix=${HOMEBREW_PREFIX:-$(brew --prefix 2>/dev/null || echo /opt/homebrew)}
  for f in bin/cmake bin/ninja include/yaml.h include/gtest/gtest.h include/benchmark/benchmark.h; do
    [ -e "$prefix/$f" ] && continue
    echo "Missing packages. Run:" >&2
    echo "  brew install cmake ninja libyaml googletest google-benchmark" >&2
    exit 1
  done
  exit 0
fi

missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }
need_glob() { compgen -G "$1" >/dev/null || missing+=("$2"); }
# A node whose major version is at least $1.
need_node() {
  local major
  major=$(node --version 2>/dev/null | sed -n 's/^v\([0-9]*\)\..*/\1/p')
  [ -n "$major" ] && [ "$major" -ge "$1" ] || missing+=(nodejs)
}
need_pkg() { [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null)" = "ii " ] || missing+=("$1"); }

need_cmd cmake cmake
need_cmd ninja ninja-build
need_cmd g++ g++
need_cmd pkg-config pkg-config
# The programs the scripts and tests call, most of them in Debian's
# essential set: checked all the same, since a missing one fails late.
for program in cp cat cut dirname install mkdir mktemp mv rm sort tee tr wc sha256sum; do
  need_cmd "$program" coreutils
done
need_cmd sed sed
need_cmd grep grep
need_cmd find findutils
need_cmd xargs findutils
need_cmd awk mawk
need_cmd tar tar
need_cmd gzip gzip
need_cmd diff diffutils
need_cmd cmp diffutils
# The test of the tree make dist builds makes scratch repositories.
need_cmd git git
need_file /usr/bin/python3 python3
need_cmd go golang-go
need_cmd gofmt golang-go
need_file /usr/include/yaml.h libyaml-dev
need_file /usr/include/gtest/gtest.h libgtest-dev
need_file /usr/include/gmock/gmock.h libgmock-dev
need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
# The tests read YAML with Debian's interpreter, which python3-yaml serves.
/usr/bin/python3 -c 'import yaml' 2>/dev/null || missing+=(python3-yaml)
need_cmd pngcheck pngcheck
# The end-to-end tests inject system-call faults and signals with strace.
need_cmd strace strace
# The checks of what editors, clusters and shells make of the tool's files:
# the attribute schema and the Kubernetes schema (python3-jsonschema), the
# generated YAML (yamllint), and the zsh and fish completion scripts.
/usr/bin/python3 -c 'import jsonschema' 2>/dev/null || missing+=(python3-jsonschema)
need_cmd yamllint yamllint
need_cmd zsh zsh
need_cmd fish fish
# The manual pages' lint.
need_cmd mandoc mandoc
for group in "$@"; do
  case $group in
    clang)
      need_cmd clang clang
      need_cmd clang++ clang
      # libFuzzer and the sanitizer runtimes
      need_glob "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-$(uname -m).a" libclang-rt-14-dev
      need_cmd clang-tidy-14 clang-tidy-14
      need_cmd run-clang-tidy-14 clang-tidy-14
      ;;
    debian-source)
      need_file /usr/share/keyrings/debian-archive-keyring.gpg debian-archive-keyring
      ;;
    dist)
      need_file /usr/share/keyrings/debian-archive-keyring.gpg debian-archive-keyring
      # shellcheck source=scripts/dist-pins.sh
      . "$(dirname "$0")/dist-pins.sh"
      for package in "${buildinfo_packages[@]}"; do need_pkg "$package"; done
      # The names the toolchain files call the compilers by.
      need_cmd x86_64-linux-gnu-g++ g++
      need_cmd aarch64-linux-gnu-g++ g++-aarch64-linux-gnu
      need_cmd aarch64-linux-gnu-gcc gcc-aarch64-linux-gnu
      need_file /usr/src/googletest/CMakeLists.txt googletest
      need_cmd qemu-aarch64-static qemu-user-static
      # make-dist.sh, dist-source.sh, buildinfo.sh and check-buildinfo.sh
      need_cmd dpkg-query dpkg
      need_cmd comm coreutils
      # dist-toolchain.sh: zig's package and its integrity, libyaml's source package
      need_cmd npm npm
      need_cmd openssl openssl
      need_cmd base64 coreutils
      need_cmd id coreutils
      need_cmd apt-get apt
      need_cmd dpkg-source dpkg-dev
      need_cmd xz xz-utils
      # dist-deb.sh and dist-sbom.py: the Debian packages and the SBOMs
      need_cmd dpkg-deb dpkg
      for program in basename date md5sum touch chmod; do need_cmd "$program" coreutils; done
      ;;
    test-dist)
      # The checks of make dist's SBOMs and Debian packages (make test-dist);
      # the linux-arm64 package's binary runs under qemu.
      need_cmd lintian lintian
      need_cmd man man-db
      need_cmd qemu-aarch64-static qemu-user-static
      need_cmd dpkg-deb dpkg
      need_cmd bash bash
      # dist-cyclonedx-schema.sh: the schemas' npm package
      need_cmd npm npm
      ;;
    qemu)
      need_cmd qemu-aarch64-static qemu-user-static
      ;;
    wasm)
      need_cmd emcc emscripten
      # emscripten's JavaScript tools parse with Debian's acorn.
      need_file /usr/share/nodejs/acorn/package.json node-acorn
      need_node 18
      need_file /usr/src/googletest/CMakeLists.txt googletest
      need_cmd dpkg-source dpkg-dev
      ;;
    web)
      need_node 18
      need_cmd npm npm
      need_file /usr/bin/chromium chromium
      need_cmd unzip unzip
      ;;
    *) echo "$0: unknown group $group" >&2; exit 2 ;;
  esac
done

install_missing() {
  [ ${#missing[@]} -eq 0 ] && return 0
  # De-duplicate, keep order.
  readarray -t pkgs < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${pkgs[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${pkgs[@]}" >&2 || {
      apt-get update >&2 && apt-get install -y --no-install-recommends "${pkgs[@]}" >&2
    }
  else
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install -y ${pkgs[*]}" >&2
    exit 1
  fi
}

install_missing
for group in "$@"; do
  case $group in
    dist) "$(dirname "$0")/dist-toolchain.sh" ;;
    test-dist) "$(dirname "$0")/dist-cyclonedx-schema.sh" ;;
    wasm) "$(dirname "$0")/dist-toolchain.sh" libyaml ;;
    web) "$(dirname "$0")/web-deps.sh" ;;
  esac
done
exit 0
