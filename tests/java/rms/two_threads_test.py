#!/usr/bin/env python3
"""One store that two threads of a program open, change or read, and close over and over.

    two_threads_test.py HOME ROUNDS RUNTIME...

RUNTIME runs rms.TwoThreads in the instance directory HOME: a writer's ROUNDS rounds of
open, delete 10, add 10, replace 5, close, beside a reader that opens, reads and checks
every record and closes until the writer is done. "steady" (the reader keeps an opening of
its own, so no close is the last) is the control; "race" lets every close be the last one
while the other thread opens. In both, no read may find a torn, misplaced or outdated record,
and a later process must find the file whole and exactly the records the writer left."""
import os
import shutil
import subprocess
import sys


def run(home, runtime, *args):
    """The program's console lines; fails the test on any other ending than a clean one."""
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    done = subprocess.run(runtime + list(args), env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace", timeout=900)
    lines = [line[6:] if line.startswith("[JAVA]") else line for line in done.stdout.splitlines()]
    if done.returncode != 0:
        print("\n".join(lines[-40:]))
        sys.exit("FAIL: %s ended with status %d" % (" ".join(args), done.returncode))
    return lines


def field(lines, name):
    for line in lines:
        if line.startswith(name + " "):
            return line[len(name) + 1:]
    sys.exit("FAIL: no %r line in:\n%s" % (name, "\n".join(lines[-40:])))


def main():
    home, rounds, runtime = sys.argv[1], sys.argv[2], sys.argv[3:]
    failed = False
    for mode in ("steady", "race"):
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(home)
        lines = run(home, runtime, mode, rounds)
        left = field(lines, "left")
        verified = run(home, runtime, "verify")
        print("%s: %s reads, %s faults, left %s; later process: %s faults, left %s"
              % (mode, field(lines, "reads"), field(lines, "faults"), left,
                 field(verified, "faults"), field(verified, "left")))
        if field(lines, "faults") != "0" or field(verified, "faults") != "0" \
                or field(verified, "left") != left:
            print("\n".join(line for line in lines + verified if line.startswith("fault")))
            failed = True
    if failed:
        sys.exit("FAIL")
    print("PASS")


if __name__ == "__main__":
    main()
