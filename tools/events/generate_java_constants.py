#!/usr/bin/env python3
"""Writes a Java type of int constants from a C++ header, so that the class side and native
code share one definition of a protocol's numbers.

Every line `inline constexpr std::int32_t k<prefix><Name> = <integer literal>;` of the
header becomes the constant NAME, kCamelCase turned into CAMEL_CASE: in a final class as
`public static final int NAME = <value>;`, in an interface (for a class that implements it
and names the constants bare, as switch labels) as `int NAME = <value>;`.

    generate_java_constants.py <header> <output .java> <package.Type> <class|interface>
                               <prefix> <doc>
"""
import os
import re
import sys


def java_name(camel):
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])|(?<=[A-Za-z])(?=[0-9])", "_", camel).upper()


def main(header, output, qualified, kind, prefix, doc):
    constant = re.compile(r"^inline constexpr std::int32_t k" + prefix
                          + r"(\w+) = (-?(?:0x[0-9A-Fa-f]+|\d+));")
    constants = []
    with open(header, encoding="utf-8") as source:
        for line in source:
            match = constant.match(line.strip())
            if match:
                constants.append((java_name(match.group(1)), match.group(2)))
    if not constants:
        sys.exit(f"{header}: no constants found")
    package, _, name = qualified.rpartition(".")
    source_name = header[header.rfind("native/"):]
    lines = [
        f"// Written at build time from {source_name}; edit that header instead.",
        f"package {package};",
        "",
        f"/** {doc} */",
    ]
    if kind == "class":
        lines.append(f"public final class {name} {{")
        lines += [f"    public static final int {c} = {v};" for c, v in constants]
        lines += ["", f"    private {name}() {{", "    }", "}", ""]
    else:
        lines.append(f"interface {name} {{")
        lines += [f"    int {c} = {v};" for c, v in constants]
        lines += ["}", ""]
    text = "\n".join(lines)
    try:
        with open(output, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 7 or sys.argv[4] not in ("class", "interface"):
        sys.exit(__doc__)
    main(*sys.argv[1:])
