#!/usr/bin/env python3
"""An independent walk of an M3G file's framing: identifier, sections (plain or zlib),
Adler-32 of each section, and the objects inside. Prints one line per file:
"<objects> <type>:<count> ..." (types ascending), or "error <reason>".

Used by the engine's loader test as the reference for what a file holds."""
import struct
import sys
import zlib

IDENTIFIER = bytes([0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38, 0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A])


def walk(data):
    if data[:12] != IDENTIFIER:
        raise ValueError("identifier")
    pos = 12
    counts = {}
    total = 0
    while pos < len(data):
        if pos + 13 > len(data):
            raise ValueError("truncated section header")
        scheme, length, plain_length = struct.unpack_from("<BII", data, pos)
        if length < 13 or pos + length > len(data):
            raise ValueError("section length")
        body = data[pos + 9:pos + length - 4]
        (checksum,) = struct.unpack_from("<I", data, pos + length - 4)
        if zlib.adler32(data[pos:pos + length - 4]) != checksum:
            raise ValueError("checksum")
        if scheme == 1:
            body = zlib.decompress(body)
        elif scheme != 0:
            raise ValueError("scheme")
        if len(body) != plain_length:
            raise ValueError("uncompressed length")
        at = 0
        while at < len(body):
            kind, size = struct.unpack_from("<BI", body, at)
            at += 5 + size
            if at > len(body):
                raise ValueError("object length")
            counts[kind] = counts.get(kind, 0) + 1
            total += 1
        pos += length
    return total, counts


def main():
    for name in sys.argv[1:]:
        with open(name, "rb") as f:
            data = f.read()
        try:
            total, counts = walk(data)
            print(total, " ".join("%d:%d" % (k, counts[k]) for k in sorted(counts)))
        except (ValueError, struct.error, zlib.error) as e:
            print("error", e)


if __name__ == "__main__":
    main()
