"""PNG images compared by what they show, not by how they are compressed.

usage: png_image.py same A B            exit 0 when A and B have the same header and pixels
       png_image.py rewrite IN OUT [X Y] IN's image written another way (zlib level 1, the
                                         five filter types in turn); with X Y, that pixel's
                                         first byte is changed as well

zlib's output differs between zlib builds, so two encodings of one image need
not match byte for byte; their header (IHDR) and unfiltered scanlines do.
Only the standard library.
"""

import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # by colour type


class Image:
    def __init__(self, header, rows, extra):
        self.header = header  # width, height, bit depth, colour type, compression, filter, interlace
        self.rows = rows  # unfiltered scanlines, without their filter byte
        self.extra = extra  # PLTE and tRNS data, which give a palette image its colours

    @property
    def pixel_bytes(self):
        return max(1, CHANNELS[self.header[3]] * self.header[2] // 8)


def chunks(data, path):
    if not data.startswith(SIGNATURE):
        sys.exit(f"{path}: not a PNG file")
    at = len(SIGNATURE)
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            sys.exit(f"{path}: bad CRC in {kind!r}")
        yield kind, body
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def predictor(kind, row, previous, i, step):
    """What filter `kind` predicts for byte i of `row` from its unfiltered neighbours."""
    a = row[i - step] if i >= step else 0
    b = previous[i]
    c = previous[i - step] if i >= step else 0
    return (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]


def unfilter(kind, line, previous, step):
    out = bytearray(line)
    for i in range(len(out)):
        out[i] = (out[i] + predictor(kind, out, previous, i, step)) & 0xFF
    return bytes(out)


def filtered(kind, row, previous, step):
    return bytes((row[i] - predictor(kind, row, previous, i, step)) & 0xFF for i in range(len(row)))


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    header, idat, extra = None, b"", {}
    for kind, body in chunks(data, path):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind in (b"PLTE", b"tRNS"):
            extra[kind] = body
    if header is None:
        sys.exit(f"{path}: no IHDR")
    width, height, depth, colour, _, _, interlace = header
    if interlace != 0 or colour not in CHANNELS:
        sys.exit(f"{path}: interlaced or unknown colour type: not compared here")
    raw = zlib.decompress(idat)
    stride = (width * CHANNELS[colour] * depth + 7) // 8
    step = max(1, CHANNELS[colour] * depth // 8)
    rows, previous = [], bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        if len(line) != stride + 1 or line[0] > 4:
            sys.exit(f"{path}: scanline {y} is short or has filter type {line[:1].hex()}")
        previous = unfilter(line[0], line[1:], previous, step)
        rows.append(previous)
    return Image(header, rows, extra)


def write(image, path):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    step = image.pixel_bytes
    raw, previous = b"", bytes(len(image.rows[0]) if image.rows else 0)
    for y, row in enumerate(image.rows):
        raw += bytes([y % 5]) + filtered(y % 5, row, previous, step)
        previous = row
    extra = b"".join(chunk(kind, image.extra[kind]) for kind in (b"PLTE", b"tRNS") if kind in image.extra)
    with open(path, "wb") as f:
        f.write(SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", *image.header)) + extra +
                chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def same(a_path, b_path):
    a, b = read(a_path), read(b_path)
    if a.header != b.header:
        sys.exit(f"headers differ: {a.header} and {b.header} (width, height, depth, colour, compression, "
                 "filter, interlace)")
    if a.extra != b.extra:
        sys.exit("palettes differ")
    for y, (row_a, row_b) in enumerate(zip(a.rows, b.rows)):
        if row_a != row_b:
            x = next(i for i in range(len(row_a)) if row_a[i] != row_b[i]) // a.pixel_bytes
            sys.exit(f"pixels differ first at x={x} y={y}")


def rewrite(in_path, out_path, where):
    image = read(in_path)
    if where:
        x, y = int(where[0]), int(where[1])
        row = bytearray(image.rows[y])
        row[x * image.pixel_bytes] ^= 0x01
        image.rows[y] = bytes(row)
    write(image, out_path)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "same":
        same(sys.argv[2], sys.argv[3])
    elif len(sys.argv) in (4, 6) and sys.argv[1] == "rewrite":
        rewrite(sys.argv[2], sys.argv[3], sys.argv[4:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
