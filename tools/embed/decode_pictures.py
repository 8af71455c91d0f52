#!/usr/bin/env python3
"""Writes the C++ source of the manager's pictures decoded at build time
(ams/decoded_pictures.h): for each PNG named, its size and its pixels as 0xAARRGGBB words,
so that the launch shows them without inflating and unfiltering them. Only what these
pictures are is taken: 8-bit RGB, RGBA or palette images without a tRNS chunk, not
interlaced; any other picture stops the build.

    decode_pictures.py OUTPUT NAME=FILE...
"""
import struct
import sys
import zlib


def chunks(data, path):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("decode_pictures: %s is not a PNG file" % path)
    at = 8
    while True:
        if at + 12 > len(data):
            sys.exit("decode_pictures: %s ends before its IEND chunk" % path)
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if at + 12 + length > len(data):
            sys.exit("decode_pictures: %s ends inside its %r chunk" % (path, kind.decode("latin-1")))
        if kind == b"IEND":
            return
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


# Bytes a pixel of each colour type taken, at 8 bits a sample.
PIXEL_BYTES = {2: 3, 3: 1, 6: 4}


def decode(path):
    """(width, height, 0xAARRGGBB words) of an 8-bit RGB, RGBA or palette PNG."""
    with open(path, "rb") as f:
        data = f.read()
    header, palette, packed = None, None, b""
    for kind, body in chunks(data, path):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [0xFF000000 | body[i] << 16 | body[i + 1] << 8 | body[i + 2]
                       for i in range(0, len(body) - 2, 3)]
        elif kind == b"tRNS":
            sys.exit("decode_pictures: %s has a tRNS chunk" % path)
        elif kind == b"IDAT":
            packed += body
    if (header is None or header[2] != 8 or header[3] not in PIXEL_BYTES or header[4:] != (0, 0, 0)
            or (header[3] == 3 and palette is None)):
        sys.exit("decode_pictures: %s is not an 8-bit RGB, RGBA or palette image without interlace"
                 % path)
    width, height, colour = header[0], header[1], header[3]
    step = PIXEL_BYTES[colour]
    stride = width * step
    try:
        raw = zlib.decompress(packed)
    except zlib.error as e:
        sys.exit("decode_pictures: %s has a broken image stream (%s)" % (path, e))
    if len(raw) != (stride + 1) * height:
        sys.exit("decode_pictures: %s has %d bytes of rows" % (path, len(raw)))
    argb, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        if kind > 4:
            sys.exit("decode_pictures: %s has a row of filter %d" % (path, kind))
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            add = (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]
            row[x] = (row[x] + add) & 0xFF
        for x in range(0, stride, step):
            if colour == 3:
                if row[x] >= len(palette):
                    sys.exit("decode_pictures: %s has an index past its palette" % path)
                argb.append(palette[row[x]])
            else:
                alpha = row[x + 3] if colour == 6 else 0xFF
                argb.append(alpha << 24 | row[x] << 16 | row[x + 1] << 8 | row[x + 2])
        previous = row
    return width, height, argb


def main():
    output, pairs = sys.argv[1], sys.argv[2:]
    lines = ["// Written by tools/embed/decode_pictures.py from the pictures named below; do not edit.",
             '#include "ams/decoded_pictures.h"', "", "namespace brevanic::ams {", "namespace {", ""]
    entries = []
    for index, pair in enumerate(pairs):
        name, path = pair.split("=", 1)
        width, height, argb = decode(path)
        lines.append("// %s" % name)
        lines.append("constexpr std::uint32_t kArgb%d[] = {" % index)
        for start in range(0, len(argb), 8):
            lines.append("    " + " ".join("0x%08x," % c for c in argb[start:start + 8]))
        lines.append("};")
        entries.append('    {"%s", %d, %d, kArgb%d},' % (name, width, height, index))
    lines += ["", "}  // namespace", "",
              "const DecodedPicture kDecodedPictures[] = {"] + entries + ["};",
              "const std::size_t kDecodedPictureCount = %d;" % len(entries), "",
              "}  // namespace brevanic::ams", ""]
    with open(output, "w") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
