#!/usr/bin/env python3
"""Checks that docs/DESIGN.md's index of the notes names every section of every note: each
note in docs/ has its line ("- [Title](note.md): ..."), and each "## " heading of the note,
without a closing parenthesis of paths or classes, is one of that line's entries (split at
the semicolons outside parentheses, each without its closing parenthesis): a heading that
is only part of another entry's words ("JAR reader" in "Class-side JAR reader") is missing.

usage: check_design_index.py <docs folder>     (exit 1 with the omissions listed)
"""
import pathlib
import re
import sys

LINE = re.compile(r"^- \[[^\]]*\]\(([\w.-]+\.md)\):(.*)$", re.M)


def title(heading):
    return re.sub(r"\s*\([^()]*\)$", "", heading).strip()


def entries(line):
    """The titles of an index line's entries, lower case."""
    parts, depth, start = [], 0, 0
    for i, ch in enumerate(line):
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth = max(depth - 1, 0)
        elif ch == ";" and depth == 0:
            parts.append(line[start:i])
            start = i + 1
    parts.append(line[start:])
    return {title(p).lower() for p in parts}


def omissions(docs):
    index = {m.group(1): m.group(2) for m in LINE.finditer((docs / "DESIGN.md").read_text())}
    for note in sorted(docs.glob("*.md")):
        if note.name == "DESIGN.md":
            continue
        line = index.get(note.name)
        if line is None:
            yield f"{note.name}: no line in DESIGN.md's index"
            continue
        named = entries(line)
        for text in note.read_text().splitlines():
            if text.startswith("## ") and title(text[3:]).lower() not in named:
                yield f"{note.name}: section \"{text[3:].strip()}\" not in DESIGN.md's index"


def main():
    missing = list(omissions(pathlib.Path(sys.argv[1])))
    for m in missing:
        print(m)
    print("FAIL" if missing else "PASS")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
