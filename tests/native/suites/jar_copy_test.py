#!/usr/bin/env python3
"""The load-optimised copy as the class side writes it (com.vorx.io.JarFile, driven by the
test program JarCopies on the runtime), against Python's zipfile and zlib: zipfile lists the
copy with the source's names, CRCs and sizes, each entry's data read at the offsets zipfile
gives inflates (zlib) to the bytes zipfile reads from the source, poorly compressed entries
are stored, progress and cancellation are as the installer sees them; and archives made by
damaging real ones (Python's zipfile, Info-ZIP zip to a pipe, OpenJDK's jar) either fail with
an IOException or read back equal from their copy.

    jar_copy_test.py <emulator...> -- <JarCopies program runtime>

Prints PASS, or FAIL with the reasons."""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
import zlib

split = sys.argv.index("--")
EMULATOR, PROGRAM = sys.argv[1:split], sys.argv[split + 1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


work = tempfile.mkdtemp(prefix="jar_copy_")
home = os.path.join(work, "home")
root = os.path.join(home, "root")
os.makedirs(root)


def program(*args):
    """Runs JarCopies in an instance of its own: the lines it printed (class code's console
    is the runtime's debug output, each line marked "[JAVA]")."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env.update(BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    r = subprocess.run([*EMULATOR, PROGRAM, *map(str, args)], env=env, capture_output=True,
                       timeout=600)
    check(r.returncode == 0, f"JarCopies {args[:2]} exits {r.returncode}: {r.stderr[-500:]!r}")
    return [line[6:] for line in r.stderr.decode().splitlines() if line.startswith("[JAVA]")]


def copy_entries(path):
    """The copy's entries as zipfile lists them, with their data as the copy holds it read at
    zipfile's offsets (a bare local header: 30 bytes, no name) and inflated by zlib."""
    out = {}
    with open(path, "rb") as f:
        blob = f.read()
    with zipfile.ZipFile(path) as zf:
        for i in zf.infolist():
            at = i.header_offset + 30
            data = blob[at:at + i.compress_size]
            if i.compress_type == zipfile.ZIP_DEFLATED:
                data = zlib.decompress(data, -15)
            # The copy's directory keeps the source's UTF-8 name bytes without the UTF-8 flag,
            # which zipfile then decodes as code page 437.
            name = i.filename if i.flag_bits & 0x800 else i.filename.encode("cp437").decode()
            out[name] = (i, data)
    return out


rnd = random.Random(17)
big = bytes(rnd.randrange(256) for _ in range(1048576))
poor = bytes(rnd.randrange(256) for _ in range(5000))
mixed = bytes(rnd.choice(b"abcdef0123456789") for _ in range(20000))
text = ("the quick brown fox\n" * 400).encode()

# Deflated entries that save less than 5% and are under 1 MB are stored in the copy;
# well-compressed ones and large ones stay deflated; stored ones stay stored.
source = os.path.join(root, "suite.jar")
with zipfile.ZipFile(source, "w") as zf:
    zf.writestr("META-INF/MANIFEST.MF", b"Manifest-Version: 1.0\n", zipfile.ZIP_DEFLATED)
    zf.writestr("Main.class", poor[:3000], zipfile.ZIP_DEFLATED)
    zf.writestr("res/text.txt", text, zipfile.ZIP_DEFLATED)
    zf.writestr("res/poor.bin", poor, zipfile.ZIP_DEFLATED)
    zf.writestr("res/big.bin", big, zipfile.ZIP_DEFLATED)
    zf.writestr("res/stored.bin", mixed, zipfile.ZIP_STORED)
    zf.writestr("res/empty.bin", b"", zipfile.ZIP_STORED)
    zf.writestr("res/\u00c4pfel.txt", "Äpfel".encode(), zipfile.ZIP_DEFLATED)
n = 8
lines = program("copy", "/suite.jar", "/suite.jah", 5)
want_progress = [i * 90 // n for i in range(n)] + [90 + i * 10 // n for i in range(n)]
check(lines == list(map(str, want_progress)) + ["complete"], f"progress {lines}")
with zipfile.ZipFile(source) as src:
    copied = copy_entries(os.path.join(root, "suite.jah"))
    check(list(copied) == [i.filename for i in src.infolist()],
          f"the copy keeps every entry, class files included, in directory order: {list(copied)}")
    methods = {name: info.compress_type for name, (info, _) in copied.items()}
    want_methods = {"META-INF/MANIFEST.MF": 0, "Main.class": 0, "res/text.txt": 8,
                    "res/poor.bin": 0, "res/big.bin": 8, "res/stored.bin": 0, "res/empty.bin": 0,
                    "res/\u00c4pfel.txt": 0}
    check(methods == want_methods, f"copy methods {methods}")
    for name, (info, data) in copied.items():
        s = src.getinfo(name)
        check(info.CRC == s.CRC and info.file_size == s.file_size, f"copy directory of {name}")
        check(data == src.read(s), f"copy data of {name}")
for cancel_at in (40, 95):
    last = next(p for p in want_progress if p >= cancel_at)
    lines = program("copy", "/suite.jar", "/cancelled.jah", 5, cancel_at)
    check(lines[-2:] == [str(last), "cancelled"], f"cancel at {cancel_at}: {lines}")

# Names are UTF-8, four-byte forms too; an entry whose name is not well-formed (here a
# surrogate in three bytes) is no entry, so the copy does not keep it.
with zipfile.ZipFile(os.path.join(root, "names.jar"), "w") as zf:
    zf.writestr("res/\U00010400\u00e9.txt", b"four and two")
    zf.writestr("bad/###.txt", b"bad")
with open(os.path.join(root, "names.jar"), "rb") as f:
    blob = f.read().replace(b"bad/###", b"bad/\xed\xa0\x81")
with open(os.path.join(root, "names.jar"), "wb") as f:
    f.write(blob)
program("copy", "/names.jar", "/names.jah", 5)
copied = copy_entries(os.path.join(root, "names.jah"))
check({name: data for name, (_, data) in copied.items()}
      == {"res/\U00010400\u00e9.txt": b"four and two"}, f"copy of names: {list(copied)}")

# Seeds from real tools, then damaged at random on the runtime.
files = os.path.join(work, "files")
os.makedirs(os.path.join(files, "res"))
for name, data in {"Main.class": poor[:300], "res/text.txt": text[:600], "res/empty.bin": b"",
                   "res/mixed.bin": mixed[:400]}.items():
    with open(os.path.join(files, name), "wb") as f:
        f.write(data)
with zipfile.ZipFile(os.path.join(root, "python.jar"), "w") as zf:
    for k, name in enumerate(sorted(os.listdir(os.path.join(files, "res")))):
        zf.write(os.path.join(files, "res", name), "res/" + name,
                 zipfile.ZIP_DEFLATED if k % 2 else zipfile.ZIP_STORED)
    zf.comment = b"a comment"
piped = subprocess.run(["zip", "-q", "-", "Main.class", "res/text.txt", "res/mixed.bin"],
                       cwd=files, check=True, stdout=subprocess.PIPE).stdout
with open(os.path.join(root, "piped.jar"), "wb") as f:
    f.write(piped)
subprocess.run(["jar", "cf", os.path.join(root, "jdk.jar"), "-C", files, "."], check=True)
seeds = ["/python.jar", "/piped.jar", "/jdk.jar"]
lines = program("mutate", 4000, *seeds)
print("\n".join(lines[-5:]))
summary = re.fullmatch(r"4000 archives: (\d+) refused, (\d+) with an unreadable entry, "
                       r"(\d+) read back equal from their copy, 0 failed", lines[-1] if lines else "")
check(summary is not None, f"damaged archives: {lines[-10:]}")
check(summary is not None and int(summary.group(3)) >= 300,
      f"too few damaged archives read back from their copy: {lines[-1:]}")

shutil.rmtree(work)
print("FAIL" if failures else "PASS")
sys.exit(1 if failures else 0)
