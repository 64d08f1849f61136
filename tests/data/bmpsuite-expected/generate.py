#!/usr/bin/python3
"""Writes the expected picture of every good BMP Suite file.

Each file of tests/data/bmp/bmpsuite/g/ is decoded by Python's PIL, but for two
kinds that the lines below decode: 16- and 32-bit files (PIL widens 5- and
6-bit channels by truncated scaling rather than by repeating their bits, which
moves a few pixels across a colour boundary, and it refuses bit fields in
unusual places) and 4-bit run-length coded files (PIL 9 drops their odd
pixels). Every pixel becomes the nearest of the program's sixteen colours: the display colour
whose file palette entry (through the colour correspondence) is nearest in
squared RGB distance, the lowest colour on a tie, as the reader matches. The
result is written in the program's own form, a 4-bit BMP of the sixteen-entry
file palette, under the same name here. Run once; the outputs are committed.
"""

import pathlib
import struct
import sys

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
SUITE = HERE.parent / "bmp" / "bmpsuite" / "g"

# The file palette (red, green, blue by file index) and the colour
# correspondence between display colours and file indexes.
FILE_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
GETCOL = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]


def nearest(rgb):
    best, best_distance = 0, None
    for color in range(16):
        entry = FILE_PALETTE[GETCOL[color]]
        distance = sum((a - b) ** 2 for a, b in zip(rgb, entry))
        if best_distance is None or distance < best_distance:
            best, best_distance = color, distance
    return best


def channel(pixel, mask):
    """A colour channel widened to 8 bits by repeating its bits (5 bits 10011
    become 10011100), the usual convention, which ImageMagick follows too."""
    if mask == 0:
        return 0
    shift = (mask & -mask).bit_length() - 1
    bits = (mask >> shift).bit_length()
    value = (pixel & mask) >> shift
    if bits >= 8:
        return value >> (bits - 8)
    wide, at = 0, 8 - bits
    while at > -bits:
        wide |= value << at if at >= 0 else value >> -at
        at -= bits
    return wide & 255


def decode_direct(data):
    """A bottom-up 16- or 32-bit file, with bit fields or the usual masks."""
    offset, size, width, height, bits, compression = struct.unpack_from("<I I i i 2x H I", data, 10)
    assert height > 0 and bits in (16, 32) and compression in (0, 3)
    if compression == 3:
        masks = struct.unpack_from("<III", data, 54)
    elif bits == 16:
        masks = (0x7C00, 0x03E0, 0x001F)
    else:
        masks = (0xFF0000, 0x00FF00, 0x0000FF)
    stride = (width * bits + 31) // 32 * 4
    form = "<H" if bits == 16 else "<I"
    pixels = []
    for y in range(height - 1, -1, -1):
        for x in range(width):
            pixel = struct.unpack_from(form, data, offset + y * stride + x * bits // 8)[0]
            pixels.append(tuple(channel(pixel, mask) for mask in masks))
    return width, height, pixels


def decode_rle4(data):
    """A 4-bit run-length coded file: runs, literal groups, row ends."""
    offset, size, width, height, bits, compression, _, _, _, colors = struct.unpack_from(
        "<I I i i 2x H I I i i I", data, 10)
    assert bits == 4 and compression == 2 and height > 0
    palette = [tuple(data[14 + size + 4 * i + c] for c in (2, 1, 0)) for i in range(colors or 16)]
    indexes = [[0] * width for _ in range(height)]
    x, row, at = 0, 0, offset
    while row < height and at + 1 < len(data):
        count, code = data[at], data[at + 1]
        at += 2
        if count > 0:
            for i in range(count):
                if x < width:
                    indexes[row][x] = code >> 4 if i % 2 == 0 else code & 15
                x += 1
        elif code == 0:
            x, row = 0, row + 1
        elif code == 1:
            break
        elif code == 2:
            x, row = x + data[at], row + data[at + 1]
            at += 2
        else:
            group = data[at:at + (code + 1) // 2]
            for i in range(code):
                if x < width:
                    indexes[row][x] = group[i // 2] >> 4 if i % 2 == 0 else group[i // 2] & 15
                x += 1
            at += ((code + 1) // 2 + 1) // 2 * 2
    pixels = [palette[indexes[height - 1 - y][x]] for y in range(height) for x in range(width)]
    return width, height, pixels


def decode(path):
    data = path.read_bytes()
    bits, compression = struct.unpack_from("<H I", data, 28)
    if bits in (16, 32):
        return decode_direct(data)
    if compression == 2:
        return decode_rle4(data)
    image = Image.open(path).convert("RGB")
    return image.width, image.height, list(image.getdata())


def write_bmp(path, width, height, colors):
    row = (width + 1) // 2
    row += (-row) % 4
    header = b"BM" + struct.pack("<IIIIiiHHIIiiII", 118 + row * height, 0, 118, 40, width,
                                 height, 1, 4, 0, row * height, 3780, 3780, 0, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in FILE_PALETTE)
    rows = []
    for y in range(height - 1, -1, -1):
        line = bytearray(row)
        for x in range(width):
            index = GETCOL[colors[y * width + x]]
            line[x // 2] |= index << 4 if x % 2 == 0 else index
        rows.append(bytes(line))
    path.write_bytes(header + palette + b"".join(rows))


def main():
    for source in sorted(SUITE.glob("*.bmp")):
        width, height, pixels = decode(source)
        cache = {}
        colors = [cache.setdefault(p, nearest(p)) for p in pixels]
        write_bmp(HERE / source.name, width, height, colors)
        print(source.name, width, height)
    return 0


if __name__ == "__main__":
    sys.exit(main())
