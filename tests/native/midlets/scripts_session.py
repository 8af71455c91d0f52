#!/usr/bin/env python3
"""The scripts suite (tests/java/midlets/scripts): MIDlets, the helper classes they load by
name and the methods that throw named in Latin-1, Cyrillic and CJK letters, installed from
its JAD by the command line and run in one instance directory.

    scripts_session.py WORK EMULATOR RUNTIME JAD names    each MIDlet runs: it names its own
        class, finds the suite's other MIDlets and its helper by name, and the stack trace
        its helper throws names the methods and classes on the way
    scripts_session.py WORK EMULATOR RUNTIME JAD heaps    the first MIDlet runs with the
        smallest heap "-heapsize" takes and a few larger ones, and takes 192 KB in each"""
import os
import shutil
import subprocess
import sys

# MIDlet number -> its class, helper, helper's throwing method, its own method calling it.
SCRIPTS = {
    1: ("Jéu", "café.Données", "échec", "appeler"),
    2: ("Игра", "Данные", "сбой", "вызвать"),
    3: ("游戏", "数据", "失败", "调用"),
}
# The console writes each byte a MIDlet prints as the character of that value (the device's
# encoding is Latin-1): the MIDlets print UTF-8 instead, which the session decodes.
UTF8 = "-Dmicroedition.encoding=UTF-8"
# The smallest heap, a page above it, and steps up to half the largest.
HEAPS = ["512K", "516K", "640K", "1M", "4M"]


class Session:
    def __init__(self, work, emulator, runtime):
        self.home = os.path.join(work, "home")
        self.command = [emulator, "-cpu", "arm926", runtime]
        self.failures = []

    def run(self, *args):
        """Status and lines (the console's "[JAVA]" taken off) of one run."""
        env = dict(os.environ, BREVANIC_HOME=self.home)
        env.pop("DISPLAY", None)
        env.pop("BREVANIC_TEST_EXIT", None)
        done = subprocess.run(self.command + list(args), env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=600)
        lines = []
        for line in done.stdout.decode("utf-8", errors="replace").splitlines():
            if line.startswith("[JAVA]"):
                # The console shows each byte as the character of that value.
                line = line[6:].encode("latin-1", "replace").decode("utf-8", "replace")
            lines.append(line)
        return done.returncode, lines

    def fail(self, what, lines):
        self.failures.append("FAIL %s\n  | %s" % (what, "\n  | ".join(lines[-30:])))

    def install(self, jad):
        shutil.rmtree(self.home, ignore_errors=True)
        os.makedirs(os.path.join(self.home, "root"))
        for path in (jad, jad[:-1] + "r"):
            shutil.copy(path, os.path.join(self.home, "root"))
        status, lines = self.run("-install", "file:////" + os.path.basename(jad), "-force")
        if status != 0 or "Installed Scripts as suite 1" not in lines:
            self.fail("install ended with %d" % status, lines)
            return False
        return True

    def names(self):
        for number, (midlet, helper, method, caller) in SCRIPTS.items():
            status, lines = self.run(UTF8, "-run", "1", "-midletNum", str(number))
            expected = ["scripts class " + midlet] + [
                "scripts found " + m for m, _, _, _ in SCRIPTS.values()] + [
                "scripts loaded " + helper,
                "java.lang.RuntimeException: " + method,
                "\tat %s.%s" % (helper, method),
                "\tat %s.run" % helper,
                "\tat ScriptMidlet.run",
                "\tat %s.%s" % (midlet, caller),
                "\tat %s.exercise" % midlet]
            seen = [l for l in lines if l.startswith("scripts ") or l.startswith("java.")
                    or l.startswith("\tat ")]
            if status != 0 or seen[:len(expected)] != expected:
                self.fail("MIDlet %d (%s): status %d, expected the lines\n  | %s" % (
                    number, midlet, status, "\n  | ".join(expected)), lines)

    def heaps(self):
        for heap in HEAPS:
            status, lines = self.run(UTF8, "-heapsize", heap, "-run", "1", "-midletNum", "1")
            shown = [l for l in lines if l.startswith(("scripts heap ", "scripts room "))]
            print("-heapsize %s: %s" % (heap, "; ".join(shown)))
            if status != 0 or "scripts room 196608" not in lines:
                self.fail("-heapsize %s: status %d, no room to run" % (heap, status), lines)


def main():
    work, emulator, runtime, jad, part = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    session = Session(work, emulator, runtime)
    if session.install(jad):
        getattr(session, part)()
    for failure in session.failures:
        print(failure)
    print("FAIL" if session.failures else "PASS")
    return 1 if session.failures else 0


if __name__ == "__main__":
    sys.exit(main())
