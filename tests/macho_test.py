#!/usr/bin/env python3
"""The Mach-O reader of darwin_binaries_test.py on small files made here, laid
out as <mach-o/loader.h> describes them: what it reads, what it finds wrong,
and the malformed headers it refuses rather than misreads."""

import contextlib
import io
import os
import struct
import tempfile
import unittest

import darwin_binaries_test
import macho  # darwin_binaries_test puts scripts/ on the path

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


def uuid_command(uuid=bytes(16)):
    return struct.pack("<II", macho.LC_UUID, 24) + uuid


def image(commands, cpu=ARM64, filetype=macho.MH_EXECUTE, magic=macho.MAGIC_64):
    body = b"".join(commands)
    return struct.pack("<IiiIIIII", magic, cpu, 0, filetype, len(commands), len(body), 0, 0) + body + bytes(64)


GOOD = [uuid_command(), dylib(CXX), dylib(SYSTEM), build_version(11, 0)]
# Where the load commands of linked() end.
HEADER_END = macho.HEADER.size + 2 * macho.SEGMENT_64.size + macho.SECTION_64.size + sum(map(len, GOOD))


class ReadTest(unittest.TestCase):
    def test_what_a_good_executable_says(self):
        found = macho.parse(image(GOOD))
        self.assertEqual(found.cpu, "arm64")
        self.assertEqual(found.libraries, [CXX, SYSTEM])
        self.assertEqual(found.minimum_macos, (11, 0, 0))
        self.assertEqual(macho.problems(found, "arm64"), [])

    def test_the_older_version_command_and_other_processor(self):
        found = macho.parse(image([uuid_command(), dylib(SYSTEM), version_min(10, 15)], cpu=X86_64))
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
            ("no system library", image([uuid_command(), build_version(11, 0)]), f"does not load {SYSTEM}"),
            ("a newer macOS", image([uuid_command(), dylib(SYSTEM), build_version(12, 3)]),
             "needs macOS 12.3.0, newer than 11.0"),
            ("a newer macOS, older command", image([uuid_command(), dylib(SYSTEM), version_min(11, 1)]),
             "needs macOS 11.1.0, newer than 11.0"),
            ("no version", image([uuid_command(), dylib(SYSTEM)]), "states no minimum macOS version"),
            ("no UUID", image([dylib(SYSTEM), build_version(11, 0)]),
             "has no LC_UUID, which dyld wants of an executable"),
            ("iOS", image([uuid_command(), dylib(SYSTEM), build_version(11, 0, platform=2)]),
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


PAGE = 4096
REQUIREMENTS_MAGIC = 0xFADE0C01


def signed(commands, code_limit=3 * PAGE + 100, hashed=None, slots=None, magic=macho.CODEDIRECTORY_MAGIC):
    """An image whose last command is LC_CODE_SIGNATURE, filler up to
    `code_limit`, then a SuperBlob with one SHA-256 CodeDirectory (or another
    blob, by `magic`) of `hashed` bytes (default: all up to the signature) in
    `slots` page hashes (default: one a page), all zero: sign_pages fills them."""
    hashed = code_limit if hashed is None else hashed
    slots = -(-hashed // PAGE) if slots is None else slots
    hash_offset = macho.CODEDIRECTORY.size
    directory = macho.CODEDIRECTORY.pack(magic, hash_offset + 32 * slots, 0x20001, 2, hash_offset,
                                         0, 0, slots, hashed, 32, 2, 0, 12) + bytes(32 * slots)
    blob = macho.SUPERBLOB.pack(macho.SUPERBLOB_MAGIC, 20 + len(directory), 1) + struct.pack(">II", 0, 20) + directory
    signature = struct.pack("<IIII", macho.LC_CODE_SIGNATURE, 16, code_limit, len(blob))
    head = image(commands + [signature])[:-64]
    filler = bytes(range(251)) * (code_limit // 251 + 1)
    return bytearray(head + filler[:code_limit - len(head)] + blob)


def segment(name, fileoff, filesize, sections=()):
    """An LC_SEGMENT_64 with a section at each file offset of `sections`."""
    body = b"".join(macho.SECTION_64.pack(b"__s", name.encode(), 0, 16, at, 0, 0, 0, 0, 0, 0, 0) for at in sections)
    return macho.SEGMENT_64.pack(macho.LC_SEGMENT_64, macho.SEGMENT_64.size + len(body), name.encode(), 0, filesize,
                                 fileoff, filesize, 5, 5, len(sections), 0) + body


def linked(cpu=ARM64, text_at=1024, size=2 * PAGE + 300):
    """An unsigned executable as zig's linker lays out an x86_64 one: __TEXT
    from the start, its first section at `text_at`, and __LINKEDIT ending the
    file at `size`."""
    commands = [segment("__TEXT", 0, PAGE, [text_at]), segment("__LINKEDIT", PAGE, size - PAGE)] + GOOD
    head = image(commands, cpu=cpu)[:-64]
    return bytearray(head + bytes(text_at - len(head)) + bytes(range(200)) * ((size - text_at) // 200 + 1))[:size]


class SignatureTest(unittest.TestCase):
    def test_every_page_hash_is_checked(self):
        data = signed(GOOD)
        self.assertEqual(len(macho.signature_problems(data)), 4)  # none signed yet
        macho.sign_pages(data)
        self.assertEqual(macho.signature_problems(data), [])
        for page, at in ((0, 100), (1, PAGE + 7), (3, 3 * PAGE + 99)):
            with self.subTest(page=page):
                tampered = bytearray(data)
                tampered[at] ^= 1
                self.assertEqual(macho.signature_problems(tampered),
                                 [f"the code signature's sha256 of page {page} does not match"])

    def test_signatures_that_macos_refuses(self):
        def filled(data):
            macho.sign_pages(data)
            return data

        cases = [
            ("unsigned", image(GOOD), "has no code signature, without which macOS on arm64 runs no program"),
            ("a signature without a CodeDirectory", signed(GOOD, magic=REQUIREMENTS_MAGIC),
             "its code signature holds no CodeDirectory"),
            ("the last page left unhashed", filled(signed(GOOD, hashed=3 * PAGE)),
             f"the code signature hashes the first {3 * PAGE} bytes, not the {3 * PAGE + 100} before it"),
            ("a page hash missing", filled(signed(GOOD, slots=3)), "the code signature holds 3 page hashes for 4 pages"),
        ]
        for what, data, problem in cases:
            with self.subTest(what):
                self.assertEqual(macho.signature_problems(data), [problem])

    def test_an_unsigned_executable_gets_the_linkers_signature(self):
        for cpu, vm_page in ((X86_64, 0x1000), (ARM64, 0x4000)):
            with self.subTest(cpu=cpu):
                data = linked(cpu)
                unsigned = bytes(data)
                macho.add_signature(data, "quelm-sdk")
                self.assertEqual(macho.signature_problems(data), [])
                offset, size = macho.signature_range(data)
                self.assertEqual((offset % 16, len(data)), (0, offset + size))
                self.assertEqual(data[:len(unsigned)][HEADER_END + 16:], unsigned[HEADER_END + 16:])
                self.assertIn(b"quelm-sdk\0", data[offset:])
                found = macho.parse(data)
                self.assertEqual((found.libraries, macho.problems(found, found.cpu)), ([CXX, SYSTEM], []))
                linkedit = macho.segments(data)[0]["__LINKEDIT"]
                self.assertEqual(linkedit.fileoff + linkedit.filesize, len(data))
                vmsize = struct.unpack_from("<Q", data, linkedit.command_at + 32)[0]
                self.assertEqual(vmsize, -(-linkedit.filesize // vm_page) * vm_page)
                data[PAGE + 5] ^= 1
                self.assertEqual(macho.signature_problems(data), ["the code signature's sha256 of page 1 does not match"])

    def test_files_that_cannot_be_signed_are_left_alone(self):
        cases = [
            ("signed already", signed(GOOD), "already signed"),
            ("no room after the load commands", linked(text_at=HEADER_END + 8), "no room after the load commands"),
            ("__LINKEDIT not last", linked() + bytes(16), "no __TEXT, or no __LINKEDIT at the end of the file"),
            ("no segments", bytearray(image(GOOD)), "no __TEXT, or no __LINKEDIT at the end of the file"),
        ]
        for what, data, message in cases:
            with self.subTest(what):
                before = bytes(data)
                with self.assertRaises(macho.NotMachO) as raised:
                    macho.add_signature(data, "quelm-sdk")
                self.assertIn(message, str(raised.exception))
                self.assertEqual(bytes(data), before)

    def test_the_uuid_comes_from_the_contents_and_the_pages_stay_signed(self):
        first, second = signed([uuid_command(b"A" * 16)] + GOOD[1:]), signed([uuid_command(b"B" * 16)] + GOOD[1:])
        other = signed([uuid_command(b"A" * 16)] + GOOD[1:] + [dylib(CXX)])
        for data in (first, second, other):
            macho.set_content_uuid(data)
            self.assertEqual(macho.signature_problems(data), [])
        self.assertEqual(first, second)
        uuid = macho.parse(first).uuid
        self.assertNotEqual(uuid, macho.parse(other).uuid)
        self.assertEqual((uuid[6] >> 4, uuid[8] >> 6), (5, 2))  # a name-based UUID

    def test_an_unsigned_file_gets_its_uuid_and_no_file_without_one_is_changed(self):
        unsigned = bytearray(image(GOOD))
        macho.set_content_uuid(unsigned)
        self.assertNotEqual(macho.parse(unsigned).uuid, bytes(16))
        with self.assertRaises(macho.NotMachO) as raised:
            macho.set_content_uuid(bytearray(image(GOOD[1:])))
        self.assertIn("no LC_UUID to set", str(raised.exception))


class TreeTest(unittest.TestCase):
    def test_the_check_fails_an_unsigned_or_broken_binary(self):
        good = signed(GOOD)
        macho.sign_pages(good)
        no_directory = signed(GOOD, magic=REQUIREMENTS_MAGIC)
        cases = [("signed", good, True, "ok   quelm-sdk: arm64"), ("unsigned", image(GOOD), False, "no code signature"),
                 ("no CodeDirectory", no_directory, False, "holds no CodeDirectory")]
        for what, data, passes, line in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tree:
                path = os.path.join(tree, "quelm-sdk")
                with open(path, "wb") as f:
                    f.write(data)
                out = io.StringIO()
                with contextlib.redirect_stdout(out):
                    self.assertEqual(darwin_binaries_test.check(path, "arm64", tree), passes)
                self.assertIn(line, out.getvalue())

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
