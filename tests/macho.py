"""What a 64-bit Mach-O file says about where it runs: its processor, the
libraries it loads and the oldest macOS it allows, read from its header and
load commands (the layout of <mach-o/loader.h>), so that the darwin binaries
built here can be checked on a machine that cannot run them.
"""

import struct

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
LC_VERSION_MIN_MACOSX = 0x24
LC_BUILD_VERSION = 0x32
PLATFORM_MACOS = 1

HEADER = struct.Struct("<IiiIIIII")
COMMAND = struct.Struct("<II")


class NotMachO(Exception):
    pass


class MachO:
    def __init__(self, cpu, filetype, libraries, platforms, minimum_macos):
        self.cpu = cpu  # "x86_64", "arm64" or the number
        self.filetype = filetype
        self.libraries = libraries  # the paths, in load order
        self.platforms = platforms  # the platform numbers of LC_BUILD_VERSION
        self.minimum_macos = minimum_macos  # (major, minor, patch), or None


def version(packed):
    """xxxx.yy.zz in nibbles, as the version commands hold it."""
    return (packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF)


def is_macho(data):
    return len(data) >= 4 and struct.unpack_from("<I", data)[0] == MAGIC_64


def parse(data):
    """The MachO of a thin little-endian 64-bit file; NotMachO otherwise."""
    if len(data) < HEADER.size:
        raise NotMachO("shorter than a Mach-O header")
    magic, cpu, _, filetype, ncmds, sizeofcmds, _, _ = HEADER.unpack_from(data)
    if struct.unpack_from(">I", data)[0] in FAT_MAGICS:
        raise NotMachO("a universal (fat) file, not one architecture's")
    if magic != MAGIC_64:
        raise NotMachO(f"magic {magic:#x}, not a little-endian 64-bit Mach-O")
    end = HEADER.size + sizeofcmds
    if end > len(data):
        raise NotMachO("load commands run past the end of the file")
    libraries, platforms, minimum = [], [], None
    offset = HEADER.size
    for _ in range(ncmds):
        if offset + COMMAND.size > end:
            raise NotMachO("load commands overrun their stated size")
        cmd, cmdsize = COMMAND.unpack_from(data, offset)
        if cmdsize < COMMAND.size or offset + cmdsize > end:
            raise NotMachO(f"load command {cmd:#x} of size {cmdsize} does not fit")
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
        offset += cmdsize
    return MachO(CPU_TYPES.get(cpu, cpu), filetype, libraries, platforms, minimum)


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
    if macho.minimum_macos is None:
        found.append("states no minimum macOS version")
    elif macho.minimum_macos > OLDEST_MACOS:
        shown = ".".join(map(str, macho.minimum_macos))
        found.append(f"needs macOS {shown}, newer than 11.0")
    return found
