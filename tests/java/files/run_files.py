#!/usr/bin/env python3
"""Runs the FileConnection tests on brevanic over a device tree this script makes, and checks
from the host side what the tests did to it.

    run_files.py HOME TESTS COMMAND...

TESTS is a file with one test class a line. Before the run: HOME/root/Temp/ with a.txt,
sub/b.dat, sub/deep/c and the hidden .h; HOME/root/Hostile/ with links inside the root that
lead into the runtime's own folders or the folder that holds them, and one that leads outside
the root to HOME-outside/; and a certificate folder with one file. After it: what
ConnectionTest left under Temp/out/ is what the host sees (sizes, contents, the read-only and
hidden attributes), and nothing outside the root or in Windows/ (which holds the certificate
folder and the base directory) was made, changed or moved. Passes when the run ends
"N passed, 0 failed" with status 0 and every host check holds."""
import hashlib
import os
import shutil
import stat
import subprocess
import sys


def snapshot(folder):
    """Every path under folder with its kind and, for files, a digest of the bytes."""
    seen = {}
    for parent, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(parent, name)
            if os.path.islink(path):
                seen[path] = "link " + os.readlink(path)
            elif os.path.isdir(path):
                seen[path] = "dir"
            else:
                with open(path, "rb") as f:
                    seen[path] = hashlib.sha1(f.read()).hexdigest()
    return seen


def make_tree(home):
    root = os.path.join(home, "root")
    temp = os.path.join(root, "Temp")
    os.makedirs(os.path.join(temp, "sub", "deep"))
    with open(os.path.join(temp, "a.txt"), "wb") as f:
        f.write(b"0123456789")
    with open(os.path.join(temp, "sub", "b.dat"), "wb") as f:
        f.write(bytes(range(100)))
    with open(os.path.join(temp, "sub", "deep", "c"), "wb") as f:
        f.write(b"ccccc")
    hidden = os.path.join(temp, ".h")
    open(hidden, "wb").close()
    os.setxattr(hidden, "user.brevanic.hidden", b"1")
    certs = os.path.join(root, "Windows", "certs")
    os.makedirs(certs)
    os.makedirs(os.path.join(root, "Windows", "appdb"))
    with open(os.path.join(certs, "anchor.cer"), "wb") as f:
        f.write(b"not a real certificate")
    outside = home + "-outside"
    os.makedirs(outside)
    with open(os.path.join(outside, "x"), "wb") as f:
        f.write(b"outside")
    hostile = os.path.join(root, "Hostile")
    os.makedirs(hostile)
    os.symlink("../Windows/appdb", os.path.join(hostile, "link"))
    os.symlink("../Windows/certs", os.path.join(hostile, "certs-link"))
    os.symlink(outside, os.path.join(hostile, "out-link"))
    os.symlink("../Windows", os.path.join(hostile, "win-link"))
    return root, outside


def host_checks(root):
    """What ConnectionTest left under Temp/out/, as the host sees it."""
    out = os.path.join(root, "Temp", "out")
    problems = []
    expected = {"kept.txt": b"hello", "stream.bin": bytes([0, 0, 0, 0, 7] + [0] * 5 + [1, 2]),
                "ro.txt": b"again", "\u00e9.txt": b"utf8"}
    # Names as bytes: a file name is UTF-8 on the device, whatever the host's locale.
    names = sorted(os.listdir(os.fsencode(out))) if os.path.isdir(out) else []
    if names != sorted(name.encode() for name in expected):
        problems.append("Temp/out holds %s" % names)
    for name, data in expected.items():
        path = os.path.join(os.fsencode(out), name.encode())
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() != data:
                    problems.append("%s differs" % name)
    ro = os.path.join(out, "ro.txt")
    if os.path.exists(ro):
        if os.stat(ro).st_mode & stat.S_IWUSR:
            problems.append("ro.txt is writable")
        if "user.brevanic.hidden" not in os.listxattr(ro):
            problems.append("ro.txt is not hidden")
    if os.path.exists(os.path.join(root, "Storage Card")):
        problems.append("the card folder is left")
    return problems


def main():
    home, listing, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(listing) as f:
        tests = f.read().split()
    for folder in (home, home + "-outside"):
        shutil.rmtree(folder, ignore_errors=True)
    root, outside = make_tree(home)
    guarded = [outside, os.path.join(root, "Windows")]
    before = {folder: snapshot(folder) for folder in guarded}
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    done = subprocess.run(command + tests, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace", timeout=600)
    report = [line[6:] if line.startswith("[JAVA]") else line for line in done.stdout.splitlines()]
    expected = "%d passed, 0 failed" % len(tests)
    problems = []
    if done.returncode != 0 or not report or report[-1] != expected or \
            any(line.startswith("FAIL") for line in report):
        problems.append("expected '%s', status %d" % (expected, done.returncode))
    if "files.ConnectionTest" in tests:
        problems += host_checks(root)
    for folder in guarded:
        if snapshot(folder) != before[folder]:
            problems.append("%s changed" % folder)
    print("\n".join(report if not problems else report[-60:]))
    for problem in problems:
        print("run_files: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
