#!/usr/bin/env python3
"""Writes Huge.java: one class whose static initialiser fills an array of 7000 ints from its
constants (about 28 000 bytecodes in one method, near the class file's limit), so that one
method alone takes long to compile. toString() folds the array (s = 31 s + v); the values
are (i * 2654435761 + 12345) mod 2147483647, which the test computes on its own.

    make_huge.py <output Huge.java>
"""
import sys

COUNT = 7000

values = [(i * 2654435761 + 12345) % 2147483647 for i in range(COUNT)]
with open(sys.argv[1], "w") as out:
    out.write("public class Huge {\n  static final int[] DATA = {\n")
    for i in range(0, COUNT, 8):
        out.write("    " + ", ".join(str(v) for v in values[i:i + 8]) + ",\n")
    out.write("""  };

  public String toString() {
    int s = 0;
    for (int i = 0; i < DATA.length; i++) {
      s = s * 31 + DATA[i];
    }
    return DATA.length + " " + s;
  }
}
""")
