#!/usr/bin/env python3
"""Writes the texts of errno values and the names of signals as C++ tables,
one per system, from the syscall tables of the Go release whose messages the
tool follows.

  scripts/make-system-tables.py [SYSCALL_DIR] > contribute/developer-guide/sys/system_text_table.inc
  scripts/make-system-tables.py --wasm [SYSCALL_DIR] > contribute/developer-guide/sys/system_text_table_wasm.inc

SYSCALL_DIR is Go's src/syscall; by default the one under `go env GOROOT`,
else Debian's /usr/lib/go-1.19. Its zerrors_OS_ARCH.go files hold the
`errors` and `signals` tables that Go's Errno.Error and Signal.String read.
Their numbers and texts differ between systems and between architectures of
one system (linux/amd64 says "stale NFS file handle" where linux/arm64 says
"stale file handle"), so each table is chosen by the preprocessor; the
architectures that share a table share one copy. The script refuses a Go
release other than GO_VERSION: another release's texts could differ from
the reference's.

With --wasm it writes the tables of the WebAssembly build instead: that
system numbers errno values its own way (WASI's), but its messages must read
as on Linux, so each Linux/amd64 text is keyed by the name of its constant,
looked up in emscripten's headers (EMSCRIPTEN_SYSTEM, by default Debian's
/usr/share/emscripten/system) and ordered by the number found there.
"""
import os
import re
import sys

from go_source import go_source

GO_VERSION = "go1.19"

# (GOOS, GOARCH, what the compiler defines for it). Each list is the whole of
# what Go 1.19 ships for that system, so a native build on any of them keeps
# working; the conditions exclude each other.
SYSTEMS = [
    ("linux", "386", "defined(__i386__)"),
    ("linux", "amd64", "defined(__x86_64__)"),
    ("linux", "arm", "defined(__arm__)"),
    ("linux", "arm64", "defined(__aarch64__)"),
    ("linux", "loong64", "defined(__loongarch_lp64)"),
    ("linux", "mips", "(defined(__mips__) && !defined(__mips64) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)"),
    ("linux", "mipsle", "(defined(__mips__) && !defined(__mips64) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)"),
    ("linux", "mips64", "(defined(__mips64) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)"),
    ("linux", "mips64le", "(defined(__mips64) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)"),
    ("linux", "ppc64", "(defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)"),
    ("linux", "ppc64le", "(defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)"),
    ("linux", "riscv64", "(defined(__riscv) && __riscv_xlen == 64)"),
    ("linux", "s390x", "defined(__s390x__)"),
    ("darwin", "amd64", "defined(__x86_64__)"),
    ("darwin", "arm64", "defined(__aarch64__)"),
]
OS_CONDITION = {"linux": "defined(__linux__)", "darwin": "defined(__APPLE__)"}

# The C++ names of the two tables, by the name of Go's table.
TABLES = {"errors": "kErrnoTexts", "signals": "kSignalNames"}

ENTRY = re.compile(r'^\t(\d+): +"([^"\\]*)",$')

EMSCRIPTEN_SYSTEM = os.environ.get("EMSCRIPTEN_SYSTEM", "/usr/share/emscripten/system")
# Where emscripten's C library defines each table's constants.
WASM_HEADERS = {
    "errors": ["include/wasi/api.h", "lib/libc/musl/arch/emscripten/bits/errno.h"],
    "signals": ["lib/libc/musl/arch/emscripten/bits/signal.h"],
}
# The constants of Go's table: ENOENT = Errno(0x2), SIGKILL = Signal(0x9).
GO_CONSTANT = {"errors": re.compile(r"^\t(E[A-Z0-9]+) += Errno\((0x[0-9a-f]+)\)$", re.M),
               "signals": re.compile(r"^\t(SIG[A-Z0-9]+) += Signal\((0x[0-9a-f]+)\)$", re.M)}
C_DEFINE = re.compile(r"^#define ((?:__WASI_ERRNO_|E|SIG)[A-Z0-9_]+) +(?:\(UINT16_C\((\d+)\)\)|(\d+)|([A-Z_][A-Z0-9_]*))\s*$", re.M)


def syscall_dir(argv):
    return argv[1] if len(argv) > 1 else go_source("syscall")


def go_version(directory):
    # Lexically: Debian links src/ into /usr/share, where no VERSION lies.
    with open(os.path.normpath(os.path.join(directory, "..", "..", "VERSION")), encoding="utf-8") as f:
        version = f.readline().strip()
    return ".".join(version.split(".")[:2])


def go_table(source, name, path):
    """The entries of one `var NAME = [...]string{` table, as (number, text)."""
    body = re.search(r"^var %s = \[\.\.\.\]string\{\n(.*?)^\}$" % name, source, re.M | re.S)
    if not body:
        sys.exit("make-system-tables: no table %s in %s" % (name, path))
    entries = []
    for line in body.group(1).splitlines():
        entry = ENTRY.match(line)
        if not entry:
            sys.exit("make-system-tables: unexpected line in %s of %s: %r" % (name, path, line))
        entries.append((int(entry.group(1)), entry.group(2)))
    return tuple(sorted(entries))


def grouped(tables):
    """Each distinct table of a system with the (GOOS, GOARCH, condition) that use it, in SYSTEMS order."""
    groups = {}
    for system, table in tables:
        groups.setdefault((system[0], table), []).append(system)
    return [(table, systems) for (_, table), systems in groups.items()]


def write_table(out, cpp_name, groups):
    for index, (table, systems) in enumerate(groups):
        goos = systems[0][0]
        arches = " || ".join(condition for _, _, condition in systems)
        out.write("#%s %s && (%s)\n" % ("if" if index == 0 else "elif", OS_CONDITION[goos], arches))
        out.write("// %s\n" % ", ".join("%s/%s" % (os_, arch) for os_, arch, _ in systems))
        out.write("constexpr NumberedText %s[] = {\n" % cpp_name)
        for number, text in table:
            out.write('    {%d, "%s"},\n' % (number, text))
        out.write("};\n")
    out.write("#else\n")
    out.write('#error "no %s for this system: add its Go syscall tables to scripts/make-system-tables.py"\n'
              % cpp_name)
    out.write("#endif\n")


def c_constants(paths):
    """NAME -> number of every numeric #define of the headers, aliases resolved."""
    raw = {}
    for path in paths:
        with open(os.path.join(EMSCRIPTEN_SYSTEM, path), encoding="utf-8") as f:
            for m in C_DEFINE.finditer(f.read()):
                raw[m.group(1)] = int(m.group(2) or m.group(3)) if (m.group(2) or m.group(3)) else m.group(4)
    def resolve(name, depth=0):
        value = raw.get(name)
        if isinstance(value, str) and depth < 8:
            return resolve(value, depth + 1)
        return value if isinstance(value, int) else None
    return {name: resolve(name) for name in raw if not name.startswith("__") and resolve(name) is not None}


def wasm_table(source, name, path):
    """The Linux texts of Go's table `name`, numbered as emscripten numbers their constants."""
    linux = dict(go_table(source, name, path))
    target = c_constants(WASM_HEADERS[name])
    entries = {}
    for constant, number in GO_CONSTANT[name].findall(source):
        text = linux.get(int(number, 16))
        if text is None or constant not in target:
            continue
        previous = entries.setdefault(target[constant], (constant, text))
        if previous[1] != text:
            sys.exit("make-system-tables: %s and %s share %d with different texts" %
                     (previous[0], constant, target[constant]))
    return sorted((number, constant, text) for number, (constant, text) in entries.items())


def write_wasm(out, directory, version):
    path = os.path.join(directory, "zerrors_linux_amd64.go")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    out.write("// Generated by scripts/make-system-tables.py --wasm from Go's syscall tables, %s, and\n" % version)
    out.write("// emscripten's C headers; do not edit.\n")
    out.write("// The texts of linux/amd64, keyed by the constants of the WebAssembly build's C library,\n")
    out.write("// {number, text} sorted by the number the headers give.\n")
    for name, cpp_name in TABLES.items():
        out.write("constexpr NumberedText %s[] = {\n" % cpp_name)
        for _, constant, text in wasm_table(source, name, path):
            out.write('    {%s, "%s"},\n' % (constant, text))
        out.write("};\n")
        out.write("static_assert(std::is_sorted(std::begin(%s), std::end(%s),\n" % (cpp_name, cpp_name))
        out.write("                             [](const NumberedText& a, const NumberedText& b) "
                  "{ return a.number < b.number; }));\n")


def main():
    wasm = len(sys.argv) > 1 and sys.argv[1] == "--wasm"
    argv = [sys.argv[0]] + sys.argv[2:] if wasm else sys.argv
    if len(argv) > 2:
        sys.exit("usage: make-system-tables.py [--wasm] [SYSCALL_DIR]")
    directory = syscall_dir(argv)
    version = go_version(directory)
    if version != GO_VERSION:
        sys.exit("make-system-tables: %s is of %s, want %s" % (directory, version, GO_VERSION))
    if wasm:
        write_wasm(sys.stdout, directory, version)
        return
    tables = {name: [] for name in TABLES}
    for goos, goarch, condition in SYSTEMS:
        path = os.path.join(directory, "zerrors_%s_%s.go" % (goos, goarch))
        with open(path, encoding="utf-8") as f:
            source = f.read()
        for name in TABLES:
            tables[name].append(((goos, goarch, condition), go_table(source, name, path)))
    out = sys.stdout
    out.write("// Generated by scripts/make-system-tables.py from Go's syscall tables, %s; do not edit.\n" % version)
    out.write("// {number, text} sorted by number, for the system being compiled for.\n")
    # Its numbers are not Linux's, but its texts are: a table of its own.
    out.write("#if defined(__EMSCRIPTEN__)\n#include \"sys/system_text_table_wasm.inc\"\n#else\n")
    for name, cpp_name in TABLES.items():
        write_table(out, cpp_name, grouped(tables[name]))
    out.write("#endif\n")


if __name__ == "__main__":
    main()
