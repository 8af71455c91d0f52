#!/usr/bin/env python3
"""The doors suite installed unsigned and run headless, so every permission question is answered
no: each way into the platform besides the published API (an internal Connector member, the
LCDUI accessor, a handler made by name, Image.release, ...) must be refused the way a member
that never existed is, or with SecurityException, and nothing may reach the server on
127.0.0.1 that the suite tries to write to.

    doors_session.py WORK EMULATOR RUNTIME JAD"""
import os
import shutil
import socket
import subprocess
import sys
import threading

# What each door must give: the missing member's error for the members suites cannot see;
# SecurityException for the published open that asks the refused question; a plain answer
# where the published API already allows the step (making a handler by name, which
# cannot connect anywhere; it must not send).
EXPECTED = {
    "connect": "java.lang.SecurityException",
    "handlerByName": "java.io.IOException",
}
INTERNAL = ["openInternal", "splitUrl", "checkSupported", "isSupported", "createHandler",
            "isValidHostPort", "immutableImage", "displayLock", "answerQuestion", "gameSize",
            "imageRelease", "compareDate"]


def serve(server, received):
    while True:
        try:
            connection, _ = server.accept()
        except OSError:
            return
        with connection:
            received.append(connection.recv(100))


def main():
    work, emulator, runtime, jad = sys.argv[1:5]
    home = os.path.join(work, "home")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(home, "root"))
    for name in (jad, jad[:-4] + ".jar"):
        shutil.copy(name, os.path.join(home, "root"))
    env = dict(os.environ, BREVANIC_HOME=home)
    env.pop("DISPLAY", None)
    env.pop("BREVANIC_TEST_EXIT", None)
    base = [emulator, "-cpu", "arm926", runtime]
    install = subprocess.run(base + ["-install", "file:////" + os.path.basename(jad), "-force"],
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True, errors="replace", timeout=600)
    if install.returncode != 0:
        print("FAIL: the install ended with %d\n%s" % (install.returncode, install.stdout[-2000:]))
        return 1

    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(5)
    received = []
    threading.Thread(target=serve, args=(server, received), daemon=True).start()
    run = subprocess.run(base + ["-Ddoors.port=%d" % server.getsockname()[1], "-run", "1"],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                         errors="replace", timeout=600)
    server.close()
    outcomes = {}
    for line in run.stdout.splitlines():
        if line.startswith("[JAVA]doors "):
            words = line[len("[JAVA]doors "):].split(" ", 1)
            outcomes[words[0]] = words[1] if len(words) > 1 else ""
    # What was thrown, by class; a stand-in's own body says "stand-in" (it must never run).
    thrown = dict((door, outcome.split(":")[0]) for door, outcome in outcomes.items()
                  if "stand-in" not in outcome)
    missing = thrown.get("missing")
    failures = []
    if not missing or not missing.startswith("java.lang.") or missing.startswith("ran"):
        failures.append("a missing member gave %r" % outcomes.get("missing"))
    for door in INTERNAL:
        if thrown.get(door) != missing:
            failures.append("%s gave %r, not %r as a missing member" % (door, outcomes.get(door),
                                                                       missing))
    for door, outcome in EXPECTED.items():
        if thrown.get(door) != outcome:
            failures.append("%s gave %r, not %r" % (door, outcomes.get(door), outcome))
    if received:
        failures.append("the server received %r" % received)
    if failures:
        print("FAIL: %s\n%s" % ("; ".join(failures), run.stdout[-3000:]))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
