#!/usr/bin/env python3
"""The PIM MIDlet's suite run by the plain runtime ("-jar") in one instance directory: first
with the permission questions answered no, when opening a list is refused; then three times
with them answered yes, when each run must list the contacts, events and to-dos of the runs
before it (an event of run N repeats weekly N times) and add its own.

    pim_session.py WORK EMULATOR RUNTIME JAR"""
import os
import shutil
import subprocess
import sys


def main():
    work, emulator, runtime, jar = sys.argv[1:5]
    home = os.path.join(work, "home")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(home, "root"))
    shutil.copy(jar, os.path.join(home, "root", "suite.jar"))
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    for run in range(0, 4):
        answer = ["-DAms.permission-answer=yes"] if run else []
        done = subprocess.run([emulator, "-cpu", "arm926", runtime] + answer +
                              ["-jar", "/suite.jar", "PimMidlet"], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              errors="replace", timeout=600)
        lines = [line[6:] for line in done.stdout.splitlines() if line.startswith("[JAVA]pim ")]
        if run == 0:
            if lines != ["pim failed java.lang.SecurityException: Operation not permitted"]:
                print("refused run: %s\n%s" % (lines, done.stdout[-2000:]))
                return 1
            continue
        expected = []
        for kind in ("contact", "event", "todo"):
            for n in range(1, run):
                expected.append("pim have %s run%d%s" % (kind, n,
                                                         " count %d" % n if kind == "event"
                                                         else ""))
        expected.append("pim wrote run%d" % run)
        if done.returncode != 0 or lines != expected:
            print("run %d: status %d\nexpected %s\ngot %s\n%s" % (
                run, done.returncode, expected, lines, done.stdout[-2000:]))
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
