#!/usr/bin/env python3
"""Kept-updated enumerations beside threads that change their store.

    enumeration_storm_test.py HOME ROUNDS RUNTIME...

RUNTIME runs rms.EnumerationStorm in the instance directory HOME, once "churn" (two writers,
a thread rebuilding enumerations with a filter and a comparator and switching their keeping
up off and on, a walker) and once "newest" (an adder beside a deleter of the newest record),
ROUNDS rounds each; after every round each enumeration must match a fresh read of the
store. A deadlock hangs the run until the test's time-out."""
import os
import shutil
import subprocess
import sys


def main():
    home, rounds, runtime = sys.argv[1], sys.argv[2], sys.argv[3:]
    failed = False
    for mode in ("churn", "newest"):
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(home)
        env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
        env.pop("DISPLAY", None)
        done = subprocess.run(runtime + [mode, rounds], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace")
        lines = [line[6:] if line.startswith("[JAVA]") else line
                 for line in done.stdout.splitlines()]
        summary = [line for line in lines if line.startswith(("checked ", "faults "))]
        print("%s: %s" % (mode, ", ".join(summary) or "no summary"))
        if done.returncode != 0 or "faults 0" not in summary:
            print("\n".join(lines[-40:]))
            failed = True
    if failed:
        sys.exit("FAIL")
    print("PASS")


if __name__ == "__main__":
    main()
