#!/usr/bin/env python3
"""Writes both sides of a protocol that native code and class code share, from its one
declaration, so that neither side keeps a copy of the other's numbers or word order.

    generate_protocol.py constants <header> <output .java> <package.Type> <doc>
        Every line `inline constexpr std::int32_t k<Name> = <integer literal>;` of
        the C++ header, and every enumerator line `k<Name> = <integer literal>,` of an
        `enum [class] <Type> : std::int32_t {` block, becomes the constant
        `public static final int NAME = <value>;` (kCamelCase turned into CAMEL_CASE,
        kGraphics3D into GRAPHICS_3D) of a final class; every line
        `inline constexpr std::string_view k<Name> = "<text>";` (plain text, no escapes)
        becomes `public static final String NAME = "<text>";`.

    generate_protocol.py events-cpp <declaration> <include dir> <folder/name.h>
    generate_protocol.py events-java <declaration> <output .java>
        An event list (its format is described at the top of the declaration, see
        native/forms/form_events.txt). For C++: the header <include dir>/<folder/name.h>
        with the codes, the argument values and one poster per posted event, and beside it
        the posters' definitions (<name>.cpp). For the class side: the abstract reader with
        the same constants, a typed decode and one handler per event.

    generate_protocol.py options-cpp <declaration> <output .h>
    generate_protocol.py options-java <declaration> <output .java>
        A list of command-line options, one a line: the option and the number of arguments
        it takes (see native/startup/manager_options.txt). For C++: the table
        kManagerOptionTable of startup::ManagerOption; for the class side: the final class
        com.vorx.ams.CommandOptions whose arguments(option) answers the count, -1 for an
        option that is not listed.

Outputs are rewritten only when their text changes.
"""
import os
import re
import sys


def java_name(camel):
    return re.sub(r"(?<=[a-z])(?=[A-Z])|(?<=[A-Z0-9])(?=[A-Z][a-z])|(?<=[A-Za-z])(?=[0-9])",
                  "_", camel).upper()


def source_name(path):
    return path[path.rfind("native/"):]


def write(output, text):
    try:
        with open(output, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)


# Constants of a C++ header.

VALUE = r"(-?(?:0x[0-9A-Fa-f]+|\d+))"
CONSTANT = re.compile(r"^inline constexpr std::int32_t k(\w+) = " + VALUE + ";")
ENUM_START = re.compile(r"^enum (?:class )?\w+ : (?:std::)?int32_t \{$")
ENUMERATOR = re.compile(r"^k(\w+) = " + VALUE + ",?$")
TEXT_CONSTANT = re.compile(r'^inline constexpr std::string_view k(\w+) = ("[^"\\]*");')


def constants(header, output, qualified, doc):
    found = []
    in_enum = False
    with open(header, encoding="utf-8") as source:
        for line in source:
            line = line.strip()
            if in_enum:
                in_enum = not line.startswith("}")
                match = ENUMERATOR.match(line)
            else:
                in_enum = ENUM_START.match(line) is not None
                match = CONSTANT.match(line)
                text = TEXT_CONSTANT.match(line)
                if text:
                    found.append(("String", java_name(text.group(1)), text.group(2)))
            if match:
                found.append(("int", java_name(match.group(1)), match.group(2)))
    if not found:
        sys.exit(f"{header}: no constants found")
    package, _, name = qualified.rpartition(".")
    lines = [
        f"// Written at build time from {source_name(header)}; edit that header instead.",
        f"package {package};",
        "",
        f"/** {doc} */",
        f"public final class {name} {{",
    ]
    lines += [f"    public static final {t} {c} = {v};" for t, c, v in found]
    lines += ["", f"    private {name}() {{", "    }", "}", ""]
    write(output, "\n".join(lines))


# Event lists.

# Argument kinds: the C++ parameter type, the upcall arguments a poster writes for a value v,
# the Java type, the call of the reader methods that takes it (events chosen by their first
# argument) and its value taken from the delivered objects o[0], o[1] (events chosen by
# their sub-code).
KINDS = {
    "int": ("std::int32_t", ["UpcallArgument::integer({v})"], "int", "readInt()",
            "((int[]) {0})[0]"),
    "bool": ("bool", ["UpcallArgument::integer({v} ? 1 : 0)"], "boolean", "readBoolean()",
             "((int[]) {0})[0] != 0"),
    "long": ("std::int64_t",
             ["UpcallArgument::integer(static_cast<std::int32_t>({v} >> 32))",
              "UpcallArgument::integer(static_cast<std::int32_t>({v}))"],
             "long", "readLong()",
             "(long) ((int[]) {0})[0] << 32 | ((int[]) {1})[0] & 0xFFFFFFFFL"),
    "text": ("std::u16string_view", ["UpcallArgument::units({v})"], "String", "readString()",
             "(String) {0}"),
    "flags": ("std::span<const std::int32_t>", ["UpcallArgument::integers({v})"], "boolean[]",
              "readBooleans()", "flags((int[]) {0})"),
}
SKIPPED = "-"
IDENTIFIER = re.compile(r"[a-z][A-Za-z0-9]*$")
TYPE_NAME = re.compile(r"[A-Z][A-Za-z0-9]*$")
UPCALL_NAMESPACE = "brevanic::upcall"
SETTINGS = {"namespace": 1, "poster": 1, "java": 1, "post": 2, "queue": 1}


class Event:
    def __init__(self, code, name, arguments, latest, latest_if, posted):
        self.code = code
        self.name = name
        self.arguments = arguments  # (name, kind), name None for a skipped int
        self.latest = latest
        self.latest_if = latest_if  # (argument, value name) or None
        self.posted = posted

    def words(self):
        """The upcall arguments after the code, each (argument name or None, kind)."""
        return sum(([argument] * len(KINDS[argument[1]][1]) for argument in self.arguments), [])


class Protocol:
    def __init__(self):
        self.settings = {}
        self.events = []
        self.values = []  # (name, value)

    def by_sub_code(self):
        """Whether the event's code is its sub-code (else its first argument)."""
        return "queue" in self.settings


def parse(path):
    protocol = Protocol()
    errors = []
    codes, names, values = set(), set(), set()
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = f"{path}:{number}"
            words = line.split()
            if words[0] in SETTINGS:
                if len(words) != SETTINGS[words[0]] + 1:
                    errors.append(f"{where}: {words[0]} takes {SETTINGS[words[0]]} word(s)")
                protocol.settings[words[0]] = words[1:]
            elif words[0] == "value":
                if len(words) != 3 or not TYPE_NAME.match(words[1]) \
                        or not re.match(r"-?\d+$", words[2]):
                    errors.append(f"{where}: expected value <Name> <integer>")
                elif words[1] in values:
                    errors.append(f"{where}: value {words[1]} declared twice")
                else:
                    values.add(words[1])
                    protocol.values.append((words[1], int(words[2])))
            elif words[0] == "event":
                event = parse_event(line, where, errors)
                if event is None:
                    continue
                if event.code in codes:
                    errors.append(f"{where}: code {event.code} declared twice")
                if event.name in names:
                    errors.append(f"{where}: event {event.name} declared twice")
                codes.add(event.code)
                names.add(event.name)
                protocol.events.append(event)
            else:
                errors.append(f"{where}: unknown line {words[0]}")
    for setting in ("namespace", "poster", "java"):
        if setting not in protocol.settings:
            errors.append(f"{path}: no {setting} line")
    if ("post" in protocol.settings) == ("queue" in protocol.settings):
        errors.append(f"{path}: exactly one of post and queue")
    for event in protocol.events:
        if event.latest_if and event.latest_if[1] not in values:
            errors.append(f"{path}: event {event.name}: no value {event.latest_if[1]}")
        if event.latest and protocol.by_sub_code():
            errors.append(f"{path}: event {event.name}: latest needs a post function")
    if errors:
        sys.exit("\n".join(errors))
    return protocol


def parse_event(line, where, errors):
    body, _, option = line.partition(";")
    words = body.split()
    if len(words) < 3 or not re.match(r"\d+$", words[1]) or not TYPE_NAME.match(words[2]):
        errors.append(f"{where}: expected event <code> <Name> <argument>...")
        return None
    arguments = []
    for word in words[3:]:
        if word == SKIPPED:
            arguments.append((None, "int"))
            continue
        name, _, kind = word.partition(":")
        kind = kind or "int"
        if not IDENTIFIER.match(name) or kind not in KINDS:
            errors.append(f"{where}: bad argument {word}")
        elif any(name == other for other, _ in arguments):
            errors.append(f"{where}: argument {name} declared twice")
        arguments.append((name, kind))
    option = option.split()
    latest, latest_if, posted = False, None, True
    if option == ["unposted"]:
        posted = False
    elif option == ["latest"]:
        latest = True
    elif len(option) == 5 and option[:2] == ["latest", "if"] and option[3] == "==":
        latest = True
        latest_if = (option[2], option[4])
        if (option[2], "int") not in arguments:
            errors.append(f"{where}: latest if names {option[2]}, not an int argument")
    elif option:
        errors.append(f"{where}: unknown option {' '.join(option)}")
    if latest and (not arguments or arguments[0][0] is None):
        errors.append(f"{where}: latest needs a first argument")
    return Event(int(words[1]), words[2], arguments, latest, latest_if, posted)


def poster_name(protocol, event):
    return protocol.settings["poster"][0].replace("*", event.name)


def parameters(protocol, event):
    listed = [f"{KINDS[kind][0]} {name}" for name, kind in event.arguments if name]
    if protocol.by_sub_code():
        listed.insert(0, "upcall::UpcallQueue& queue")
    return listed


def signature(head, listed, tail, width=100):
    """`head(listed...)tail`, its parameters wrapped under the first one past `width`."""
    line = f"{head}({', '.join(listed)}){tail}"
    if len(line) <= width:
        return [line]
    lines, current = [], f"{head}("
    indent = " " * len(current)
    for i, item in enumerate(listed):
        item += ", " if i + 1 < len(listed) else f"){tail}"
        if len(current) + len(item.rstrip()) > width and current not in (f"{head}(", indent):
            lines.append(current.rstrip())
            current = indent
        current += item
    lines.append(current)
    return lines


def cpp_header(protocol, declaration):
    namespace = protocol.settings["namespace"][0]
    lines = [
        f"// Written at build time from {source_name(declaration)}; edit that file instead.",
        "#pragma once",
        "",
        "#include <cstdint>",
    ]
    used = {kind for event in protocol.events if event.posted for _, kind in event.arguments}
    if "flags" in used:
        lines.append("#include <span>")
    if "text" in used:
        lines.append("#include <string_view>")
    if protocol.by_sub_code() and namespace != UPCALL_NAMESPACE:
        lines += ["", f"namespace {UPCALL_NAMESPACE} {{", "class UpcallQueue;", "}"]
    lines += ["", f"namespace {namespace} {{", ""]
    if protocol.by_sub_code() and namespace == UPCALL_NAMESPACE:
        lines += ["class UpcallQueue;", ""]
    lines += ["// Event codes."]
    lines += [f"inline constexpr std::int32_t kEvent{e.name} = {e.code};" for e in protocol.events]
    if protocol.values:
        lines += ["", "// Argument values."]
        lines += [f"inline constexpr std::int32_t k{name} = {value};"
                  for name, value in protocol.values]
    if protocol.by_sub_code():
        lines += ["", "// Posters: each posts its event into the queue, its code as the sub-code."]
    else:
        lines += ["", "// Posters: each posts its event, the code first and then the arguments."]
    for event in protocol.events:
        if event.posted:
            lines += signature(f"void {poster_name(protocol, event)}", parameters(protocol, event),
                               ";")
    lines += ["", f"}}  // namespace {namespace}", ""]
    return "\n".join(lines)


def cpp_source(protocol, declaration, header_include):
    namespace = protocol.settings["namespace"][0]
    includes = ['"upcall/upcall_queue.h"']
    if not protocol.by_sub_code():
        post, post_header = protocol.settings["post"]
        includes.insert(0, f'"{post_header}"')
    else:
        includes.append('"upcall/upcall_events.h"')
    lines = [
        f"// Written at build time from {source_name(declaration)}; edit that file instead.",
        f'#include "{header_include}"',
        "",
        "#include <array>",
        "",
    ]
    lines += [f"#include {include}" for include in sorted(includes)]
    lines += ["", f"namespace {namespace} {{"]
    if namespace != UPCALL_NAMESPACE:
        lines += ["", "using upcall::UpcallArgument;"]
    for event in protocol.events:
        if not event.posted:
            continue
        words = [] if protocol.by_sub_code() else [f"UpcallArgument::integer(kEvent{event.name})"]
        for name, kind in event.arguments:
            value = name if name else "0"
            words += [form.format(v=value) for form in KINDS[kind][1]]
        lines.append("")
        lines += signature(f"void {poster_name(protocol, event)}", parameters(protocol, event),
                           " {")
        if words:
            lines.append("  const std::array arguments{"
                         + ",\n                             ".join(words) + "};")
        if protocol.by_sub_code():
            event_id = protocol.settings["queue"][0]
            lines.append(f"  queue.post(upcall::kPlatformSender, upcall::{event_id}, "
                         f"kEvent{event.name},")
            lines.append("             " + ("arguments);" if words else "{});"))
        else:
            key = "0"
            if event.latest:
                first = event.arguments[0][0]
                if event.latest_if:
                    argument, value = event.latest_if
                    indent = " " * 20
                    key = (f"{argument} == k{value}\n"
                           f"{indent}? coalescingKey(kEvent{event.name}, k{value}, {first})\n"
                           f"{indent}: 0")
                else:
                    key = f"coalescingKey(kEvent{event.name}, 0, {first})"
            lines.append(f"  {post}(arguments, {key});")
        lines.append("}")
    lines += ["", f"}}  // namespace {namespace}", ""]
    return "\n".join(lines)


def handler_name(event):
    return "on" + event.name


def java_source(protocol, declaration):
    package, _, name = protocol.settings["java"][0].rpartition(".")
    used = {kind for event in protocol.events for _, kind in event.arguments}
    by_sub_code = protocol.by_sub_code()
    lines = [
        f"// Written at build time from {source_name(declaration)}; edit that file instead.",
        f"package {package};",
        "",
        "/**",
    ]
    if by_sub_code:
        lines += [
            " * The events' codes (their sub-codes), the named values of their arguments and their",
            " * decode: decode() takes an event's sub-code and argument (the arguments in an",
            " * Object array when there are several) and calls the event's handler with their",
            " * values; a code not declared calls nothing.",
            " */",
        ]
    else:
        lines += [
            " * The events' codes, the named values of their arguments and their decode:",
            " * decode() reads an event's code and then its arguments, in order, with the reader",
            " * methods, and calls the event's handler with them; a code not declared reads",
            " * nothing more.",
            " */",
        ]
    lines.append(f"abstract class {name} {{")
    lines += [f"    static final int {java_name(e.name)} = {e.code};" for e in protocol.events]
    if protocol.values:
        lines.append("")
        lines += [f"    static final int {java_name(v)} = {n};" for v, n in protocol.values]
    if by_sub_code:
        if "flags" in used:
            lines += [
                "",
                "    private static boolean[] flags(int[] values) {",
                "        boolean[] flags = new boolean[values.length];",
                "        for (int i = 0; i < values.length; i++) {",
                "            flags[i] = values[i] != 0;",
                "        }",
                "        return flags;",
                "    }",
            ]
        lines += ["", "    /** Decodes one event and calls its handler. */",
                  "    final void decode(int subCode, Object argument) {",
                  "        switch (subCode) {"]
    else:
        lines += ["", "    /** The next argument, an int. */", "    abstract int readInt();"]
        if "bool" in used:
            lines += ["", "    /** The next argument, an int, as a flag (nonzero: true). */",
                      "    abstract boolean readBoolean();"]
        if "text" in used:
            lines += ["", "    /** The next argument, a text. */",
                      "    abstract String readString();"]
        if "flags" in used:
            lines += ["", "    /** The next argument, an int array, as flags (nonzero: true). */",
                      "    abstract boolean[] readBooleans();"]
        if "long" in used:
            lines += [
                "",
                "    /** The next two arguments, ints, as a long: the high word first. */",
                "    final long readLong() {",
                "        long high = readInt();",
                "        return high << 32 | readInt() & 0xFFFFFFFFL;",
                "    }",
            ]
        lines += ["", "    /** Reads one event and calls its handler. */",
                  "    final void decode() {", "        switch (readInt()) {"]
    for event in protocol.events:
        lines.append(f"        case {java_name(event.name)}: {{")
        if by_sub_code:
            count = len(event.words())
            if count > 1:
                lines.append("            Object[] arguments = (Object[]) argument;")
            objects = ["argument"] if count == 1 else [f"arguments[{i}]" for i in range(count)]
            index = 0
            for argument, kind in event.arguments:
                width = len(KINDS[kind][1])
                if argument:
                    value = KINDS[kind][4].format(*objects[index:index + width])
                    lines.append(f"            {KINDS[kind][2]} {argument} = {value};")
                index += width
        else:
            for argument, kind in event.arguments:
                reader = KINDS[kind][3]
                if argument:
                    lines.append(f"            {KINDS[kind][2]} {argument} = {reader};")
                else:
                    lines.append(f"            {reader};")
        names = [argument for argument, _ in event.arguments if argument]
        lines += signature(f"            {handler_name(event)}", names, ";")
        lines += ["            break;", "        }"]
    lines += ["        default:", "            break;", "        }", "    }"]
    for event in protocol.events:
        java_parameters = [f"{KINDS[kind][2]} {argument}"
                           for argument, kind in event.arguments if argument]
        lines.append("")
        lines += signature(f"    abstract void {handler_name(event)}", java_parameters, ";")
    lines += ["}", ""]
    return "\n".join(lines)


def events_cpp(declaration, include_dir, header_include):
    protocol = parse(declaration)
    header = os.path.join(include_dir, header_include)
    write(header, cpp_header(protocol, declaration))
    write(os.path.splitext(header)[0] + ".cpp", cpp_source(protocol, declaration, header_include))


def events_java(declaration, output):
    write(output, java_source(parse(declaration), declaration))


def parse_options(path):
    options = []
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            if len(fields) != 2 or not fields[0].startswith("-") or not fields[1].isdigit():
                sys.exit(f"{path}:{number}: expected an option and its argument count")
            options.append((fields[0], int(fields[1])))
    return options


def options_cpp(declaration, output):
    lines = [f"// Written by tools/events/generate_protocol.py from {source_name(declaration)}.",
             "#pragma once", "", '#include "startup/manager_options.h"', "",
             "namespace brevanic::startup {", "",
             "inline constexpr ManagerOption kManagerOptionTable[] = {"]
    lines += [f'    {{"{name}", {count}}},' for name, count in parse_options(declaration)]
    lines += ["};", "", "}  // namespace brevanic::startup", ""]
    write(output, "\n".join(lines))


def option_constant(name):
    """The Java constant of an option: "-midletNum" MIDLET_NUM, "-original-jad-url"
    ORIGINAL_JAD_URL."""
    words = re.sub(r"([a-z])([A-Z])", r"\1_\2", name.lstrip("-")).replace("-", "_")
    return words.upper()


def options_java(declaration, output):
    options = parse_options(declaration)
    lines = [f"// Written by tools/events/generate_protocol.py from {source_name(declaration)}.",
             "package com.vorx.ams;", "",
             "/** The application manager's options and how many arguments each takes. */",
             "final class CommandOptions {",
             "    private static final String[] NAMES = {"]
    lines += [f'        "{name}",' for name, _ in options]
    lines += ["    };", "    private static final int[] ARGUMENTS = {"]
    lines += [f"        {count}," for _, count in options]
    lines += ["    };", ""]
    lines += [f"    static final int {option_constant(name)} = {i};" for i, (name, _) in
              enumerate(options)]
    lines += ["", "    private CommandOptions() {", "    }", "",
              "    /** The option's place in the table (one of the constants); -1 when it is none. */",
              "    static int index(String option) {",
              "        for (int i = 0; i < NAMES.length; i++) {",
              "            if (NAMES[i].equals(option)) {",
              "                return i;",
              "            }", "        }", "        return -1;", "    }", "",
              "    /** The number of arguments the option takes; -1 when it is none of these. */",
              "    static int arguments(String option) {",
              "        int i = index(option);",
              "        return i < 0 ? -1 : ARGUMENTS[i];", "    }", "}", ""]
    write(output, "\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "constants":
        constants(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "events-cpp":
        events_cpp(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "events-java":
        events_java(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "options-cpp":
        options_cpp(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "options-java":
        options_java(*sys.argv[2:])
    else:
        sys.exit(__doc__)
