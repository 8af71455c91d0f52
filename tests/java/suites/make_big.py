#!/usr/bin/env python3
"""Writes Big.java: one class of 400 methods, each a loop over a table switch, whose compile
takes long enough that other threads must run while its methods compile.

    make_big.py <output Big.java>
"""
import sys

METHOD = """  static int m%(i)d(int x) {
    int s = %(i)d;
    for (int i = 0; i < x; i++) {
      switch ((s + i) %% 5) {
        case 0: s += i * %(k)d; break;
        case 1: s ^= i << 3; break;
        case 2: s -= (i >> 1) + %(i)d; break;
        case 3: s = s * 31 + i; break;
        default: s += x / (i + 1);
      }
    }
    return s;
  }
"""

with open(sys.argv[1], "w") as out:
    out.write("public class Big {\n")
    for i in range(400):
        out.write(METHOD % {"i": i, "k": i + 1})
    out.write("}\n")
