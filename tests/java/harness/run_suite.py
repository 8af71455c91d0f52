#!/usr/bin/env python3
"""Runs a harness suite on brevanic when other console lines may stand between the harness's
own (traces of the record store, the application manager or the compiler).

    run_suite.py [--fixtures DIR] [--property NAME=VALUE]... HOME TESTS COMMAND...

COMMAND (emulator and a runtime whose image holds the suite, with harness.Main as its main
class) runs the test classes TESTS names (a file with one class a line, or "@" and classes
separated by commas) in a fresh instance directory HOME; with --fixtures, the device root
holds a copy of DIR as /fixtures; each --property goes into the instance's registry, "{root}"
in its value standing for the device root's folder on the host. The suite passes when the
report ends with "N passed, 0 failed" for the N tests given, no line reports a failure and
the runtime ends with status 0."""
import os
import shutil
import subprocess
import sys

PROPERTIES_KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties"


def main():
    args = sys.argv[1:]
    fixtures = None
    properties = []
    while args[0] in ("--fixtures", "--property"):
        if args[0] == "--fixtures":
            fixtures = args[1]
        else:
            properties.append(args[1].split("=", 1))
        args = args[2:]
    home, listing, runtime = args[0], args[1], args[2:]
    if listing.startswith("@"):
        tests = listing[1:].split(",")
    else:
        with open(listing) as f:
            tests = f.read().split()
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(os.path.join(home, "root"))
    if fixtures:
        shutil.copytree(fixtures, os.path.join(home, "root", "fixtures"))
    if properties:
        with open(os.path.join(home, "registry.reg"), "w") as f:
            f.write("[%s]\n" % PROPERTIES_KEY)
            for name, value in properties:
                value = value.replace("{root}", os.path.join(home, "root"))
                f.write('"%s"="%s"\n' % (name, value))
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
