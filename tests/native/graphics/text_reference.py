#!/usr/bin/env python3
"""Text in mixed scripts against FreeType itself. Lines are rendered with FreeType through
freetype-py (python3-freetype): DejaVu Sans, and for the characters it lacks WenQuanYi Micro
Hei; monochrome hinted glyphs with the TrueType interpreter of version 35, pens advancing by
the rounded advances, on the DejaVu baseline, ink kept within the DejaVu line; a line is
walked by the code points of Python's str, so a character beyond the BMP is one glyph and a
surrogate without its partner one box. The ink must equal the black pixels of
- the mixed-scripts sheet of golden_sheets_test (the text engine's own golden), everywhere;
- the text MIDlet's editor golden (the runtime's screen after text_session.sh typed its line
  into a TextBox), over the typed line at the editor's place and the system font's 14 px,
  the caret's column after it left out.

    text_reference.py <graphics golden mixed-scripts.png> <midlets golden text-box.png>

Prints PASS, or FAIL with the differing pixels."""
import os
import subprocess
import sys

os.environ["FREETYPE_PROPERTIES"] = "truetype:interpreter-version=35"
import freetype  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FALLBACK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SHEET_LINE = "Hello \u4f60\u597d\uff0c\u4e16\u754c \u304b\u306a \ud55c\uae00 \u0f00!"
EDITOR_LINE = "Hi, w\u00f6rld! \u0142 \u0436 \u4e2d hl"
# Characters beyond the BMP as Python's str holds them (one code point each), and a low and a
# high surrogate without partners.
BEYOND_LINE = "a\U0001F600b \U00010400 \U00020000 \udc00\ud800 c"

failures = []


def line_ink(text, height):
    """The set of ink pixels (x, y) of a line whose pen starts at x 0 and whose line box starts
    at y 0; with the pen's end and the line's height."""
    main = freetype.Face(DEJAVU)
    fallback = freetype.Face(FALLBACK, 0)
    main.set_pixel_sizes(0, height)
    fallback.set_pixel_sizes(0, height)
    ascent = (main.size.ascender + 63) >> 6
    rows = ascent + ((-main.size.descender + 63) >> 6)
    ink, pen = set(), 0
    for ch in text:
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
                    if 0 <= y < rows:
                        ink.add((pen + glyph.bitmap_left + i, y))
        pen += (glyph.advance.x + 32) >> 6
    return ink, pen, rows


def black_pixels(path):
    """The PNG's size and the set of its black pixels."""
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
    black = {(x, y) for y in range(height) for x in range(width)
             if pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\0\0\0"}
    return width, height, black


def compare(name, black, lines, area):
    """The ink of lines [(text, height, left, top)] against the black pixels within area
    (x0, y0, x1, y1)."""
    expected = set()
    for text, height, left, top in lines:
        ink, _, _ = line_ink(text, height)
        expected |= {(left + x, top + y) for x, y in ink}
    x0, y0, x1, y1 = area
    differing = sorted((x, y) for y in range(y0, y1) for x in range(x0, x1)
                       if ((x, y) in expected) != ((x, y) in black))
    if differing:
        failures.append("%s: %d pixels differ from FreeType's rendering, first at %s"
                        % (name, len(differing), differing[:8]))
    elif not expected:
        failures.append("%s: FreeType drew nothing" % name)


def main():
    width, height, black = black_pixels(sys.argv[1])
    if (width, height) != (240, 60):
        failures.append("the mixed-scripts golden is not 240 x 60")
    else:
        compare("mixed-scripts", black,
                [(SHEET_LINE, 16, 2, 1), (SHEET_LINE, 14, 2, 21), (BEYOND_LINE, 16, 2, 41)],
                (0, 0, width, height))
    _, _, black = black_pixels(sys.argv[2])
    _, pen, rows = line_ink(EDITOR_LINE, 14)
    compare("text-box", black, [(EDITOR_LINE, 14, 2, 27)], (2, 27, 2 + pen - 1, 27 + rows))
    print("FAIL: " + "; ".join(failures) if failures else "PASS")


main()
