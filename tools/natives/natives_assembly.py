#!/usr/bin/env python3
"""Writes the entry stubs of native methods and checks that every native has one body.

A native's body is marked by the line before its definition:

    // @native java.lang.Object.hashCode ()I
    extern "C" k::NativeResult brevanic_lang_hashCode(k::NativeWords words) {

The definition line names the C++ function: the identifier before its first "(". The stub
under the symbol the natives table gives the method enters that function through the
kernel's trampoline (KERNEL_ENTRY). A body written in assembly is its own entry: the marker
stands before the line `<symbol>:` and no stub is written.

  natives_assembly.py entries <table> <output.S> <sources...>
      the stubs of the bodies in the sources (a library's natives); every marker must name
      a method of the table, and no method two bodies
  natives_assembly.py check <table> <stamp> <sources...>
      every method of the table has exactly one body in the sources (all libraries' natives)
      and every body a method; touches the stamp
"""
import os
import re
import sys

MARKER = re.compile(r"^\s*// @native (\S+)\.(\w+) (\S+)\s*$")
LABEL = re.compile(r"^(\w+):\s*$")
CALL = re.compile(r"(\w+)\s*\(")


def read_table(path):
    symbols = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cls, name, desc, symbol = line.split()
            symbols[(cls, name, desc)] = symbol
    return symbols


def function_of(line):
    """The C++ function a definition line names, or None for an assembly label."""
    if LABEL.match(line):
        return None
    call = CALL.search(line)
    return call.group(1) if call else ""


def read_bodies(sources, errors):
    """{(class, name, descriptor): [(place, function or None, definition line)]}."""
    bodies = {}
    for path in sources:
        with open(path) as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines):
            marker = MARKER.match(line)
            if not marker:
                continue
            place = "%s:%d" % (path, number + 1)
            definition = lines[number + 1] if number + 1 < len(lines) else ""
            function = function_of(definition)
            if function == "":
                errors.append("%s: the marker is not followed by the native's definition" % place)
                continue
            bodies.setdefault(marker.groups(), []).append((place, function, definition))
    return bodies


def describe(key):
    return "%s.%s %s" % key


def check_bodies(symbols, bodies, errors):
    for key, found in sorted(bodies.items()):
        if key not in symbols:
            errors.append("%s: no native method %s in the table" % (found[0][0], describe(key)))
        elif len(found) > 1:
            errors.append("%s has %d bodies: %s" % (describe(key), len(found),
                                                    ", ".join(place for place, _, _ in found)))
        elif found[0][1] is None and not found[0][2].startswith(symbols[key] + ":"):
            errors.append("%s: the assembly body of %s is not labelled %s" %
                          (found[0][0], describe(key), symbols[key]))


def entries(table, output, sources):
    symbols = read_table(table)
    errors = []
    bodies = read_bodies(sources, errors)
    check_bodies(symbols, bodies, errors)
    if errors:
        sys.exit("\n".join(errors))
    lines = [
        "@ Written by tools/natives/natives_assembly.py from the natives table and the bodies",
        "@ marked in these files; each native's entry enters its C++ body through the kernel's",
        "@ trampoline.",
    ]
    lines += ["@   " + os.path.relpath(path) for path in sorted(sources)]
    lines += [
        "        .syntax unified",
        "        .arm",
        "        .text",
        '#include "kernel/arm/context_offsets.inc"',
        "",
    ]
    for key, found in sorted(bodies.items(), key=lambda item: symbols[item[0]]):
        function = found[0][1]
        if function is not None:
            lines.append("        KERNEL_ENTRY %s, %s" % (symbols[key], function))
    lines += ["        .ltorg", '        .section .note.GNU-stack, "", %progbits', ""]
    text = "\n".join(lines)
    # Rewritten only when it changes, so that a body's edit does not reassemble the stubs.
    if os.path.exists(output):
        with open(output) as f:
            if f.read() == text:
                return
    with open(output, "w") as f:
        f.write(text)


def check(table, stamp, sources):
    symbols = read_table(table)
    errors = []
    bodies = read_bodies(sources, errors)
    check_bodies(symbols, bodies, errors)
    errors += ["%s: no body for %s" % (table, describe(key))
               for key in sorted(set(symbols) - set(bodies))]
    if errors:
        sys.exit("\n".join(errors))
    with open(stamp, "w"):
        pass


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("entries", "check"):
        sys.exit(__doc__)
    command, table, output, sources = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    (entries if command == "entries" else check)(table, output, sources)


if __name__ == "__main__":
    main()
