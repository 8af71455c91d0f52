#!/usr/bin/env python3
"""The README's command-line examples, run as they stand, in the README's order, on a fresh
instance directory after its "Getting started" (the first start, which preinstalls the
demo suite): the "scripts/run ..." lines of its example block, with scripts/run replaced by
the runtime, in a folder that holds the build's demo suite where the README's paths expect
it, and the web server the README names for the HTTP example started as it says, on a free
port in place of 8080 (each with a -snapshot beside it, which says when the screen is up).
Each must succeed and say what it did on standard output; "-run" runs the MIDlet until
the test stops the program.

    readme_examples_test.py README WORK DEMO_DIR EMULATOR... RUNTIME
"""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time


def examples(readme):
    """The command lines of the README's first block of "scripts/run -..." lines, and the
    web server's command line the text around it names."""
    block = []
    server = None
    with open(readme, encoding="utf-8") as text:
        for line in text:
            found = re.search(r"`(python3 -m http\.server [^`]*)`", line)
            if found and server is None:
                server = found.group(1).split()
            if line.startswith("    scripts/run -"):
                block.append(line.split()[1:])
            elif block:
                break
    return block, server


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(condition, seconds):
    deadline = time.time() + seconds
    while not condition() and time.time() < deadline:
        time.sleep(0.2)
    return condition()


def serving(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def main():
    readme, work, demo = sys.argv[1:4]
    command = sys.argv[4:]
    shutil.rmtree(work, ignore_errors=True)
    apps = os.path.join(work, "build", "host", "apps")
    os.makedirs(apps)
    for name in ("demo.jad", "demo.jar"):
        shutil.copy(os.path.join(demo, name), apps)
    home = os.path.join(work, "home")
    env = dict(os.environ, BREVANIC_HOME=home)
    env.pop("DISPLAY", None)
    env.pop("BREVANIC_TEST_EXIT", None)
    failures = []
    lines, server_line = examples(readme)
    if len(lines) < 4:
        failures.append("the README's example block not found: %r" % lines)
    port = free_port()
    server = None
    if server_line is None or "8080" not in server_line:
        failures.append("the README names no web server on port 8080 for its HTTP example")
    else:
        server = subprocess.Popen([sys.executable if a == "python3" else a.replace("8080", str(port))
                                   for a in server_line], cwd=work, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        if not wait_for(lambda: serving(port), 30):
            failures.append("the README's web server does not serve: %r" % server_line)

    log_path = os.path.join(work, "log")
    shot = os.path.join(work, "shot.png")

    def run(args, until_stopped, ready=lambda: True):
        """Status, standard output and standard error of the runtime with the arguments; one
        run until the program is stopped shows its screen and, once it is `ready` and two
        seconds later, still runs."""
        with open(log_path, "w") as log, open(log_path + ".out", "w") as out:
            process = subprocess.Popen(command + args + ["-snapshot", shot], cwd=work, env=env,
                                       stdout=out, stderr=log)
        running = True
        if until_stopped:
            wait_for(lambda: process.poll() is not None
                     or "SNAPSHOT " in open(log_path, errors="replace").read(), 120)
            wait_for(lambda: process.poll() is not None or ready(), 120)
            time.sleep(2)
            running = process.poll() is None
            process.send_signal(signal.SIGTERM)
        process.wait(timeout=240)
        return (running and process.returncode == 0, open(log_path + ".out").read().splitlines(),
                open(log_path, errors="replace").read())

    # Getting started: scripts/run's first start of a new instance preinstalls the demo.
    preinstall = os.path.join(home, "root", "Windows", "JPreinstall")
    os.makedirs(preinstall)
    for name in ("demo.jad", "demo.jar"):
        shutil.copy(os.path.join(demo, name), preinstall)
    database = os.path.join(home, "root", "Windows", "appdb", "selector.utf")

    def installed():
        return os.path.exists(database) and b"Brevanic Demo" in open(database, "rb").read()

    ok, out, err = run([], True, installed)
    ok = ok and installed()
    if not ok:
        failures.append("FAIL the first start: %r %r" % (out, err))

    said = {"-install": ["Installed Brevanic Demo as suite 1"], "-remove": ["Removed suite 1"],
            "-run": []}
    for args in lines:
        args = [a.replace("127.0.0.1:8080", "127.0.0.1:%d" % port) for a in args]
        ok, out, err = run(args, args[0] == "-run")
        if args[0] == "-list":
            ok = ok and "  Name: Brevanic Demo" in out
        else:
            ok = ok and out == said.get(args[0])
        if not ok or "rror" in err:
            failures.append("FAIL scripts/run %s: %r %r" % (" ".join(args), out, err))
    if server is not None:
        server.terminate()
        server.wait()
    for failure in failures:
        print(failure)
    print("PASS" if not failures else "%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
