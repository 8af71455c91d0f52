#!/usr/bin/env python3
"""The runtime's JAR reader (through jartool) against archives written by Python's zipfile,
Info-ZIP zip and OpenJDK's jar tool: every entry reads back with the bytes those tools put in,
and damaged archives fail with the reader's texts. (The load-optimised copy, which the class
side writes, is checked against zipfile by jar_copy_test.py.)

    jar_reader_test.py <jartool>
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

JARTOOL = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def jartool(*args):
    return subprocess.run([JARTOOL, *map(str, args)], capture_output=True)


def expect_same_entries(path, label):
    """The reader lists what zipfile lists and reads every entry with zipfile's bytes."""
    with zipfile.ZipFile(path) as zf:
        infos = zf.infolist()
        listed = jartool("list", path)
        check(listed.returncode == 0, f"{label}: list fails: {listed.stderr!r}")
        lines = listed.stdout.decode().splitlines()
        want = [f"{i.filename} {i.compress_type} {i.file_size} {i.compress_size} {i.CRC:08x}"
                for i in infos]
        check(lines == want, f"{label}: listing {lines} != {want}")
        for i in infos:
            got = jartool("cat", path, i.filename)
            check(got.returncode == 0 and got.stdout == zf.read(i),
                  f"{label}: {i.filename} reads {got.returncode} {got.stderr!r}")
        return infos


rnd = random.Random(17)
work = tempfile.mkdtemp(prefix="jar_reader_")
files = os.path.join(work, "files")
os.makedirs(os.path.join(files, "res"))
contents = {
    "Main.class": bytes(rnd.randrange(256) for _ in range(3000)),
    "res/text.txt": ("the quick brown fox\n" * 400).encode(),
    "res/empty.bin": b"",
    "res/mixed.bin": bytes(rnd.choice(b"abcdef0123456789") for _ in range(20000)),
}
for name, data in contents.items():
    with open(os.path.join(files, name), "wb") as f:
        f.write(data)

# Python's zipfile: stored and deflated entries, an empty one, a UTF-8 name, a full comment.
py_jar = os.path.join(work, "python.jar")
with zipfile.ZipFile(py_jar, "w") as zf:
    for k, (name, data) in enumerate(contents.items()):
        zf.writestr(name, data, zipfile.ZIP_DEFLATED if k % 2 else zipfile.ZIP_STORED)
    zf.writestr("res/\u00c4pfel.txt", "Äpfel".encode(), zipfile.ZIP_DEFLATED)
    zf.comment = b"C" * 65535
expect_same_entries(py_jar, "zipfile")

# Info-ZIP zip: deflated, stored (-0), written to a pipe (data descriptors), with a comment.
def info_zip(name, *options, stream=False, comment=None):
    path = os.path.join(work, name)
    names = sorted(contents)
    if stream:
        r = subprocess.run(["zip", "-q", *options, "-", *names], cwd=files, check=True,
                           stdout=subprocess.PIPE)
        with open(path, "wb") as out:
            out.write(r.stdout)
    else:
        subprocess.run(["zip", "-q", *options, path, *names], cwd=files, check=True)
    if comment is not None:
        subprocess.run(["zip", "-q", "-z", path], input=comment, cwd=files, check=True)
    return path

expect_same_entries(info_zip("zip-deflated.jar"), "zip")
expect_same_entries(info_zip("zip-stored.jar", "-0"), "zip -0")
streamed = info_zip("zip-streamed.jar", stream=True)
with zipfile.ZipFile(streamed) as zf:
    check(all(i.flag_bits & 8 for i in zf.infolist()), "zip to a pipe writes data descriptors")
expect_same_entries(streamed, "zip to a pipe")
expect_same_entries(info_zip("zip-comment.jar", comment=b"an archive comment\n" * 2000),
                    "zip -z")

# OpenJDK's jar tool: its manifest found ignoring case.
jdk_jar = os.path.join(work, "jdk.jar")
subprocess.run(["jar", "cf", jdk_jar, "-C", files, "."], check=True)
expect_same_entries(jdk_jar, "jar")
with zipfile.ZipFile(jdk_jar) as zf:
    manifest = zf.read("META-INF/MANIFEST.MF")
r = jartool("cat", jdk_jar, "meta-inf/manifest.mf", "ignore-case")
check(r.returncode == 0 and r.stdout == manifest, "manifest found ignoring case")
check(jartool("cat", jdk_jar, "meta-inf/manifest.mf").returncode == 3, "exact lookup misses")
check(jartool("cat", py_jar, "res/\u00e4pfel.txt", "ignore-case").returncode == 3,
      "no folding of non-ASCII letters")

# Names are UTF-8 (four-byte forms too); one that is not well-formed is no entry: a byte
# that starts no form, a surrogate in three bytes (modified UTF-8's form), an overlong '/'.
names_jar = os.path.join(work, "names.jar")
bad = [b"\xff\xfe\xfd", b"\xed\xa0\x81", b"\xc0\xaf\x21"]
with zipfile.ZipFile(names_jar, "w") as zf:
    zf.writestr("res/\U00010400\u00e9.txt", b"four and two")
    for k in range(len(bad)):
        zf.writestr("bad%d/###.txt" % k, b"bad")
names_bytes = bytearray(open(names_jar, "rb").read())
for k, form in enumerate(bad):
    for at in [i for i in range(len(names_bytes)) if names_bytes.startswith(b"bad%d/###" % k, i)]:
        names_bytes[at + 5:at + 8] = form
with open(names_jar, "wb") as f:
    f.write(names_bytes)
r = jartool("list", names_jar)
check(r.returncode == 0 and [line.split(" ")[0] for line in r.stdout.decode(errors="replace").splitlines()]
      == ["res/\U00010400\u00e9.txt"], f"names not UTF-8 are no entries: {r.stdout!r}")
r = jartool("cat", names_jar, "res/\U00010400\u00e9.txt")
check(r.returncode == 0 and r.stdout == b"four and two", f"a four-byte name reads: {r.stderr!r}")

empty = os.path.join(work, "empty.jar")
zipfile.ZipFile(empty, "w").close()
r = jartool("list", empty)
check(r.returncode == 0 and r.stdout == b"", "an archive of no entries lists nothing")

# Damaged archives: (label, mutation of a one-entry deflated archive, command, expected text).
base_path = os.path.join(work, "base.jar")
with zipfile.ZipFile(base_path, "w", zipfile.ZIP_DEFLATED) as zf:
    zf.writestr("a.txt", contents["res/mixed.bin"])
base = open(base_path, "rb").read()
central = base.rindex(b"PK\x01\x02")
data_at = 30 + len("a.txt")


def patched(data, at, fmt, value):
    data = bytearray(data)
    struct.pack_into(fmt, data, at, value)
    return bytes(data)


compressed_size = struct.unpack_from("<I", base, central + 20)[0]
cases = [
    ("not a ZIP", bytes(rnd.randrange(256) for _ in range(5000)), "list",
     "java.io.IOException: Invalid ZIP header"),
    ("shorter than an end record", b"PK\x05\x06", "list", "java.io.IOException: Invalid ZIP header"),
    ("end record beyond the comment range", base + b"\0" * 65536, "list",
     "java.io.IOException: Invalid ZIP header"),
    ("bad directory signature", patched(base, central, "<I", 0x02014b51), "list",
     "java.io.IOException: Invalid ZIP header"),
    ("directory past the end", patched(base, len(base) - 6, "<I", len(base) + 100), "list",
     "java.io.EOFException"),
    ("bad local signature", patched(base, 0, "<I", 0x04034b51), "cat",
     "java.io.IOException: Invalid File Header"),
    ("local method differs", patched(base, 8, "<H", 0), "cat",
     "java.io.IOException: Compression methods don't match"),
    ("unknown method", patched(patched(base, 8, "<H", 12), central + 10, "<H", 12), "cat",
     "java.io.IOException: Unknown compression method 12"),
    ("bad CRC", patched(base, central + 16, "<I", 0x12345678), "cat",
     "java.io.IOException: Bad File CRC"),
    ("damaged deflate data", patched(base, data_at, "<B", 0xFF), "cat",
     "java.io.IOException: inflate failed"),
    ("deflate stream cut short", patched(base, central + 20, "<I", compressed_size // 2), "cat",
     "java.io.EOFException"),
    ("data past the end", patched(base, central + 20, "<I", 0x7FFFFFF0), "cat",
     "java.io.EOFException"),
    ("size no deflate stream reaches", patched(base, central + 24, "<I", 0xFFFFFFF0), "cat",
     "java.io.EOFException"),
]
for label, data, command, text in cases:
    path = os.path.join(work, "damaged.jar")
    with open(path, "wb") as f:
        f.write(data)
    r = jartool(*([command, path, "a.txt"] if command == "cat" else [command, path]))
    got = r.stderr.decode().strip()
    check(r.returncode == 1 and got == text, f"{label}: {r.returncode} {got!r}, wanted {text!r}")
# An entry read whole may not be larger than the heap, however well it compresses: 9 MB of
# zeros deflate to 9 KB.
bomb = os.path.join(work, "bomb.jar")
with zipfile.ZipFile(bomb, "w") as zf:
    zf.writestr("zeros.bin", bytes(9 << 20), zipfile.ZIP_DEFLATED)
r = jartool("cat", bomb, "zeros.bin")
check(r.returncode == 1 and r.stderr.decode().strip() == "java.io.IOException: Entry too large",
      f"an entry past the heap: {r.returncode} {r.stderr!r}")
r = jartool("list", os.path.join(work, "absent.jar"))
check(r.returncode == 1 and r.stderr.decode().strip() == "java.io.IOException",
      f"absent file: {r.stderr!r}")

shutil.rmtree(work)
print(f"{'FAILED' if failures else 'passed'}: {len(failures)} failures")
sys.exit(1 if failures else 0)
