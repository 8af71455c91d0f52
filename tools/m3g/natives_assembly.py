#!/usr/bin/env python3
"""Writes the entry stubs of the javax.microedition.m3g natives.

Each native's C++ body is preceded by a line "// @native Class.method (descriptor)" and
starts with "NATIVE(function)". The stubs name the symbol the class image binds the method
to (from the natives table) and enter the function through the kernel's trampoline.
Every native method of the package must have exactly one body and every body a method.

usage: natives_assembly.py <natives.txt> <output.S> <binding sources...>
"""
import re
import sys

PACKAGE = "javax.microedition.m3g."
MARKER = re.compile(r"^// @native (\w+)\.(\w+) (\S+)\n(?:NATIVE\((\w+)\))", re.M)


def main():
    table, output, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    symbols = {}
    with open(table) as f:
        for line in f:
            if line.startswith("#") or not line.startswith(PACKAGE):
                continue
            cls, name, desc, symbol = line.split()
            symbols[(cls[len(PACKAGE):], name, desc)] = symbol
    bodies = {}
    for path in sources:
        with open(path) as f:
            text = f.read()
        for cls, name, desc, function in MARKER.findall(text):
            key = (cls, name, desc)
            if key in bodies:
                sys.exit("%s: %s.%s %s has two bodies" % (path, cls, name, desc))
            bodies[key] = function
    errors = ["no body for %s.%s %s" % k for k in sorted(set(symbols) - set(bodies))]
    errors += ["no native method %s.%s %s" % k for k in sorted(set(bodies) - set(symbols))]
    if errors:
        sys.exit("\n".join(errors))
    lines = [
        "@ Written by tools/m3g/natives_assembly.py: the entries of the javax.microedition.m3g",
        "@ natives, each entering its C++ body through the kernel's trampoline.",
        "        .syntax unified",
        "        .arm",
        "        .text",
        '#include "kernel/arm/context_offsets.inc"',
        "",
    ]
    for key in sorted(bodies):
        lines.append("        KERNEL_ENTRY %s, %s" % (symbols[key], bodies[key]))
    lines += ["        .ltorg", '        .section .note.GNU-stack, "", %progbits', ""]
    with open(output, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
