#!/usr/bin/env python3
"""Writes com/vorx/midp/PackedEvent.java from native/events/packed_event.h.

Every line `inline constexpr std::int32_t kName = <integer literal>;` of the header becomes
`public static final int NAME = <value>;`, kCamelCase turned into CAMEL_CASE, so the class
side and native code share one definition of the event words.

    generate_packed_event_java.py <packed_event.h> <output .java>
"""
import re
import sys

CONSTANT = re.compile(r"^inline constexpr std::int32_t k(\w+) = (-?(?:0x[0-9A-Fa-f]+|\d+));")


def java_name(camel):
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])|(?<=[A-Za-z])(?=[0-9])", "_", camel).upper()


def main(header, output):
    constants = []
    with open(header, encoding="utf-8") as source:
        for line in source:
            match = CONSTANT.match(line.strip())
            if match:
                constants.append((java_name(match.group(1)), match.group(2)))
    if not constants:
        sys.exit(f"{header}: no constants found")
    lines = [
        "// Written at build time from native/events/packed_event.h; edit that header instead.",
        "package com.vorx.midp;",
        "",
        "/** The packed event words shared by native code and class code. */",
        "public final class PackedEvent {",
    ]
    lines += [f"    public static final int {name} = {value};" for name, value in constants]
    lines += ["", "    private PackedEvent() {", "    }", "}", ""]
    text = "\n".join(lines)
    try:
        with open(output, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
