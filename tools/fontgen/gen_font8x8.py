#!/usr/bin/env python3
"""Writes src/platform/font8x8.cpp, the 8 x 8 bitmap font in code page 437 order.

Each code is taken to its Unicode character and the glyph for it is looked up
in the Unicode table of the VGA console font Uni2-VGA8 (Debian's
console-setup). That font lacks a few of the characters and shows others only
through a stand-in of another shape (single lines for the double-line box
drawings, arrows for the solid triangles, box pieces for several Greek
letters, the space for the no-break space); those codes are drawn below by
hand instead.

Usage, from the top of the repository: gen_font8x8.py [psf.gz] [output.cpp]
"""

import gzip
import struct
import sys

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"
DEFAULT_OUTPUT = "src/platform/font8x8.cpp"

# The Unicode characters of codes 0-31 and 127, which code page 437 shows as
# pictures; 32-126 are ASCII and 128-255 come from Python's cp437 codec.
LOW = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
DELETE = "⌂"

# Glyphs drawn by hand, eight to a band: a line of codes, then eight rows of
# pixels, the glyphs side by side and separated by one space.
HAND = """
0        16       17       30       31       158      169      236
........ #....... ......#. ........ ........ #####... ........ ........
........ ###..... ....###. ...##... ######## ##..##.. ........ ........
........ #####... ..#####. ..####.. ######## ##..##.. ........ .######.
........ #######. #######. .######. .######. #####.#. #######. ##.##.##
........ #####... ..#####. ######## ..####.. ##...##. ##...... ##.##.##
........ ###..... ....###. ######## ...##... ##..#### ##...... .######.
........ #....... ......#. ........ ........ ##...##. ........ ........
........ ........ ........ ........ ........ ##...### ........ ........

224      226      227      228      229      231      232      233
........ #######. ........ #######. ........ ........ ######.. ..###...
........ ##...##. #######. ##...##. ........ .###.##. ..##.... .##.##..
.###.##. ##...... .##.##.. .##..... .######. ##.###.. .####... ##...##.
##.###.. ##...... .##.##.. ..##.... ##.##... ...##... ##..##.. #######.
##.#.... ##...... .##.##.. .##..... ##.##... ...##... ##..##.. ##...##.
##.###.. ##...... .##.##.. ##...##. ##.##... ...##... .####... .##.##..
.###.##. ##...... .##.##.. #######. .###.... ...##... ..##.... ..###...
........ ........ ........ ........ ........ ........ ######.. ........

234      235      237      238      239      240      255
..###... ...###.. .....##. ..###... .####... ........ ........
.##.##.. ..##.... ....##.. .##..... ##..##.. #######. ........
##...##. ...##... .######. ##...... ##..##.. ........ ........
##...##. .#####.. ##.##.## #####... ##..##.. #######. ........
.##.##.. ##..##.. ##.##.## ##...... ##..##.. ........ ........
.##.##.. ##..##.. .######. .##..... ##..##.. #######. ........
###.###. .####... .##..... ..###... ##..##.. ........ ........
........ ........ ##...... ........ ........ ........ ........

181      182      183      184      185      186      187      188
...##... ..##.##. ........ ........ ..##.##. ..##.##. ........ ..##.##.
...##... ..##.##. ........ ........ ..##.##. ..##.##. ........ ..##.##.
#####... ..##.##. ........ #####... ####.##. ..##.##. #######. ####.##.
...##... ..##.##. ........ ...##... .....##. ..##.##. .....##. .....##.
#####... ####.##. #######. #####... ####.##. ..##.##. ####.##. #######.
...##... ..##.##. ..##.##. ...##... ..##.##. ..##.##. ..##.##. ........
...##... ..##.##. ..##.##. ...##... ..##.##. ..##.##. ..##.##. ........
...##... ..##.##. ..##.##. ...##... ..##.##. ..##.##. ..##.##. ........

189      190      198      199      200      201      202      203
..##.##. ...##... ...##... ..##.##. ..##.##. ........ ..##.##. ........
..##.##. ...##... ...##... ..##.##. ..##.##. ........ ..##.##. ........
..##.##. #####... ...##### ..##.##. ..##.### ..###### ####.### ########
..##.##. ...##... ...##... ..##.##. ..##.... ..##.... ........ ........
#######. #####... ...##### ..##.### ..###### ..##.### ######## ####.###
........ ........ ...##... ..##.##. ........ ..##.##. ........ ..##.##.
........ ........ ...##... ..##.##. ........ ..##.##. ........ ..##.##.
........ ........ ...##... ..##.##. ........ ..##.##. ........ ..##.##.

204      205      206      207      208      209      210      211
..##.##. ........ ..##.##. ...##... ..##.##. ........ ........ ..##.##.
..##.##. ........ ..##.##. ...##... ..##.##. ........ ........ ..##.##.
..##.### ######## ####.### ######## ..##.##. ######## ........ ..##.##.
..##.... ........ ........ ........ ..##.##. ........ ........ ..##.##.
..##.### ######## ####.### ######## ######## ######## ######## ..######
..##.##. ........ ..##.##. ........ ........ ...##... ..##.##. ........
..##.##. ........ ..##.##. ........ ........ ...##... ..##.##. ........
..##.##. ........ ..##.##. ........ ........ ...##... ..##.##. ........

212      213      214      215      216
...##... ........ ........ ..##.##. ...##...
...##... ........ ........ ..##.##. ...##...
...##### ...##### ........ ..##.##. ########
...##... ...##... ........ ..##.##. ...##...
...##### ...##### ..###### ######## ########
........ ...##... ..##.##. ..##.##. ...##...
........ ...##... ..##.##. ..##.##. ...##...
........ ...##... ..##.##. ..##.##. ...##...
"""


def unicode_of(code):
    if code < 32:
        return LOW[code]
    if code < 127:
        return chr(code)
    if code == 127:
        return DELETE
    return bytes([code]).decode("cp437")


def hand_glyphs():
    glyphs = {}
    lines = [line for line in HAND.splitlines() if line.strip()]
    for band in range(0, len(lines), 9):
        codes = [int(word) for word in lines[band].split()]
        rows = [line.split() for line in lines[band + 1 : band + 9]]
        for column, code in enumerate(codes):
            glyphs[code] = bytes(int(row[column].replace("#", "1").replace(".", "0"), 2)
                                 for row in rows)
    return glyphs


def read_psf(path):
    """Returns the glyph bitmaps and a map from a character to its glyph,
    for the characters each glyph lists first (the shape drawn for them)."""
    data = gzip.open(path).read()
    if data[0:2] != b"\x36\x04" or data[3] != 8:
        sys.exit(f"{path}: not an 8-row PSF1 font")
    mode = data[2]
    count = 512 if mode & 1 else 256
    if not mode & 2:
        sys.exit(f"{path}: the font has no Unicode table")
    glyphs = [data[4 + 8 * i : 12 + 8 * i] for i in range(count)]
    table = data[4 + 8 * count :]
    primary = {}
    glyph = 0
    first = True
    in_sequence = False
    for (value,) in struct.iter_unpack("<H", table[: len(table) // 2 * 2]):
        if glyph >= count:
            break
        if value == 0xFFFF:
            glyph += 1
            first = True
            in_sequence = False
        elif value == 0xFFFE:
            in_sequence = True
        elif not in_sequence:
            if first:
                primary.setdefault(chr(value), glyph)
            first = False
    return glyphs, primary


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    glyphs, primary = read_psf(source)
    hand = hand_glyphs()
    rows = []
    for code in range(256):
        char = unicode_of(code)
        if code in hand:
            bitmap = hand[code]
        elif char in primary:
            bitmap = glyphs[primary[char]]
        else:
            sys.exit(f"code {code} (U+{ord(char):04X}) has no glyph and none is drawn by hand")
        values = ", ".join(f"0x{b:02x}" for b in bitmap)
        name = f"'{char}'" if 32 <= code < 127 else f"U+{ord(char):04X}"
        rows.append(f"    {{{values}}},  // {code} {name}")
    with open(output, "w", encoding="ascii") as out:
        out.write("// Generated by tools/fontgen/gen_font8x8.py from Uni2-VGA8; do not edit.\n")
        out.write("// The 8 x 8 bitmap font in code page 437 order: eight rows per character,\n")
        out.write("// top row first, the leftmost pixel in the high bit.\n\n")
        out.write('#include "font8x8.h"\n\n')
        out.write("const uint8_t FONT8X8[256][8] = {\n")
        out.write("\n".join(rows))
        out.write("\n};\n")


if __name__ == "__main__":
    main()
