#!/usr/bin/env python3
"""A store of many small records, written in one process and read in the next.

    many_records_test.py HOME RUNTIME...

RUNTIME runs rms.ManyRecords in the instance directory HOME. With the default heap, 150 000
records of 10 to 100 bytes are added, then read back by ID and through an enumeration by a
second process, and a spread of them by ID by a third with the smallest heap "-heapsize"
takes (far more records than that heap's own bound). With the smallest heap, 12-byte
records are added until the store refuses one with RecordStoreFullException (its bound),
and a second process with
the same heap reads every record it accepted; then, with that heap (and so the smallest
tables of where records lie), records are replaced, deleted and added at random in a store of
a few thousand, and every record is checked, and the close packs the store within that
heap. Last, with that heap, 24 records of 48 000 bytes (each about as long as what a sort
may hold) are sorted, then sorted again with a record changed, then one deleted, by the
comparator while the parts are merged."""
import os
import shutil
import subprocess
import sys

SMALLEST_HEAP = ["-heapsize", "512K"]


def run(home, runtime, heap, *args):
    """The program's last console line; fails the test on any other ending."""
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    done = subprocess.run(runtime + heap + list(args), env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace", timeout=600)
    lines = [line[6:] if line.startswith("[JAVA]") else line for line in done.stdout.splitlines()]
    if done.returncode != 0 or not lines:
        print("\n".join(lines[-40:]))
        sys.exit("FAIL: %s ended with status %d" % (" ".join(args), done.returncode))
    print(" ".join(heap + list(args)) + ": " + lines[-1])
    return lines[-1]


def expect(what, expected, actual):
    if expected != actual:
        sys.exit("FAIL: %s: expected %r, got %r" % (what, expected, actual))


def main():
    home, runtime = sys.argv[1], sys.argv[2:]
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    count = 150000
    expect("adding", "added %d room" % count, run(home, runtime, [], "add", str(count), "mixed"))
    expect("reading", "read %d" % count, run(home, runtime, [], "read", str(count), "mixed"))
    expect("reading with the smallest heap", "sampled %d" % count,
           run(home, runtime, SMALLEST_HEAP, "sample", str(count), "mixed"))

    shutil.rmtree(home)
    os.makedirs(home)
    added = run(home, runtime, SMALLEST_HEAP, "add", "10000000", "12").split()
    if len(added) != 3 or added[0] != "added" or added[2] != "full" or int(added[1]) < 1000:
        sys.exit("FAIL: the small heap's store ended with %r" % " ".join(added))
    expect("reading", "read " + added[1], run(home, runtime, SMALLEST_HEAP, "read", added[1], "12"))
    expect("churning", "churned 4000", run(home, runtime, SMALLEST_HEAP, "churn", "4000", "-"))

    shutil.rmtree(home)
    os.makedirs(home)
    expect("sorting long records", "longsorted 24",
           run(home, runtime, SMALLEST_HEAP, "longsort", "24", "-"))
    # A third as long: parts of two records, the last of which stays held for the merges
    # and lets its records go for the other parts' heads.
    shutil.rmtree(home)
    os.makedirs(home)
    expect("sorting records a third as long", "longsorted 24",
           run(home, runtime, SMALLEST_HEAP, "longsort", "24", "16000"))
    print("PASS")


if __name__ == "__main__":
    main()
