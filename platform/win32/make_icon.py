#!/usr/bin/env python3
"""Draws quorvane.ico: a few Life cells glowing green on black, as the saver shows them.

Run once by hand when the icon should change; the build uses the committed file.
"""
import struct
from pathlib import Path

# A glider heading down-right and a blinker, on an 8 x 8 field.
CELLS = [
    "........",
    "..#.....",
    "...#....",
    ".###....",
    "........",
    ".....###",
    "........",
    "........",
]


def glow_field():
    """Cell brightness 0..255: live cells full, diagonal neighbours lit, light trailing down."""
    size = len(CELLS)
    light = [[0.0] * size for _ in range(size)]
    for y, row in enumerate(CELLS):
        for x, c in enumerate(row):
            if c != "#":
                continue
            light[y][x] = max(light[y][x], 1.0)
            for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                if 0 <= x + dx < size and 0 <= y + dy < size:
                    light[y + dy][x + dx] = max(light[y + dy][x + dx], 0.4)
    for y in range(1, size):
        for x in range(size):
            light[y][x] = max(light[y][x], light[y - 1][x] * 0.4)
    return light


def image(pixels):
    """One 32-bit icon image (BITMAPINFOHEADER, BGRA rows bottom-up, AND mask)."""
    light = glow_field()
    cell = pixels // len(CELLS)
    rows = []
    for py in reversed(range(pixels)):
        row = bytearray()
        for px in range(pixels):
            level = light[py // cell][px // cell]
            # A one-pixel black gap between cells once they are big enough to show it.
            if cell >= 4 and (px % cell == cell - 1 or py % cell == cell - 1):
                level = 0.0
            green = int(round(40 + 210 * level)) if level > 0.1 else 0
            row += bytes((0, green, 0, 255))
        rows.append(bytes(row))
    mask_row = ((pixels + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, pixels, pixels * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + bytes(mask_row * pixels)


def main():
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    Path(__file__).with_name("quorvane.ico").write_bytes(out)


if __name__ == "__main__":
    main()
