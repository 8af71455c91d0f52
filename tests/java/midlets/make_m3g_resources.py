#!/usr/bin/env python3
"""Writes the 3D MIDlet's crafted resources into a folder:

- checker.png: an 8 x 8 RGB checker board;
- xref.m3g: a World with a Camera and a Background whose image is the external reference
  "checker.png" (relative, so it resolves beside the file);
- selfref.m3g: a file whose only external reference names itself.

usage: make_m3g_resources.py <folder>"""
import os
import struct
import sys
import zlib

IDENTIFIER = bytes([0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38, 0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A])


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def obj(kind, data):
    return struct.pack("<BI", kind, len(data)) + data


def section(objects):
    body = b"".join(objects)
    head = struct.pack("<BII", 0, 13 + len(body), len(body))
    return head + body + struct.pack("<I", zlib.adler32(head + body))


OBJECT3D = struct.pack("<III", 0, 0, 0)        # user ID, no tracks, no parameters
NODE = OBJECT3D + bytes([0, 0, 1, 1, 255]) + struct.pack("<i", -1) + bytes([0])


def m3g(sections_after_header):
    def build(size):
        header = obj(0, bytes([1, 0, 1]) + struct.pack("<II", size, size) + b"\0")
        return IDENTIFIER + section([header]) + b"".join(section(s) for s in sections_after_header)
    first = build(0)
    return build(len(first))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rows = [bytes(c for x in range(8) for c in ((220, 40, 40) if (x + y) % 2 else (240, 240, 240)))
            for y in range(8)]
    with open(os.path.join(out, "checker.png"), "wb") as f:
        f.write(png(8, 8, rows))
    # Objects: 1 header, 2 the reference, 3 background, 4 camera, 5 world.
    background = obj(4, OBJECT3D + bytes([0, 0, 64, 255]) + struct.pack("<I", 2) + bytes([33, 33])
                     + struct.pack("<iiii", 0, 0, 8, 8) + bytes([1, 1]))
    camera = obj(5, NODE + bytes([50]) + struct.pack("<ffff", 60, 0.75, 1, 10))
    world = obj(22, NODE + struct.pack("<II", 1, 4) + struct.pack("<II", 4, 3))
    with open(os.path.join(out, "xref.m3g"), "wb") as f:
        f.write(m3g([[obj(255, b"checker.png\0")], [background, camera, world]]))
    with open(os.path.join(out, "selfref.m3g"), "wb") as f:
        f.write(m3g([[obj(255, b"selfref.m3g\0")]]))


if __name__ == "__main__":
    main()
