#!/usr/bin/env python3
"""Writes the tool pictures and the logo of Pixra as 4-bit BMP files.

Each picture is drawn in pictures/<name>.txt as a grid of display colours, one
hexadecimal digit a pixel (0 black ... 7 light grey ... f white), and becomes
pxrbmp/<name>.bmp in the form the program itself writes: a 118-byte header,
the sixteen-colour file palette, rows bottom-up, two pixels a byte.

    python3 tools/icongen/icongen.py            # writes every picture
    python3 tools/icongen/icongen.py --check    # fails if a written file is stale
"""

import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent
PICTURES = HERE / "pictures"
OUTPUT = HERE.parent.parent / "pxrbmp"

# The file palette as blue, green, red, by file palette index.
FILE_PALETTE = [
    (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128),
    (128, 0, 0), (128, 0, 128), (128, 128, 0), (192, 192, 192),
    (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255),
    (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255),
]

# Display colour -> file palette index (the table only swaps pairs).
GETCOL = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]

# Every picture but the logo is a tool's: a new tool needs only its file here.
LOGO = "logo"
TOOL_SIZE = (20, 20)
LOGO_MAX = (222, 110)


def readgrid(path):
    """The rows of display colours of one picture file."""
    rows = [line.strip() for line in path.read_text().splitlines()]
    rows = [row for row in rows if row and not row.startswith("#")]
    if not rows or any(len(row) != len(rows[0]) for row in rows):
        sys.exit(f"{path}: rows must all have the same length")
    try:
        return [[int(ch, 16) for ch in row] for row in rows]
    except ValueError:
        sys.exit(f"{path}: only the digits 0-9 and a-f may be used")


def rowlength(width):
    length = (width + 1) // 2
    return length + (-length) % 4


def encode(grid):
    """The bytes of the BMP file of a grid."""
    width, height = len(grid[0]), len(grid)
    pixelbytes = rowlength(width) * height
    out = bytearray(b"BM")
    out += struct.pack("<IIII", pixelbytes + 118, 0, 118, 40)
    out += struct.pack("<IIHHIIIIII", width, height, 1, 4, 0, pixelbytes, 3780, 3780, 0, 0)
    for blue, green, red in FILE_PALETTE:
        out += bytes((blue, green, red, 0))
    for row in reversed(grid):
        indexes = [GETCOL[color] for color in row] + [0]
        packed = bytes(indexes[k] << 4 | indexes[k + 1] for k in range(0, width, 2))
        out += packed.ljust(rowlength(width), b"\0")
    return bytes(out)


def pictures():
    """(name, grid) of every picture, each checked for its size."""
    for path in sorted(PICTURES.glob("*.txt")):
        name = path.stem
        grid = readgrid(path)
        size = (len(grid[0]), len(grid))
        if name == LOGO and (size[0] > LOGO_MAX[0] or size[1] > LOGO_MAX[1]):
            sys.exit(f"{path}: the logo may be at most {LOGO_MAX[0]} x {LOGO_MAX[1]}")
        if name != LOGO and size != TOOL_SIZE:
            sys.exit(f"{path}: a tool picture is {TOOL_SIZE[0]} x {TOOL_SIZE[1]}")
        yield name, grid


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, grid in pictures():
        target = OUTPUT / f"{name}.bmp"
        data = encode(grid)
        if check:
            if not target.exists() or target.read_bytes() != data:
                stale.append(target.name)
        else:
            OUTPUT.mkdir(exist_ok=True)
            target.write_bytes(data)
    if stale:
        sys.exit("stale pictures: " + ", ".join(stale))


if __name__ == "__main__":
    main()
