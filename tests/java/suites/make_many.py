#!/usr/bin/env python3
"""Writes a suite of many classes of some size (package many): twelve classes, each odd one
extending the one before it, with constants of every kind, loops over switches, handlers
that catch, arrays, strings and calls across classes; many.Main prints one checksum a
class. Its class data is large beside any one class's, which is what a compile that keeps
one class in memory at a time needs to show.

    make_many.py sources <output folder>
    make_many.py expected <classes folder> <output file>   the output OpenJDK gives, as the
                                                            runtime prints it after the retry
"""
import subprocess
import sys
from pathlib import Path

CLASSES = 12
METHODS = 16

METHOD = """  static long m%(m)d(int x) {
    long s = %(m)dL * 1000003L + BASE;
    double d = %(m)d.25;
    int[] table = new int[x %% 7 + 3];
    for (int i = 0; i < x; i++) {
      switch ((int) ((s + i) %% 6)) {
        case 0: s += i * %(k)d; break;
        case 1: s ^= (long) i << 7; break;
        case 2: s -= (i >> 1) + %(m)d; break;
        case 3: s = s * 31 + i; break;
        case 4: d = d * 1.5 + i; break;
        default: table[i %% table.length] += i;
      }
      try {
        s += 1000 / (i %% 4 - 1);
      } catch (ArithmeticException e) {
        s -= 77;
      }
    }
    StringBuffer b = new StringBuffer("m%(m)d:");
    b.append(table.length).append(TEXT);
    return s + (long) d + b.toString().hashCode() + table[0];
  }
"""


def unit(i):
    super_clause = " extends Unit%d" % (i - 1) if i % 2 == 1 else ""
    parts = ["package many;\n\npublic class Unit%d%s {\n" % (i, super_clause),
             "  static final long BASE = %dL << 33;\n" % (i + 1),
             "  static final String TEXT = \"unit %d text\";\n" % i,
             "  int field = %d;\n" % (i * 3),
             "  long value(int x) {\n    return field * (long) x + %d;\n  }\n" % i]
    for m in range(METHODS):
        parts.append(METHOD % {"m": m, "k": m + i + 1})
    calls = " + ".join("m%d(n)" % m for m in range(METHODS))
    other = "new Unit%d().value(n)" % ((i + 5) % CLASSES)
    parts.append("  static long run(int n) {\n    return %s + %s + new Unit%d().value(n);\n  }\n}\n"
                 % (calls, other, i))
    return "".join(parts)


def sources(folder):
    out = Path(folder) / "many"
    out.mkdir(parents=True, exist_ok=True)
    for i in range(CLASSES):
        (out / ("Unit%d.java" % i)).write_text(unit(i))
    runs = "".join("    System.out.println(\"Unit%d \" + Unit%d.run(40));\n" % (i, i) for i in range(CLASSES))
    (out / "Main.java").write_text(
        "package many;\n\npublic class Main {\n  public static void main(String[] args) {\n"
        + runs + "  }\n}\n")


def expected(classes, output):
    run = subprocess.run(["java", "-cp", classes, "many.Main"], check=True, capture_output=True, text=True)
    lines = ["ZOLT: Compiling with swapping enabled."] + run.stdout.splitlines()
    Path(output).write_text("".join("[JAVA]%s\n" % line for line in lines))


if __name__ == "__main__":
    if sys.argv[1] == "sources":
        sources(sys.argv[2])
    else:
        expected(sys.argv[2], sys.argv[3])
