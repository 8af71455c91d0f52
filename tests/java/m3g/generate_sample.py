#!/usr/bin/env python3
"""Writes m3g/Sample.java: the bytes of a sample .m3g file as a byte array, so that tests
that run without a JAR can load it from memory.

usage: generate_sample.py <file.m3g> <output dir>"""
import os
import sys

data = open(sys.argv[1], "rb").read()
out = os.path.join(sys.argv[2], "m3g")
os.makedirs(out, exist_ok=True)
body = ",".join(str(b - 256 if b > 127 else b) for b in data)
with open(os.path.join(out, "Sample.java"), "w") as f:
    f.write("package m3g;\n\n/** Written by generate_sample.py from %s. */\n"
            "final class Sample {\n    static byte[] bytes() {\n        return new byte[] {%s};\n"
            "    }\n}\n" % (os.path.basename(sys.argv[1]), body))
