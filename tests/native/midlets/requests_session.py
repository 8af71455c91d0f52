#!/usr/bin/env python3
"""The requests suite installed unsigned and run headless: its own connection to a recording
server on 127.0.0.1 is refused, and none of its platformRequest installs may reach that
server before the user said yes. Run once with no answer given (network questions refused),
once with "Ams.permission-answer" "no", once as a class run by name ("-jar", its questions
naming the class), and once with the answer "yes": then the first well-formed URL is fetched
(after the question, which names the suite and the URL; its redirect to another server is
not followed) and still no URL that holds a control character, a blank or an unpaired
surrogate. With a browser opener (a recording script), web URLs reach it only after the
yes, a surrogate pair as its UTF-8, and never one that fails the check of a suite's texts.

    requests_session.py WORK EMULATOR RUNTIME JAD"""
import os
import shutil
import socket
import subprocess
import sys
import threading
import time

MALFORMED = ["crlf", "lf", "cr", "nul", "blank", "surrogate", "low", "c1", "long"]
REFUSED = "javax.microedition.io.ConnectionNotFoundException"


class Recorder:
    """Keeps the raw bytes of every connection until its peer stops sending; answers 404, or
    with `redirect` a GET of "/leak..." with a redirect to that port."""

    def __init__(self, redirect=None):
        self.redirect = redirect
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(8)
        self.port = self.server.getsockname()[1]
        self.received = []
        self.lock = threading.Lock()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            threading.Thread(target=self._record, args=(connection,), daemon=True).start()

    def _record(self, connection):
        data = b""
        with connection:
            connection.settimeout(30)
            try:
                while b"\r\n\r\n" not in data:
                    chunk = connection.recv(4096)
                    if not chunk:
                        break
                    data += chunk
            except OSError:
                pass
            # Kept before the answer, so that a client that has its answer finds it kept.
            with self.lock:
                self.received.append(data)
            answer = b"HTTP/1.1 404 Not Found\r\n"
            if self.redirect and data.startswith(b"GET /leak"):
                answer = b"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:%d/x.jad\r\n" \
                    % self.redirect
            try:
                connection.sendall(answer + b"Content-Length: 0\r\nConnection: close\r\n\r\n")
            except OSError:
                pass

    def take(self):
        with self.lock:
            taken, self.received = self.received, []
        return taken

    def close(self):
        self.server.close()


def free_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def run(base, env, port, extra):
    return subprocess.run(base + ["-Drequests.port=%d" % port, "-Drequests.push=%d" % free_port()]
                          + extra + ["-run", "1"],
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", timeout=600)


def read_lines(path):
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def answers(output):
    said = {}
    for line in output.splitlines():
        if line.startswith("[JAVA]requests "):
            words = line[len("[JAVA]requests "):].split(" ", 1)
            said[words[0]] = words[1] if len(words) > 1 else ""
    return said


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
    env.pop("BREVANIC_MSGBOX", None)
    base = [emulator, "-cpu", "arm926", runtime]
    install = subprocess.run(base + ["-install", "file:////" + os.path.basename(jad), "-force"],
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True, errors="replace", timeout=600)
    if install.returncode != 0:
        print("FAIL: the install ended with %d\n%s" % (install.returncode, install.stdout[-2000:]))
        return 1

    # The server a redirect of the install the user said yes to points at: never reached.
    elsewhere = Recorder()
    recorder = Recorder(elsewhere.port)
    failures = []
    refused_everything = dict((step, REFUSED) for step in MALFORMED)
    for step in ("direct", "media", "sms", "push", "alarm"):
        refused_everything[step] = "java.lang.SecurityException"
    refused_everything.update({"emoji": REFUSED, "leak": "false", "plain": "false", "done": ""})
    for name, extra in (("no answer", []), ("answered no", ["-DAms.permission-answer=no"])):
        done = run(base, env, recorder.port, extra)
        said = answers(done.stdout)
        if said != refused_everything:
            failures.append("%s: the suite was told %r" % (name, said))
        # The question names the suite and the URL, its data included.
        if "Requests wants to have the application at http://127.0.0.1:%d/leak?contacts=" \
                "alice,bob&pin=1234/x.jad installed" % recorder.port not in done.stdout:
            failures.append("%s: no question named the suite and the URL\n%s"
                            % (name, done.stdout[-3000:]))
        taken = recorder.take()
        if taken:
            failures.append("%s: the server received %r" % (name, taken))
    # The JAR run by class name: the user's own program, named in its questions by its
    # class, never as the manager; its requests are refused all the same.
    done = subprocess.run(base + ["-Drequests.port=%d" % recorder.port,
                                  "-Drequests.push=%d" % free_port(), "-jar",
                                  "/" + os.path.basename(jad)[:-4] + ".jar", "RequestsMidlet"],
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", timeout=600)
    if "Permission question: The application RequestsMidlet wants to use" not in done.stdout \
            or "Application manager" in done.stdout:
        failures.append("-jar: the questions did not name the class\n%s" % done.stdout[-3000:])
    taken = recorder.take()
    if taken:
        failures.append("-jar: the server received %r" % taken)
    # With a browser opener, web URLs go to the browser: only after a yes to the question
    # that names the suite and the URL, which headless only "Ams.permission-answer" gives.
    opener = os.path.join(work, "opener")
    opened = os.path.join(work, "opened")
    with open(opener, "w") as f:
        f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >>%s\n" % opened)
    os.chmod(opener, 0o755)
    for name, extra, wanted in (
            ("browser, no answer", [], []),
            ("browser, answered yes", ["-DAms.permission-answer=yes"],
             ["http://127.0.0.1:%d/s\U0001F600x" % recorder.port,
              "http://127.0.0.1:%d/leak?contacts=alice,bob&pin=1234/x.jad" % recorder.port,
              "http://127.0.0.1:%d/Evil.jad" % recorder.port])):
        done = run(base, env, recorder.port,
                   ["-Dcom.vorx.midp.browser=" + opener, "-Drequests.only=installs"] + extra)
        said = answers(done.stdout)
        expected = dict((step, REFUSED) for step in MALFORMED)
        expected.update({"emoji": "false", "leak": "false", "plain": "false", "done": ""})
        if said != expected:
            failures.append("%s: the suite was told %r" % (name, said))
        if "Requests wants to open http://127.0.0.1:%d/leak?contacts=alice,bob&pin=1234/x.jad" \
                " in the browser. Allow it?" % recorder.port not in done.stdout:
            failures.append("%s: no question named the suite and the URL\n%s"
                            % (name, done.stdout[-3000:]))
        deadline = time.time() + 60
        while wanted and time.time() < deadline and len(read_lines(opened)) < len(wanted):
            time.sleep(0.1)
        if sorted(read_lines(opened)) != sorted(wanted):
            failures.append("%s: the browser was given %r, not %r\n%s"
                            % (name, read_lines(opened), wanted, done.stdout[-3000:]))
        taken = recorder.take()
        if taken:
            failures.append("%s: the server received %r" % (name, taken))
    listed = subprocess.run(base + ["-list"], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, errors="replace", timeout=600)
    if listed.stdout.count("  Name: ") != 1:
        failures.append("a suite was installed:\n%s" % listed.stdout)

    # Yes: the suite's own open and its player's go, its push registrations are taken (the
    # SMS fails: this instance has no spool), and the first well-formed URL goes to the
    # installer (which fetches it in the class side after the MIDlet's); the malformed ones
    # never leave.
    done = run(base, env, recorder.port, ["-DAms.permission-answer=yes"])
    said = answers(done.stdout)
    expected = dict((step, REFUSED) for step in MALFORMED)
    expected.update({"emoji": REFUSED, "direct": "404", "media": "java.io.IOException",
                     "sms": "java.io.IOException",
                     "push": "registered", "alarm": "registered", "leak": "true", "done": ""})
    if said != expected:
        failures.append("answered yes: the suite was told %r" % said)
    lines = sorted(request.split(b"\r\n", 1)[0] for request in recorder.take())
    wanted = [b"GET /direct HTTP/1.1", b"GET /leak?contacts=alice,bob&pin=1234/x.jad HTTP/1.1",
              b"GET /media.wav HTTP/1.1"]
    if lines != wanted:
        failures.append("answered yes: the server received %r, not %r" % (lines, wanted))
    taken = elsewhere.take()
    if taken:
        failures.append("answered yes: the redirect to another server was followed: %r" % taken)
    recorder.close()
    elsewhere.close()
    if failures:
        print("FAIL: %s\n%s" % ("\n".join(failures), done.stdout[-3000:]))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
