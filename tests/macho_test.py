#!/usr/bin/env python3
"""The Mach-O reader of darwin_binaries_test.py on small files made here, laid
out as <mach-o/loader.h> describes them: what it reads, what it finds wrong,
and the malformed headers it refuses rather than misreads."""

import os
import struct
import tempfile
import unittest

import darwin_binaries_test
import macho

ARM64, X86_64 = 0x0100000C, 0x01000007
SYSTEM, CXX = "/usr/lib/libSystem.B.dylib", "/usr/lib/libc++.1.dylib"


def pack_version(major, minor, patch=0):
    return major << 16 | minor << 8 | patch


def dylib(name, cmd=macho.LC_LOAD_DYLIB):
    text = name.encode() + b"\0"
    text += b"\0" * (-(24 + len(text)) % 8)
    return struct.pack("<IIIIII", cmd, 24 + len(text), 24, 2, 0x10000, 0x10000) + text


def build_version(major, minor, platform=macho.PLATFORM_MACOS):
    return struct.pack("<IIIIII", macho.LC_BUILD_VERSION, 24, platform, pack_version(major, minor),
                       pack_version(14, 0), 0)


def version_min(major, minor):
    return struct.pack("<IIII", macho.LC_VERSION_MIN_MACOSX, 16, pack_version(major, minor), pack_version(14, 0))


def other_command():
    # LC_UUID: read past, not understood
    return struct.pack("<II", 0x1B, 24) + bytes(16)


def image(commands, cpu=ARM64, filetype=macho.MH_EXECUTE, magic=macho.MAGIC_64):
    body = b"".join(commands)
    return struct.pack("<IiiIIIII", magic, cpu, 0, filetype, len(commands), len(body), 0, 0) + body + bytes(64)


GOOD = [other_command(), dylib(CXX), dylib(SYSTEM), build_version(11, 0)]


class ReadTest(unittest.TestCase):
    def test_what_a_good_executable_says(self):
        found = macho.parse(image(GOOD))
        self.assertEqual(found.cpu, "arm64")
        self.assertEqual(found.libraries, [CXX, SYSTEM])
        self.assertEqual(found.minimum_macos, (11, 0, 0))
        self.assertEqual(macho.problems(found, "arm64"), [])

    def test_the_older_version_command_and_other_processor(self):
        found = macho.parse(image([dylib(SYSTEM), version_min(10, 15)], cpu=X86_64))
        self.assertEqual((found.cpu, found.minimum_macos), ("x86_64", (10, 15, 0)))
        self.assertEqual(macho.problems(found, "x86_64"), [])

    def test_what_keeps_a_file_from_running_everywhere(self):
        cases = [
            ("another processor", image(GOOD, cpu=X86_64), "built for x86_64, not arm64"),
            ("an object file", image(GOOD, filetype=1), "file type 1, not an executable"),
            ("a library from Homebrew", image(GOOD + [dylib("/opt/homebrew/lib/libyaml-0.2.dylib")]),
             "loads /opt/homebrew/lib/libyaml-0.2.dylib, which not every Mac has"),
            ("a weakly loaded library", image(GOOD + [dylib("/usr/lib/libz.1.dylib", macho.LC_LOAD_WEAK_DYLIB)]),
             "loads /usr/lib/libz.1.dylib, which not every Mac has"),
            ("no system library", image([build_version(11, 0)]), f"does not load {SYSTEM}"),
            ("a newer macOS", image([dylib(SYSTEM), build_version(12, 3)]), "needs macOS 12.3.0, newer than 11.0"),
            ("a newer macOS, older command", image([dylib(SYSTEM), version_min(11, 1)]),
             "needs macOS 11.1.0, newer than 11.0"),
            ("no version", image([dylib(SYSTEM)]), "states no minimum macOS version"),
            ("iOS", image([dylib(SYSTEM), build_version(11, 0, platform=2)]),
             ["built for platforms [2], not macOS (1)", "states no minimum macOS version"]),
        ]
        for what, data, wanted in cases:
            with self.subTest(what):
                wanted = wanted if isinstance(wanted, list) else [wanted]
                self.assertEqual(macho.problems(macho.parse(data), "arm64"), wanted)

    def test_malformed_headers_are_refused(self):
        good = image(GOOD)
        overlong = bytearray(good)
        struct.pack_into("<I", overlong, macho.HEADER.size + 4, 10_000)  # the first command's size
        short_count = bytearray(good)
        struct.pack_into("<I", short_count, 20, 8)  # sizeofcmds below the commands
        unterminated = image([struct.pack("<IIIIII", macho.LC_LOAD_DYLIB, 32, 24, 0, 0, 0) + b"libSyste"])
        cases = [
            ("empty", b"", "shorter than a Mach-O header"),
            ("32-bit", image(GOOD, magic=0xFEEDFACE), "magic 0xfeedface, not a little-endian 64-bit Mach-O"),
            ("universal", struct.pack(">II", 0xCAFEBABE, 2) + bytes(64), "a universal (fat) file"),
            ("commands past the end", good[:40], "load commands run past the end of the file"),
            ("a command too long", bytes(overlong), "load command 0x1b of size 10000 does not fit"),
            ("more commands than room", bytes(short_count), "load command 0x1b of size 24 does not fit"),
            ("a name without its end", unterminated, "a library name that is cut short"),
        ]
        for what, data, message in cases:
            with self.subTest(what):
                with self.assertRaises(macho.NotMachO) as raised:
                    macho.parse(data)
                self.assertIn(message, str(raised.exception))


class TreeTest(unittest.TestCase):
    def test_only_built_runnable_mach_o_files_are_checked(self):
        with tempfile.TemporaryDirectory() as tree:
            files = {"tests/unit_test": (image(GOOD), 0o755), "tool.o": (image(GOOD, filetype=1), 0o644),
                     "script.sh": (b"#!/bin/sh\n", 0o755), "CMakeFiles/probe/a.out": (image(GOOD), 0o755)}
            for name, (data, mode) in files.items():
                path = os.path.join(tree, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
                os.chmod(path, mode)
            self.assertEqual(list(darwin_binaries_test.executables(tree)), [os.path.join(tree, "tests/unit_test")])


if __name__ == "__main__":
    unittest.main()
