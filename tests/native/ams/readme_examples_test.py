#!/usr/bin/env python3
"""The README's command-line examples, run as they stand on a fresh instance directory:
the "scripts/run ..." lines of its example block, with scripts/run replaced by the runtime,
in a folder that holds the build's demo suite where the README's paths expect it, and the
web server of the example served from that folder on a free port (each with a -snapshot
beside it, which says when the screen is up). Each must succeed; "-run" runs the MIDlet
until the test stops the program.

    readme_examples_test.py README WORK DEMO_DIR EMULATOR... RUNTIME
"""
import functools
import http.server
import os
import shutil
import signal
import subprocess
import sys
import threading
import time


def examples(readme):
    """The command lines of the README's first block of "scripts/run -..." lines."""
    block = []
    with open(readme, encoding="utf-8") as text:
        for line in text:
            if line.startswith("    scripts/run -"):
                block.append(line.split()[1:])
            elif block:
                break
    return block


def main():
    readme, work, demo = sys.argv[1:4]
    command = sys.argv[4:]
    shutil.rmtree(work, ignore_errors=True)
    apps = os.path.join(work, "build", "host", "apps")
    os.makedirs(apps)
    for name in ("demo.jad", "demo.jar"):
        shutil.copy(os.path.join(demo, name), apps)
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=apps)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    env = dict(os.environ, BREVANIC_HOME=os.path.join(work, "home"))
    env.pop("DISPLAY", None)
    env.pop("BREVANIC_TEST_EXIT", None)

    failures = []
    lines = examples(readme)
    if len(lines) < 4:
        failures.append("the README's example block not found: %r" % lines)
    log_path = os.path.join(work, "log")
    for args in lines:
        args = [a.replace("127.0.0.1:8080", "127.0.0.1:%d" % port) for a in args]
        # A snapshot at start (a native option beside the example's) says the screen is up.
        command_line = command + args + ["-snapshot", os.path.join(work, "shot.png")]
        with open(log_path, "w") as log:
            process = subprocess.Popen(command_line, cwd=work, env=env, stdout=log,
                                       stderr=subprocess.STDOUT)
        running = True
        if args[0] == "-run":
            # The MIDlet runs until the program is stopped: once the screen is up and two
            # seconds more, it must still run; SIGTERM then ends it in order.
            deadline = time.time() + 120
            while process.poll() is None and time.time() < deadline and \
                    "SNAPSHOT " not in open(log_path, errors="replace").read():
                time.sleep(0.2)
            time.sleep(2)
            running = process.poll() is None
            process.send_signal(signal.SIGTERM)
        process.wait(timeout=240)
        out = open(log_path, errors="replace").read()
        ok = running and process.returncode == 0 and "rror" not in out
        if args[0] == "-list":
            ok = ok and "[JAVA]  Name: Brevanic Demo" in out
        if not ok:
            failures.append("FAIL scripts/run %s: status %d, %r" % (" ".join(args),
                                                                   process.returncode, out))
    server.shutdown()
    for failure in failures:
        print(failure)
    print("PASS" if not failures else "%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
