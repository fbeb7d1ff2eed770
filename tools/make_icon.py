#!/usr/bin/env python3
"""Draws the saver's icon: a few Life cells glowing green on black, as the saver shows them.

Writes the Windows icon (platform/win32/quorvane.ico) and the same picture as PNG files in the
hicolor sizes for Linux desktops (data/icons/hicolor/NxN/apps/quorvane.png). Run once by hand
when the icon should change; the build uses the committed files.
"""
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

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


def greens(pixels):
    """The icon's green level at each pixel, rows top-down."""
    light = glow_field()
    cell = pixels // len(CELLS)
    rows = []
    for py in range(pixels):
        row = []
        for px in range(pixels):
            level = light[py // cell][px // cell]
            # A one-pixel black gap between cells once they are big enough to show it.
            if cell >= 4 and (px % cell == cell - 1 or py % cell == cell - 1):
                level = 0.0
            row.append(int(round(40 + 210 * level)) if level > 0.1 else 0)
        rows.append(row)
    return rows


def image(pixels):
    """One 32-bit icon image (BITMAPINFOHEADER, BGRA rows bottom-up, AND mask)."""
    rows = [b"".join(bytes((0, g, 0, 255)) for g in row) for row in reversed(greens(pixels))]
    mask_row = ((pixels + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, pixels, pixels * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + bytes(mask_row * pixels)


def png(pixels):
    """The same picture as an opaque 8-bit RGB PNG."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + b"".join(bytes((0, g, 0)) for g in row) for row in greens(pixels))
    header = struct.pack(">IIBBBBB", pixels, pixels, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    (ROOT / "platform/win32/quorvane.ico").write_bytes(out)
    # Sizes that the 8-cell picture divides evenly, so every cell stays square.
    for s in (16, 32, 48, 64, 128, 256):
        path = ROOT / f"data/icons/hicolor/{s}x{s}/apps/quorvane.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(s))


if __name__ == "__main__":
    main()
