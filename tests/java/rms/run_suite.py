#!/usr/bin/env python3
"""Runs the record-store harness suite on brevanic.

    run_suite.py HOME TESTS COMMAND...

COMMAND (emulator and a runtime whose image holds the suite) runs harness.Main with the test
classes TESTS names (a file with one class a line, or "@" and classes separated by commas)
in a fresh instance directory HOME. The suite passes
when the report ends with "N passed, 0 failed" for the N tests given and no line reports a
failure. Other console lines (the store's trace of replaced records) are allowed, which is
why the suite does not go through the exact comparison of the other harness suites."""
import os
import shutil
import subprocess
import sys


def main():
    home = sys.argv[1]
    if sys.argv[2].startswith("@"):
        tests = sys.argv[2][1:].split(",")
    else:
        with open(sys.argv[2]) as listing:
            tests = listing.read().split()
    runtime = sys.argv[3:]
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    done = subprocess.run(runtime + tests, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace")
    lines = [line[6:] if line.startswith("[JAVA]") else line
             for line in done.stdout.splitlines()]
    report = [line for line in lines if not line.startswith("setRecord: ")]
    expected = "%d passed, 0 failed" % len(tests)
    failures = [line for line in report if line.startswith("FAIL")]
    if done.returncode != 0 or failures or not report or report[-1] != expected:
        print("\n".join(report[-60:]))
        print("run_suite: expected '%s', status %d" % (expected, done.returncode))
        return 1
    print("\n".join(report))
    return 0


if __name__ == "__main__":
    sys.exit(main())
