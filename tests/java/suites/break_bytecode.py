"""Turns the one `bipush 77; ireturn` of a class file into `bipush 77; areturn` in place (again: nothing)."""
import sys

path = sys.argv[1]
data = open(path, "rb").read()
pattern = bytes([0x10, 77, 0xAC])
broken = bytes([0x10, 77, 0xB0])
if data.count(broken) == 1 and pattern not in data:
    sys.exit(0)
if data.count(pattern) != 1:
    sys.exit(f"{path}: expected one bipush 77; ireturn")
open(path, "wb").write(data.replace(pattern, broken))
