#!/usr/bin/env python3
"""Runs the install harness suite on brevanic.

    run_suite.py HOME FIXTURES TESTS COMMAND...

COMMAND (emulator and a runtime whose image holds the suite) runs harness.Main with the test
classes listed in the file TESTS, in a fresh instance directory HOME whose device root holds
the JAD and JAR pairs of FIXTURES under /fixtures. The suite passes when the report ends with
"N passed, 0 failed" and no line reports a failure; the compiler's warnings and the
application manager's trace may stand between the harness lines."""
import os
import shutil
import subprocess
import sys


def main():
    home, fixtures, listing = sys.argv[1:4]
    runtime = sys.argv[4:]
    with open(listing) as f:
        tests = f.read().split()
    shutil.rmtree(home, ignore_errors=True)
    shutil.copytree(fixtures, os.path.join(home, "root", "fixtures"))
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    done = subprocess.run(runtime + tests, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace")
    report = [line[6:] if line.startswith("[JAVA]") else line
              for line in done.stdout.splitlines()]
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
