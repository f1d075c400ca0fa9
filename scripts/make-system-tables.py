#!/usr/bin/env python3
"""Writes the texts of errno values and the names of signals as C++ tables,
one per system, from the syscall tables of the Go release whose messages the
tool follows.

  scripts/make-system-tables.py [SYSCALL_DIR] > contribute/developer-guide/sys/system_text_table.inc

SYSCALL_DIR is Go's src/syscall; by default the one under `go env GOROOT`,
else Debian's /usr/lib/go-1.19. Its zerrors_OS_ARCH.go files hold the
`errors` and `signals` tables that Go's Errno.Error and Signal.String read.
Their numbers and texts differ between systems and between architectures of
one system (linux/amd64 says "stale NFS file handle" where linux/arm64 says
"stale file handle"), so each table is chosen by the preprocessor; the
architectures that share a table share one copy. The script refuses a Go
release other than GO_VERSION: another release's texts could differ from
the reference's.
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


def main():
    if len(sys.argv) > 2:
        sys.exit("usage: make-system-tables.py [SYSCALL_DIR]")
    directory = syscall_dir(sys.argv)
    version = go_version(directory)
    if version != GO_VERSION:
        sys.exit("make-system-tables: %s is of %s, want %s" % (directory, version, GO_VERSION))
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
    for name, cpp_name in TABLES.items():
        write_table(out, cpp_name, grouped(tables[name]))


if __name__ == "__main__":
    main()
