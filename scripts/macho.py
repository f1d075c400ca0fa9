"""What a 64-bit Mach-O file says about where it runs: its processor, the
libraries it loads and the oldest macOS it allows, read from its header and
load commands (the layout of <mach-o/loader.h>), so that the darwin binaries
built here can be checked on a machine that cannot run them; and whether its
ad-hoc code signature still matches its pages.

As a program it gives a release binary a UUID made from its contents, since
zig's linker picks a different one at every link, and signs the pages again;
or gives an unsigned executable the ad-hoc signature that zig's linker
writes only for arm64 (a signed one has its pages signed again):
  macho.py set-uuid FILE...
  macho.py sign FILE...
"""

import hashlib
import os
import struct
import sys

MAGIC_64 = 0xFEEDFACF
FAT_MAGICS = (0xCAFEBABE, 0xCAFEBABF)
CPU_TYPES = {0x01000007: "x86_64", 0x0100000C: "arm64"}
MH_EXECUTE = 2

LC_LOAD_DYLIB = 0x0C
LC_LOAD_WEAK_DYLIB = 0x80000018
LC_REEXPORT_DYLIB = 0x8000001F
LC_LAZY_LOAD_DYLIB = 0x20
LC_LOAD_UPWARD_DYLIB = 0x80000023
DYLIB_COMMANDS = (LC_LOAD_DYLIB, LC_LOAD_WEAK_DYLIB, LC_REEXPORT_DYLIB, LC_LAZY_LOAD_DYLIB, LC_LOAD_UPWARD_DYLIB)
LC_UUID = 0x1B
LC_CODE_SIGNATURE = 0x1D
LC_VERSION_MIN_MACOSX = 0x24
LC_BUILD_VERSION = 0x32
PLATFORM_MACOS = 1

HEADER = struct.Struct("<IiiIIIII")
COMMAND = struct.Struct("<II")


class NotMachO(Exception):
    pass


class MachO:
    def __init__(self, cpu, filetype, libraries, platforms, minimum_macos, uuid=None):
        self.cpu = cpu  # "x86_64", "arm64" or the number
        self.filetype = filetype
        self.libraries = libraries  # the paths, in load order
        self.platforms = platforms  # the platform numbers of LC_BUILD_VERSION
        self.minimum_macos = minimum_macos  # (major, minor, patch), or None
        self.uuid = uuid  # the 16 bytes of LC_UUID, or None


def version(packed):
    """xxxx.yy.zz in nibbles, as the version commands hold it."""
    return (packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF)


def is_macho(data):
    return len(data) >= 4 and struct.unpack_from("<I", data)[0] == MAGIC_64


def load_commands(data):
    """(command, offset, size) of each load command; NotMachO unless the file
    is a thin little-endian 64-bit Mach-O whose commands fit."""
    if len(data) < HEADER.size:
        raise NotMachO("shorter than a Mach-O header")
    magic, _, _, _, ncmds, sizeofcmds, _, _ = HEADER.unpack_from(data)
    if struct.unpack_from(">I", data)[0] in FAT_MAGICS:
        raise NotMachO("a universal (fat) file, not one architecture's")
    if magic != MAGIC_64:
        raise NotMachO(f"magic {magic:#x}, not a little-endian 64-bit Mach-O")
    end = HEADER.size + sizeofcmds
    if end > len(data):
        raise NotMachO("load commands run past the end of the file")
    commands = []
    offset = HEADER.size
    for _ in range(ncmds):
        if offset + COMMAND.size > end:
            raise NotMachO("load commands overrun their stated size")
        cmd, cmdsize = COMMAND.unpack_from(data, offset)
        if cmdsize < COMMAND.size or offset + cmdsize > end:
            raise NotMachO(f"load command {cmd:#x} of size {cmdsize} does not fit")
        commands.append((cmd, offset, cmdsize))
        offset += cmdsize
    return commands


def parse(data):
    """The MachO of a thin little-endian 64-bit file; NotMachO otherwise."""
    _, cpu, _, filetype, _, _, _, _ = HEADER.unpack_from(data) if len(data) >= HEADER.size else (0,) * 8
    libraries, platforms, minimum, uuid = [], [], None, None
    for cmd, offset, cmdsize in load_commands(data):
        body = data[offset:offset + cmdsize]
        if cmd in DYLIB_COMMANDS:
            libraries.append(dylib_name(body))
        elif cmd == LC_BUILD_VERSION:
            platform, minos = struct.unpack_from("<II", body, 8)
            platforms.append(platform)
            if platform == PLATFORM_MACOS:
                minimum = version(minos)
        elif cmd == LC_VERSION_MIN_MACOSX:
            minimum = version(struct.unpack_from("<I", body, 8)[0])
        elif cmd == LC_UUID and cmdsize >= 24:
            uuid = bytes(body[8:24])
    return MachO(CPU_TYPES.get(cpu, cpu), filetype, libraries, platforms, minimum, uuid)


def dylib_name(body):
    (name_offset,) = struct.unpack_from("<I", body, 8)
    name = body[name_offset:]
    if name_offset >= len(body) or b"\0" not in name:
        raise NotMachO("a library name that is cut short")
    return name[:name.index(b"\0")].decode("utf-8", "replace")


SYSTEM_LIBRARY = "/usr/lib/libSystem.B.dylib"
ALLOWED_LIBRARIES = (SYSTEM_LIBRARY, "/usr/lib/libc++.1.dylib")
OLDEST_MACOS = (11, 0, 0)


def problems(macho, cpu):
    """What keeps the file from running on every macOS 11 or later of `cpu`."""
    found = []
    if macho.cpu != cpu:
        found.append(f"built for {macho.cpu}, not {cpu}")
    if macho.filetype != MH_EXECUTE:
        found.append(f"file type {macho.filetype}, not an executable")
    for library in macho.libraries:
        if library not in ALLOWED_LIBRARIES:
            found.append(f"loads {library}, which not every Mac has")
    if SYSTEM_LIBRARY not in macho.libraries:
        found.append(f"does not load {SYSTEM_LIBRARY}")
    if any(platform != PLATFORM_MACOS for platform in macho.platforms):
        found.append(f"built for platforms {macho.platforms}, not macOS ({PLATFORM_MACOS})")
    if macho.uuid is None:
        found.append("has no LC_UUID, which dyld wants of an executable")
    if macho.minimum_macos is None:
        found.append("states no minimum macOS version")
    elif macho.minimum_macos > OLDEST_MACOS:
        shown = ".".join(map(str, macho.minimum_macos))
        found.append(f"needs macOS {shown}, newer than 11.0")
    return found


# The code signature: a big-endian SuperBlob of <kern/cs_blobs.h>, whose
# CodeDirectories hold one hash per page of the file up to codeLimit.
SUPERBLOB_MAGIC = 0xFADE0CC0
CODEDIRECTORY_MAGIC = 0xFADE0C02
CSSLOT_CODEDIRECTORY = 0
HASHES = {1: "sha1", 2: "sha256", 3: "sha256", 4: "sha384"}  # 3: sha256 cut to hashSize
SUPERBLOB = struct.Struct(">III")
BLOB_INDEX = struct.Struct(">II")
CODEDIRECTORY = struct.Struct(">IIIIIIIIIBBBB")
# What a linker writes: a version 0x20400 CodeDirectory (with the executable
# segment's range), ad-hoc and linker-signed, SHA-256 hashes of 4 KiB pages.
CODEDIRECTORY_EXECSEG = struct.Struct(">IIIIIIIIIBBBBIIIIQQQQ")
CD_VERSION_EXECSEG = 0x20400
CS_ADHOC, CS_LINKER_SIGNED = 0x2, 0x20000
CS_EXECSEG_MAIN_BINARY = 0x1
SHA256, SHA256_SIZE = 2, 32
SIGNED_PAGE_SHIFT = 12

LC_SEGMENT_64 = 0x19
SEGMENT_64 = struct.Struct("<II16sQQQQiiII")
SECTION_64 = struct.Struct("<16s16sQQIIIIIIII")
VM_PAGE = {"x86_64": 0x1000, "arm64": 0x4000}


class CodeDirectory:
    def __init__(self, hashes_at, slots, code_limit, hash_size, hash_name, page_size):
        self.hashes_at = hashes_at  # file offset of the first page's hash
        self.slots = slots
        self.code_limit = code_limit
        self.hash_size = hash_size
        self.hash_name = hash_name
        self.page_size = page_size

    def pages(self):
        """How many pages the hashes must cover: those of the file up to codeLimit."""
        return -(-self.code_limit // self.page_size)

    def page_hash(self, data, page):
        start = page * self.page_size
        digest = hashlib.new(self.hash_name, data[start:min(start + self.page_size, self.code_limit)])
        return digest.digest()[:self.hash_size]


def signature_range(data):
    """(offset, size) of the code signature, or None when there is none."""
    for cmd, offset, _ in load_commands(data):
        if cmd == LC_CODE_SIGNATURE:
            return struct.unpack_from("<II", data, offset + 8)
    return None


def code_directories(data):
    """The CodeDirectories of the signature, whatever other blobs it holds
    (requirements, entitlements, a CMS signature); NotMachO when it is not a
    SuperBlob or a CodeDirectory does not fit in it."""
    found = []
    where = signature_range(data)
    if where is None:
        return found
    start, size = where
    if start + size > len(data) or size < SUPERBLOB.size:
        raise NotMachO("the code signature runs past the end of the file")
    magic, _, count = SUPERBLOB.unpack_from(data, start)
    if magic != SUPERBLOB_MAGIC or SUPERBLOB.size + count * BLOB_INDEX.size > size:
        raise NotMachO("the code signature is no SuperBlob")
    for i in range(count):
        _, blob = BLOB_INDEX.unpack_from(data, start + SUPERBLOB.size + i * BLOB_INDEX.size)
        at = start + blob
        if blob + 4 > size or struct.unpack_from(">I", data, at)[0] != CODEDIRECTORY_MAGIC:
            continue
        if blob + CODEDIRECTORY.size > size:
            raise NotMachO("a CodeDirectory cut short by the end of the signature")
        (_, length, _, _, hash_offset, _, _, slots, code_limit, hash_size, hash_type, _,
         page_shift) = CODEDIRECTORY.unpack_from(data, at)
        if hash_type not in HASHES or blob + hash_offset + slots * hash_size > size or hash_offset > length:
            raise NotMachO(f"a CodeDirectory with hash type {hash_type} or hashes past its end")
        page_size = 1 << page_shift if page_shift else max(code_limit, 1)
        found.append(CodeDirectory(at + hash_offset, slots, code_limit, hash_size, HASHES[hash_type], page_size))
    return found


def signature_problems(data):
    """What keeps macOS from taking the code signature: none at all (arm64
    macOS runs no program without one), no CodeDirectory in it, one that
    leaves part of the file before the signature unhashed, or a page whose
    hash does not match."""
    where = signature_range(data)
    if where is None:
        return ["has no code signature, without which macOS on arm64 runs no program"]
    directories = code_directories(data)
    if not directories:
        return ["its code signature holds no CodeDirectory"]
    found = []
    for directory in directories:
        if directory.code_limit != where[0]:
            found.append(f"the code signature hashes the first {directory.code_limit} bytes, "
                         f"not the {where[0]} before it")
        if directory.slots != directory.pages():
            found.append(f"the code signature holds {directory.slots} page hashes for {directory.pages()} pages")
        at = directory.hashes_at
        for page in range(directory.slots):
            stored = data[at + page * directory.hash_size:at + (page + 1) * directory.hash_size]
            if directory.page_hash(data, page) != stored:
                found.append(f"the code signature's {directory.hash_name} of page {page} does not match")
    return found


def sign_pages(data):
    """Stores each page's hash again in every CodeDirectory of `data`."""
    for directory in code_directories(data):
        for page in range(directory.slots):
            at = directory.hashes_at + page * directory.hash_size
            data[at:at + directory.hash_size] = directory.page_hash(data, page)


class Segment:
    def __init__(self, command_at, fileoff, filesize):
        self.command_at = command_at
        self.fileoff = fileoff
        self.filesize = filesize


def segments(data):
    """{name: Segment} of the LC_SEGMENT_64 commands, and the lowest file
    offset of a section with contents: where the load commands must end."""
    found, first_section = {}, len(data)
    for cmd, offset, cmdsize in load_commands(data):
        if cmd != LC_SEGMENT_64 or cmdsize < SEGMENT_64.size:
            continue
        _, _, name, _, _, fileoff, filesize, _, _, nsects, _ = SEGMENT_64.unpack_from(data, offset)
        found[name.rstrip(b"\0").decode("ascii", "replace")] = Segment(offset, fileoff, filesize)
        for i in range(min(nsects, (cmdsize - SEGMENT_64.size) // SECTION_64.size)):
            section_offset = SECTION_64.unpack_from(data, offset + SEGMENT_64.size + i * SECTION_64.size)[4]
            if section_offset:
                first_section = min(first_section, section_offset)
    return found, first_section


def add_signature(data, identifier):
    """Gives `data`, a bytearray of an unsigned executable, the ad-hoc
    signature a linker writes (zig's does only for arm64): one SHA-256
    CodeDirectory named `identifier`, appended to __LINKEDIT, which must end
    the file, and named by an LC_CODE_SIGNATURE after the other load
    commands. NotMachO when the file has no room or no such layout."""
    if signature_range(data) is not None:
        raise NotMachO("already signed")
    _, cpu, _, filetype, ncmds, sizeofcmds, _, _ = HEADER.unpack_from(data)
    found, first_section = segments(data)
    text, linkedit = found.get("__TEXT"), found.get("__LINKEDIT")
    if text is None or linkedit is None or linkedit.fileoff + linkedit.filesize != len(data):
        raise NotMachO("no __TEXT, or no __LINKEDIT at the end of the file, to sign")
    command_at = HEADER.size + sizeofcmds
    if command_at + 16 > first_section or any(data[command_at:command_at + 16]):
        raise NotMachO("no room after the load commands for LC_CODE_SIGNATURE")
    offset = -(-len(data) // 16) * 16
    ident = identifier.encode() + b"\0"
    slots = -(-offset // (1 << SIGNED_PAGE_SHIFT))
    hash_offset = CODEDIRECTORY_EXECSEG.size + len(ident)
    flags = CS_EXECSEG_MAIN_BINARY if filetype == MH_EXECUTE else 0
    directory = CODEDIRECTORY_EXECSEG.pack(
        CODEDIRECTORY_MAGIC, hash_offset + SHA256_SIZE * slots, CD_VERSION_EXECSEG, CS_ADHOC | CS_LINKER_SIGNED,
        hash_offset, CODEDIRECTORY_EXECSEG.size, 0, slots, offset, SHA256_SIZE, SHA256, 0, SIGNED_PAGE_SHIFT,
        0, 0, 0, 0, 0, text.fileoff, text.filesize, flags) + ident + bytes(SHA256_SIZE * slots)
    head = SUPERBLOB.size + BLOB_INDEX.size
    blob = SUPERBLOB.pack(SUPERBLOB_MAGIC, head + len(directory), 1) + BLOB_INDEX.pack(CSSLOT_CODEDIRECTORY, head)
    blob += directory + bytes(-(head + len(directory)) % 16)
    data.extend(bytes(offset - len(data)) + blob)
    data[command_at:command_at + 16] = struct.pack("<IIII", LC_CODE_SIGNATURE, 16, offset, len(blob))
    struct.pack_into("<II", data, 16, ncmds + 1, sizeofcmds + 16)
    filesize = len(data) - linkedit.fileoff
    page = VM_PAGE.get(CPU_TYPES.get(cpu), 0x4000)
    struct.pack_into("<Q", data, linkedit.command_at + 32, -(-filesize // page) * page)  # vmsize
    struct.pack_into("<Q", data, linkedit.command_at + 48, filesize)
    sign_pages(data)


def set_content_uuid(data):
    """Replaces the UUID of `data` (a bytearray) by one made from the rest of
    the file up to its signature, marked as a name-based UUID, and signs the
    pages again. NotMachO when there is no LC_UUID."""
    uuid_at = next((offset + 8 for cmd, offset, size in load_commands(data) if cmd == LC_UUID and size >= 24), None)
    if uuid_at is None:
        raise NotMachO("no LC_UUID to set")
    where = signature_range(data)
    data[uuid_at:uuid_at + 16] = bytes(16)
    uuid = bytearray(hashlib.sha256(data[:where[0]] if where else data).digest()[:16])
    uuid[6] = (uuid[6] & 0x0F) | 0x50
    uuid[8] = (uuid[8] & 0x3F) | 0x80
    data[uuid_at:uuid_at + 16] = uuid
    sign_pages(data)


def sign(data, identifier):
    """An ad-hoc signature for an unsigned file; the pages signed again for
    a signed one."""
    if signature_range(data) is None:
        add_signature(data, identifier)
    else:
        sign_pages(data)


COMMANDS = {"set-uuid": lambda data, _: set_content_uuid(data), "sign": sign}


def main(args):
    if len(args) < 2 or args[0] not in COMMANDS:
        sys.exit("usage: macho.py set-uuid|sign FILE...")
    for path in args[1:]:
        with open(path, "rb") as f:
            data = bytearray(f.read())
        try:
            COMMANDS[args[0]](data, os.path.basename(path))
        except NotMachO as e:
            sys.exit(f"{path}: {e}")
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
