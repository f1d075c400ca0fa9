#!/usr/bin/env python3
"""Draws the default chart icon: a white six-spoked wheel on a blue disc.

usage: scripts/make-icon.py [OUTPUT]   (default: contribute/developer-guide/icons/k8s.png)

Only the standard library: the shapes are tested per pixel on a 4x4 grid of
samples for smooth edges, and the pixels are written as an RGBA PNG with zlib.
The output is the same byte for byte on every run.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4  # per axis, per pixel
CENTRE = SIZE / 2
BLUE = (37, 99, 185)
WHITE = (255, 255, 255)

DISC_RADIUS = 61
RING_INNER, RING_OUTER = 33, 42
SPOKE_HALF_WIDTH = 3.5
SPOKE_LENGTH = 50
HANDLE_RADIUS = 6.5
HUB_RADIUS, HUB_HOLE_RADIUS = 12, 5
SPOKE_ANGLES = [math.radians(30 + 60 * k) for k in range(6)]


def is_white(x, y):
    """Whether the point, relative to the centre, lies on the wheel."""
    r = math.hypot(x, y)
    if r <= HUB_HOLE_RADIUS:
        return False
    if r <= HUB_RADIUS or RING_INNER <= r <= RING_OUTER:
        return True
    for angle in SPOKE_ANGLES:
        along = x * math.cos(angle) + y * math.sin(angle)
        across = -x * math.sin(angle) + y * math.cos(angle)
        if 0 <= along <= SPOKE_LENGTH and abs(across) <= SPOKE_HALF_WIDTH:
            return True
        if math.hypot(along - SPOKE_LENGTH, across) <= HANDLE_RADIUS:
            return True
    return False


def pixel(px, py):
    """RGBA of one pixel: the share of its samples on the disc and on the wheel."""
    disc = white = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES - CENTRE
            y = py + (sy + 0.5) / SAMPLES - CENTRE
            if is_white(x, y):
                white += 1
            elif math.hypot(x, y) <= DISC_RADIUS:
                disc += 1
    covered = disc + white
    if covered == 0:
        return (0, 0, 0, 0)
    colour = [round((BLUE[i] * disc + WHITE[i] * white) / covered) for i in range(3)]
    return (*colour, round(255 * covered / SAMPLES**2))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    raw = b"".join(b"\x00" + bytes(value for rgba in row for value in rgba) for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "contribute", "developer-guide",
                                                                "icons", "k8s.png")
    rows = [[pixel(px, py) for px in range(SIZE)] for py in range(SIZE)]
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
