#!/usr/bin/env python3
"""The mixed-scripts sheet against FreeType itself: renders the golden_sheets_test lines with
FreeType through freetype-py (python3-freetype) -- DejaVu Sans, and for the characters it
lacks WenQuanYi Micro Hei, monochrome hinted glyphs with the TrueType interpreter of version
35, pens advancing by the rounded advances from the DejaVu baseline -- and compares the ink
with the golden's black pixels, pixel for pixel.

    text_reference.py <golden mixed-scripts.png>

Prints PASS, or FAIL with the differing pixels."""
import os
import subprocess
import sys

os.environ["FREETYPE_PROPERTIES"] = "truetype:interpreter-version=35"
import freetype  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FALLBACK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
LINE = "Hello \u4f60\u597d\uff0c\u4e16\u754c \u304b\u306a \ud55c\uae00 \u0f00!"
# (character height, left, top) of each line on the 240 x 40 sheet
LINES = [(16, 2, 1), (14, 2, 21)]
WIDTH, HEIGHT = 240, 40


def render():
    ink = [[False] * WIDTH for _ in range(HEIGHT)]
    for height, left, top in LINES:
        main = freetype.Face(DEJAVU)
        fallback = freetype.Face(FALLBACK, 0)
        main.set_pixel_sizes(0, height)
        fallback.set_pixel_sizes(0, height)
        ascent = (main.size.ascender + 63) >> 6
        descent = (-main.size.descender + 63) >> 6
        pen = left
        for ch in LINE:
            face = main
            if not main.get_char_index(ord(ch)) and fallback.get_char_index(ord(ch)):
                face = fallback
            face.load_char(ch, freetype.FT_LOAD_TARGET_MONO | freetype.FT_LOAD_MONOCHROME)
            glyph = face.glyph
            glyph.render(freetype.FT_RENDER_MODE_MONO)
            bitmap = glyph.bitmap
            for r in range(bitmap.rows):
                for i in range(bitmap.width):
                    if bitmap.buffer[r * bitmap.pitch + (i >> 3)] & (0x80 >> (i & 7)):
                        y = ascent - glyph.bitmap_top + r
                        if 0 <= y < ascent + descent:  # the line's box, as the glyph cache keeps it
                            ink[top + y][pen + glyph.bitmap_left + i] = True
            pen += (glyph.advance.x + 32) >> 6
    return ink


def golden_ink(path):
    ppm = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        end = at
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    pixels = ppm[at + 1:]
    if (width, height) != (WIDTH, HEIGHT):
        return None
    return [[pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\0\0\0" for x in range(width)]
            for y in range(height)]


def main():
    reference, golden = render(), golden_ink(sys.argv[1])
    if golden is None:
        print("FAIL: the golden is not %d x %d" % (WIDTH, HEIGHT))
        return
    differing = [(x, y) for y in range(HEIGHT) for x in range(WIDTH) if reference[y][x] != golden[y][x]]
    if differing:
        print("FAIL: %d pixels differ from FreeType's rendering, first at %s" % (len(differing), differing[:8]))
    elif not any(any(row) for row in reference):
        print("FAIL: FreeType drew nothing")
    else:
        print("PASS")


main()
