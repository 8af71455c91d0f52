#!/usr/bin/env python3
"""The suite of entry names beyond ASCII, packed by Python's zipfile (which sets the UTF-8
flag of a name that is not ASCII), and the output expected of it: OpenJDK's for the classes,
zipfile's entry of each resource name (relative to p/ unless absolute) for the resources.

    make_names.py <classes folder> <jar> <expected output>

The compiler's source level cannot spell a name outside the Basic Multilingual Plane, so
p.Deseret is renamed p.\U00010400 in the class files' constant pools (modified UTF-8, as
any class file names it) and packed as p/\U00010400.class.
"""
import pathlib
import struct
import subprocess
import sys
import zipfile

OLD = "p/Deseret"
NEW = "p/\U00010400"
RESOURCES = {"p/\u00e9\U00010400.txt": b"two and four\n", "p/\u00e9.txt": b"two\n"}
# The names p.Main asks for, in its order.
ASKED = ["\u00e9\U00010400.txt", "/p/\u00e9\U00010400.txt", "\u00e9.txt", "\U00010400.txt",
         "e\U00010400.txt", "\u00c9\U00010400.txt"]


def modified_utf8(text):
    units = text.encode("utf-16-be")
    chars = (chr(int.from_bytes(units[i:i + 2], "big")) for i in range(0, len(units), 2))
    return b"".join(c.encode("utf-8", "surrogatepass") for c in chars)


def renamed(data):
    """The class file with every constant-pool string naming OLD (as itself or in a
    descriptor) naming NEW."""
    count = struct.unpack_from(">H", data, 8)[0]
    out = bytearray(data[:10])
    at = 10
    sizes = {7: 2, 8: 2, 3: 4, 4: 4, 9: 4, 10: 4, 11: 4, 12: 4, 5: 8, 6: 8}
    i = 1
    while i < count:
        tag = data[at]
        if tag == 1:
            length = struct.unpack_from(">H", data, at + 1)[0]
            text = data[at + 3:at + 3 + length]
            text = text.replace(OLD.encode() + b";", modified_utf8(NEW) + b";")
            if text == OLD.encode():
                text = modified_utf8(NEW)
            out += bytes([1]) + struct.pack(">H", len(text)) + text
            at += 3 + length
        else:
            out += data[at:at + 1 + sizes[tag]]
            at += 1 + sizes[tag]
        i += 2 if tag in (5, 6) else 1
    return bytes(out + data[at:])


def main(classes, jar, expected):
    classes = pathlib.Path(classes) / "p"
    with zipfile.ZipFile(jar, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("p/Main.class", renamed((classes / "Main.class").read_bytes()))
        z.writestr(NEW + ".class", renamed((classes / "Deseret.class").read_bytes()))
        for name, data in RESOURCES.items():
            z.writestr(name, data)
    run = subprocess.run(["java", "-cp", jar, "p.Main", "classes"], check=True,
                         capture_output=True, text=True)
    lines = run.stdout.splitlines()
    with zipfile.ZipFile(jar) as z:
        for name in ASKED:
            entry = name[1:] if name.startswith("/") else "p/" + name
            try:
                found = z.read(entry).decode().strip()
            except KeyError:
                found = "null"
            lines.append("resource %s %s" % (codes(name), found))
    # As the runtime's debug output shows class code's console lines.
    pathlib.Path(expected).write_text("".join("[JAVA]%s\n" % line for line in lines))


def codes(text):
    """As p.Main prints a name: ASCII as itself, other UTF-16 units as \\uXXXX."""
    units = text.encode("utf-16-be")
    out = []
    for i in range(0, len(units), 2):
        unit = int.from_bytes(units[i:i + 2], "big")
        out.append(chr(unit) if 0x20 <= unit < 0x7f else "\\u%x" % unit)
    return "".join(out)


if __name__ == "__main__":
    main(*sys.argv[1:4])
