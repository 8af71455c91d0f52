#!/usr/bin/env python3
"""The conformance test runner end to end: "-tck URL" makes the runner install the next
suite from a test server on 127.0.0.1 (a free port), the next class side runs it once and
removes it, and the runner comes back for the next one, until the server answers "not
found" three times in a row, which ends the program. The server hands out two suites. With
"-tck1" the program ends after the first suite's run; in loop mode each suite is only
installed and removed.

    tck_runner_test.py WORK PROBE_JAR EMULATOR... RUNTIME
"""
import http.server
import os
import re
import shutil
import subprocess
import sys
import threading
import zipfile


def jad_for(jar, name, description):
    with zipfile.ZipFile(jar) as archive:
        manifest = archive.read("META-INF/MANIFEST.MF").decode()
    lines = [line for line in manifest.splitlines()
             if line and not line.startswith("Manifest-Version")]
    return "\n".join(lines + ["MIDlet-Jar-URL: " + name,
                              "MIDlet-Jar-Size: %d" % os.path.getsize(jar),
                              "MIDlet-Description: " + description]) + "\n"


def tck_run(work, probe, command, options):
    """One test run against a fresh server and instance: (status, output lines, requests,
    suites left)."""
    home = os.path.join(work, "home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    with open(probe, "rb") as f:
        jar = f.read()
    queue = [jad_for(probe, "probe.jar", "first"), jad_for(probe, "probe.jar", "second")]
    requests = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            requests.append(self.path)
            if self.path == "/test/getNextApp.jad" and queue:
                body, kind = queue.pop(0).encode(), "text/vnd.sun.j2me.app-descriptor"
            elif self.path == "/test/probe.jar":
                body, kind = jar, "application/java-archive"
            else:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/test/getNextApp.jad" % server.server_address[1]
    env = dict(os.environ, BREVANIC_HOME=home)
    env.pop("DISPLAY", None)
    env.pop("BREVANIC_TEST_EXIT", None)
    args = [a.replace("URL", url) for a in options]
    try:
        done = subprocess.run(command + args, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace",
                              timeout=400)
        status = done.returncode
        out = [line[6:] if line.startswith("[JAVA]") else line
               for line in done.stdout.splitlines()]
    except subprocess.TimeoutExpired:
        status, out = None, ["timed out"]
    finally:
        server.shutdown()
    base = os.path.join(home, "root", "Windows", "appdb")
    left = sorted(f for f in os.listdir(base) if re.match(r"s[0-9]+_", f))
    return status, out, requests, left


def main():
    work, probe = sys.argv[1:3]
    command = sys.argv[3:]
    shutil.rmtree(work, ignore_errors=True)
    jad, jar = "/test/getNextApp.jad", "/test/probe.jar"
    cases = [
        # Each suite runs once and is removed; three refusals end the program.
        (["-tck", "URL"], 2, [jad, jar] * 2 + [jad] * 3),
        # Single: the class side after the first suite's run does not come back.
        (["-tck1", "URL"], 1, [jad, jar]),
        # Loop: each suite is only installed and removed.
        (["-DTCKRunnerMIDP.loop=1", "-autotest", "URL"], 0, [jad, jar] * 2 + [jad] * 3),
    ]
    failures = []
    for options, runs, requests in cases:
        status, out, seen, left = tck_run(work, probe, command, options)
        got = len([line for line in out if line == "probe name Probe"])
        if status != 0 or got != runs or seen != requests or left:
            failures.append("%s: status %r, runs %d, requests %r, left %r\n%s" % (
                " ".join(options), status, got, seen, left, "\n".join(out)))
    for failure in failures:
        print("FAIL", failure)
    print("PASS" if not failures else "FAILED")


if __name__ == "__main__":
    main()
