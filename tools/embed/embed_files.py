#!/usr/bin/env python3
"""Writes the C++ source of the files built into the executable (system/builtin_files.h):
each file's bytes as an array and the table of their names.

    embed_files.py OUTPUT NAME=FILE...
"""
import sys


def main():
    output, pairs = sys.argv[1], sys.argv[2:]
    lines = ["// Written by tools/embed/embed_files.py from the files named below; do not edit.",
             '#include "system/builtin_files.h"', "", "namespace brevanic::system {",
             "namespace {", ""]
    entries = []
    for index, pair in enumerate(pairs):
        name, path = pair.split("=", 1)
        with open(path, "rb") as source:
            data = source.read()
        lines.append("// %s" % name)
        lines.append("constexpr unsigned char kFile%d[] = {" % index)
        for start in range(0, len(data), 16):
            lines.append("    " + " ".join("%d," % b for b in data[start:start + 16]))
        lines.append("    0};")
        entries.append('    {"%s", {reinterpret_cast<const char*>(kFile%d), %d}},'
                       % (name, index, len(data)))
    lines += ["", "}  // namespace", "",
              "const BuiltinFile kBuiltinFiles[] = {"] + entries + ["};",
              "const std::size_t kBuiltinFileCount = %d;" % len(entries), "",
              "}  // namespace brevanic::system", ""]
    with open(output, "w") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
