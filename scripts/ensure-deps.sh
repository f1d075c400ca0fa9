#!/usr/bin/env bash
# Checks quickly that the build's tools and libraries are present; installs the
# missing ones with apt-get when running as root, else prints the command.
#   scripts/ensure-deps.sh [clang] [qemu]
# "clang" adds what the clang build, the fuzz targets and clang-tidy need;
# "qemu" the emulator the linux-arm64 release binary is tested under, at the
# version that run was checked with.
set -euo pipefail

missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }
need_glob() { compgen -G "$1" >/dev/null || missing+=("$2"); }

need_cmd cmake cmake
need_cmd ninja ninja-build
need_cmd g++ g++
need_cmd pkg-config pkg-config
need_cmd cp coreutils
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
# The checks of what editors, clusters and shells make of the tool's files:
# the attribute schema and the Kubernetes schema (python3-jsonschema), the
# generated YAML (yamllint), and the zsh and fish completion scripts.
/usr/bin/python3 -c 'import jsonschema' 2>/dev/null || missing+=(python3-jsonschema)
need_cmd yamllint yamllint
need_cmd zsh zsh
need_cmd fish fish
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
    qemu)
      need_cmd qemu-aarch64-static "qemu-user-static=1:7.2+dfsg-7+deb12u18+b3"
      ;;
    *) echo "$0: unknown group $group" >&2; exit 2 ;;
  esac
done

[ ${#missing[@]} -eq 0 ] && exit 0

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
