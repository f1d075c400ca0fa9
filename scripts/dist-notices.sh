#!/usr/bin/env bash
# Writes the notices file of a release archive: the licence of everything the
# target's quelm-sdk links in, with the texts taken from the sources and
# Debian copyright files it was built from.
#   scripts/dist-notices.sh OS-ARCH TOOLCHAIN_DIR
set -euo pipefail
target=$1
toolchain=$2

section() { printf '\n%s\n%s\n\n' "$1" "$(printf '%*s' "${#1}" '' | tr ' ' '=')"; }

# The exception's own text, from its title to the end of its last section.
gcc_runtime_exception() {
  sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/^requirements of the license of GCC\.$/p' "$1"
}

glibc_notices() {
  local doc=$1 gcc_doc=$2
  section "GNU C Library (glibc), linked statically"
  echo "LGPL-2.1-or-later. Its sources are Debian's glibc source package; this"
  echo "program's are its repository, from which 'make dist' links it again, so that"
  echo "it can be linked with a changed glibc. Debian's copyright file of the library:"
  echo
  cat "$doc"
  section "GNU Lesser General Public License, version 2.1"
  cat /usr/share/common-licenses/LGPL-2.1
  section "GCC's runtime libraries (libstdc++, libgcc), linked statically"
  echo "GPL-3.0-or-later with the GCC Runtime Library Exception, version 3.1:"
  echo
  gcc_runtime_exception "$gcc_doc"
}

llvm_notices() {
  section "LLVM's libc++ and libc++abi (as bundled with zig 0.11.0), linked statically"
  cat "$toolchain/zig-0.11.0/lib/libcxx/LICENSE.TXT"
  section "zig's compiler runtime (compiler_rt), linked in"
  cat "$toolchain/zig-0.11.0/LICENSE"
}

echo "Third-party software in this archive's quelm-sdk ($target)"
section "libyaml 0.2.5 (Debian source package libyaml 0.2.5-1), linked statically"
cat "$toolchain/libyaml-0.2.5-1/License"
case $target in
  linux-amd64) glibc_notices /usr/share/doc/libc6/copyright /usr/share/doc/gcc-12-base/copyright ;;
  linux-arm64) glibc_notices /usr/share/doc/libc6-arm64-cross/copyright \
                 /usr/share/doc/gcc-12-aarch64-linux-gnu-base/copyright ;;
  darwin-*) llvm_notices ;;
  *) echo "$0: unknown target $target" >&2; exit 2 ;;
esac
