#!/usr/bin/env python3
"""Over-the-air installs on the runtime's command line, headless, against real servers on
the loopback: nginx serves the JAD and JAR pairs of tests/java/install (make_suites.py) with
the redirects and basic authentication of its own configuration, a Python server misbehaves
on purpose (a JAR cut short, a length that lies, a 503 with Retry-After, a compressed JAR),
and a Python sink takes the install and delete notifications (another never answers).

    ota_session.py <emulator> <runtime> <fixtures>

Ends with "PASS", or "FAIL: ..." and the runtime's output."""
import os
import re
import shutil
import signal
import socketserver
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402
from servers import serve  # noqa: E402

NOTIFICATIONS = []  # (path, headers, body)


def _request(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(4096)
        if not chunk:
            break
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0") or 0)
    while len(body) < length:
        chunk = sock.recv(4096)
        if not chunk:
            break
        body += chunk
    return lines[0], headers, body


class Sink(socketserver.BaseRequestHandler):
    def handle(self):
        line, headers, body = _request(self.request)
        NOTIFICATIONS.append((line.split(" ")[1], headers, body.decode("latin-1")))
        self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")


class Silent(socketserver.BaseRequestHandler):
    """Takes a request and never answers (for five minutes)."""

    def handle(self):
        _request(self.request)
        time.sleep(300)


class Tap(socketserver.BaseRequestHandler):
    """Counts the connections made to it; a download must never come here."""
    connections = 0

    def handle(self):
        Tap.connections += 1


class Odd:
    """The misbehaving server's state: the JAR it serves, the 503s it gave, the JAD it
    serves in ISO-8859-1 and the request heads of that JAD, and where it redirects to
    another scheme."""
    jar = b""
    retried = 0
    latin_jad = b""
    jad_requests = []
    elsewhere = ""


class OddHandler(socketserver.BaseRequestHandler):
    def handle(self):
        line, headers, _ = _request(self.request)
        path = line.split(" ")[1]
        jar = Odd.jar
        if path.endswith("/latin.jad"):
            Odd.jad_requests.append(headers)
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/vnd.sun.j2me.app-descriptor;"
                                 b" charset=ISO-8859-1\r\nContent-Length: %d\r\n\r\n"
                                 % len(Odd.latin_jad) + Odd.latin_jad)
        elif path.endswith("/ok.jar"):
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(jar)
                                 + jar)
        elif path.endswith("/cut.jar"):
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(jar)
                                 + jar[:len(jar) // 2])
        elif path.endswith("/long.jar"):
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % (len(jar) + 1)
                                 + jar + b"x")
        elif path.endswith("/gzip.jar"):
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"
                                 b"Content-Length: %d\r\n\r\n" % len(jar) + jar)
        elif path.endswith("/busy.jar"):
            Odd.retried += 1
            if Odd.retried == 1:
                self.request.sendall(b"HTTP/1.1 503 Busy\r\nRetry-After: 1\r\n"
                                     b"Content-Length: 0\r\n\r\n")
            else:
                self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(jar)
                                     + jar)
        elif path.endswith("/elsewhere.jad"):
            self.request.sendall(b"HTTP/1.1 302 Found\r\nLocation: %s\r\n"
                                 b"Content-Length: 0\r\n\r\n" % Odd.elsewhere.encode())
        elif path.endswith("/digest.jad"):
            self.request.sendall(b'HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm="x"'
                                 b"\r\nContent-Length: 0\r\n\r\n")
        else:
            self.request.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")


class Session:
    def __init__(self, emulator, runtime, work):
        self.emulator, self.runtime, self.work = emulator, runtime, work
        self.home = os.path.join(work, "home")
        os.makedirs(os.path.join(self.home, "root"))
        self.log = ""

    def brevanic(self, *args, timeout=300):
        env = dict(os.environ, BREVANIC_HOME=self.home)
        env.pop("DISPLAY", None)
        env.pop("BREVANIC_TEST_EXIT", None)
        done = subprocess.run([self.emulator, "-cpu", "arm926", self.runtime] + list(args),
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, errors="replace", timeout=timeout)
        self.log = done.stdout
        return done.returncode

    def run_until(self, text, *args):
        """Starts the runtime, waits for a console line, then ends it with SIGTERM."""
        env = dict(os.environ, BREVANIC_HOME=self.home)
        env.pop("DISPLAY", None)
        out = open(os.path.join(self.work, "run.log"), "w")
        process = subprocess.Popen([self.emulator, "-cpu", "arm926", self.runtime] + list(args),
                                   env=env, stdout=out, stderr=subprocess.STDOUT)
        try:
            for _ in range(1200):
                with open(os.path.join(self.work, "run.log"), errors="replace") as f:
                    self.log = f.read()
                if text in self.log:
                    return True
                if process.poll() is not None:
                    return False
                time.sleep(0.1)
            return False
        finally:
            if process.poll() is None:
                os.kill(process.pid, signal.SIGTERM)
                process.wait(60)
            out.close()

    def installed(self):
        appdb = os.path.join(self.home, "root")
        return [f for _, _, files in os.walk(appdb) for f in files if f.startswith("s") and "_" in f
                and f.split("_")[0][1:].isdigit()]


def fail(session, text):
    print("FAIL: " + text)
    print("\n".join("  | " + line for line in session.log.splitlines()[-40:]))
    sys.exit(1)


def jad(path, jar_url, size, notify, extra=()):
    lines = ["MIDlet-Name: Fixture", "MIDlet-Vendor: Brevanic Tests", "MIDlet-Version: 1.0",
             "MIDlet-Jar-URL: " + jar_url, "MIDlet-Jar-Size: %d" % size,
             "MIDlet-Install-Notify: %s/install" % notify,
             "MIDlet-Delete-Notify: %s/delete" % notify] + list(extra)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    emulator, runtime, fixtures = sys.argv[1:4]
    work = tempfile.mkdtemp()
    started = []
    try:
        sink = "http://127.0.0.1:%d/n" % serve(Sink).server_address[1]
        silent = "http://127.0.0.1:%d/n" % serve(Silent).server_address[1]
        odd_port = serve(OddHandler).server_address[1]
        odd = "http://127.0.0.1:%d" % odd_port
        tap = "socket://127.0.0.1:%d" % serve(Tap).server_address[1]
        with open(os.path.join(fixtures, "ok.jar"), "rb") as f:
            Odd.jar = f.read()
        size = len(Odd.jar)
        www = os.path.join(work, "www")
        os.makedirs(os.path.join(www, "secret"))
        for name in ("ok.jar", "v2.jar"):
            shutil.copy(os.path.join(fixtures, name), www)
        shutil.copy(os.path.join(fixtures, "ok.jar"), os.path.join(www, "secret"))
        jad(os.path.join(www, "ok.jad"), "ok.jar", size, sink)
        jad(os.path.join(www, "unheard.jad"), "ok.jar", size, silent)
        jad(os.path.join(www, "secret", "ok.jad"), "ok.jar", size, sink)
        jad(os.path.join(www, "missing.jad"), "nosuch.jar", size, sink)
        jad(os.path.join(www, "badsize.jad"), "ok.jar", size + 1, sink)
        shutil.copy(os.path.join(fixtures, "ok.jar"), os.path.join(www, "A B.jar"))
        jad(os.path.join(www, "spaced.jad"), "A B.jar", size, sink)
        jad(os.path.join(www, "escaped.jad"), "A%20B.jar", size, sink)
        jad(os.path.join(www, "tapjar.jad"), tap, size, sink)
        jad(os.path.join(www, "devjar.jad"), "file:////ok.jar", size, sink)
        for case in ("cut", "long", "gzip", "busy"):
            jad(os.path.join(www, case + ".jad"), "%s/%s.jar" % (odd, case), size, sink)
        with open(os.path.join(www, "plain.txt"), "w") as f:
            f.write("MIDlet-Name: Fixture\n")
        with open(os.path.join(work, "htpasswd"), "w") as f:
            f.write(peers.htpasswd("user", "secret"))
        locations = """
        location = /r1.jad { return 302 /r2.jad; }
        location = /r2.jad { return 301 /r3.jad; }
        location = /r3.jad { return 307 /r4.jad; }
        location = /r4.jad { return 303 /r5.jad; }
        location = /r5.jad { return 302 /ok.jad; }
        location = /loop.jad { return 302 /loop.jad; }
        location /secret/ { auth_basic "suites"; auth_basic_user_file %s; }
""" % os.path.join(work, "htpasswd")
        nginx = peers.start_nginx(os.path.join(work, "nginx"), www, locations)
        started.append(nginx)
        web = "http://127.0.0.1:%d" % nginx.port
        s = Session(emulator, runtime, work)

        # A JAD served as plain text is refused; nothing is installed.
        if s.brevanic("-install", web + "/plain.txt", "-force") == 0:
            fail(s, "a text/plain descriptor installed")
        if "(reason 37)" not in s.log or "text/plain" not in s.log:
            fail(s, "no reason 37 for text/plain")

        # Failures while the JAR comes: each reports its status to the sink.
        cases = [("missing.jad", "907 Invalid JAR"), ("badsize.jad", "904 JAR size mismatch"),
                 ("cut.jad", "903 Loss of Service"), ("long.jad", "904 JAR size mismatch"),
                 ("gzip.jad", None)]
        for name, status in cases:
            NOTIFICATIONS.clear()
            if s.brevanic("-install", web + "/" + name, "-force") == 0:
                fail(s, name + " installed")
            if s.installed():
                fail(s, name + " left files: %s" % s.installed())
            if status is None:
                if "(reason 45)" not in s.log:
                    fail(s, name + ": no reason 45")
                continue
            if status not in s.log:
                fail(s, "%s: no \"%s\" printed" % (name, status))
            bodies = [n[2] for n in NOTIFICATIONS if n[0] == "/n/install"]
            if bodies != [status]:
                fail(s, "%s: the sink got %s" % (name, bodies))
        # A server names other schemes than the web's: a redirect to a socket or a device
        # file and a JAR URL of a socket open nothing; a JAR URL of a device file in a JAD
        # from the network (a file there of the JAR's size) reads nothing of the device.
        shutil.copy(os.path.join(fixtures, "ok.jar"), os.path.join(s.home, "root"))
        Odd.elsewhere = "file:////ok.jar"
        if s.brevanic("-install", odd + "/elsewhere.jad", "-force") == 0:
            fail(s, "a redirect to a device file installed")
        cases = [(tap, odd + "/elsewhere.jad", "JAD server not found", []),
                 (None, web + "/tapjar.jad", "(reason 19)", ["907 Invalid JAR"]),
                 (None, web + "/devjar.jad", "(reason 19)", ["907 Invalid JAR"])]
        for where, name, reason, reported in cases:
            Odd.elsewhere = where or ""
            NOTIFICATIONS.clear()
            if s.brevanic("-install", name, "-force") == 0 or s.installed():
                fail(s, name + " installed")
            if Tap.connections:
                fail(s, "%s: %d connections to %s" % (name, Tap.connections, tap))
            if reason not in s.log:
                fail(s, "%s: no %s" % (name, reason))
            bodies = [n[2] for n in NOTIFICATIONS if n[0] == "/n/install"]
            if bodies != reported:
                fail(s, "%s: the sink got %s" % (name, bodies))
        os.remove(os.path.join(s.home, "root", "ok.jar"))
        # A server that is busy once: the install waits for its Retry-After and goes on.
        NOTIFICATIONS.clear()
        if s.brevanic("-install", web + "/busy.jad", "-force") != 0:
            fail(s, "busy.jad: the retry did not install")
        if Odd.retried != 2:
            fail(s, "busy.jad: %d requests" % Odd.retried)
        if s.brevanic("-remove", "1") != 0:
            fail(s, "-remove ended with an error")

        # A JAR whose name has a space, named by the JAD raw or escaped, installs; so do a
        # JAR URL and a redirect without a scheme ("//host:port/path" takes the scheme of the
        # URL it came from) and a JAD on the device naming a JAR on a server.
        server = "//127.0.0.1:%d" % nginx.port
        jad(os.path.join(www, "netpath.jad"), server + "/ok.jar", size, sink)
        jad(os.path.join(s.home, "root", "web.jad"), web + "/ok.jar", size, sink)
        Odd.elsewhere = server + "/ok.jad"
        for name in (web + "/spaced.jad", web + "/escaped.jad", web + "/netpath.jad",
                     odd + "/elsewhere.jad", "file:////web.jad"):
            if s.brevanic("-install", name, "-force") != 0:
                fail(s, name + " did not install")
            if s.brevanic("-remove", "1") != 0:
                fail(s, "-remove ended with an error")

        # A descriptor in ISO-8859-1 says so in its Content-Type; the request names what the
        # installer accepts.
        Odd.latin_jad = ("MIDlet-Name: Fixture\nMIDlet-Vendor: Brevanic Tests\n"
                         "MIDlet-Version: 1.0\nMIDlet-1: Caf\u00e9, , CanvasMidlet\n"
                         "MIDlet-Jar-URL: ok.jar\nMIDlet-Jar-Size: %d\n" % size).encode("latin-1")
        if s.brevanic("-install", odd + "/latin.jad", "-force") != 0:
            fail(s, "latin.jad did not install")
        if s.brevanic("-list") != 0 or "Caf\u00e9" not in s.log:
            fail(s, "the descriptor's charset was not used")
        request = Odd.jad_requests[-1]
        if request.get("accept") != "text/vnd.sun.j2me.app-descriptor, text/vnd.wap.wml" \
                or not request.get("accept-charset", "").startswith("UTF-8, ") \
                or not request.get("user-agent"):
            fail(s, "the descriptor's request: %s" % request)
        if s.brevanic("-remove", "1") != 0:
            fail(s, "-remove ended with an error")

        # Redirects: five in a row are followed; one that loops ends after five.
        if s.brevanic("-install", web + "/loop.jad", "-force") == 0:
            fail(s, "a redirect loop installed")
        if "HTTP response code: 302" not in s.log:
            fail(s, "a redirect loop did not end with its status code")
        NOTIFICATIONS.clear()
        if s.brevanic("-install", web + "/r1.jad", "-force") != 0:
            fail(s, "five redirects did not install")
        success = [n for n in NOTIFICATIONS if n[0] == "/n/install"]
        if [n[2] for n in success] != ["900 Success"]:
            fail(s, "the sink got %s" % [n[2] for n in NOTIFICATIONS])
        headers = success[0][1]
        if headers.get("content-type") != "text/plain" or headers.get("connection") != "close" \
                or not headers.get("user-agent"):
            fail(s, "the success report's headers: %s" % headers)

        # The installed suite is listed, runs and is removed; its deletion is reported at the
        # next report of an install.
        if s.brevanic("-list") != 0 or "Fixture" not in s.log or web + "/r1.jad" not in s.log:
            fail(s, "-list does not show the suite with its URL")
        storage = re.search(r"s[0-9]+_", s.log).group(0)
        if not s.run_until("[JAVA]shown 112 200", "-run", storage):
            fail(s, "the installed suite did not run")
        if s.brevanic("-remove", "1") != 0 or s.installed():
            fail(s, "-remove left %s" % s.installed())
        NOTIFICATIONS.clear()

        # Basic authentication: refused without credentials, installed with them; the
        # deletion before is reported with that install's report.
        if s.brevanic("-install", web + "/secret/ok.jad", "-force") == 0:
            fail(s, "installed without credentials")
        if "(reason 33)" not in s.log:
            fail(s, "no reason 33 without credentials")
        if s.brevanic("-install", odd + "/digest.jad", "-force") == 0 or "(reason 35)" not in s.log:
            fail(s, "a digest challenge did not end with reason 35")
        if s.brevanic("-install", web + "/secret/ok.jad", "-force", "-username", "user",
                      "-password", "secret") != 0:
            fail(s, "the credentials did not install")
        reports = sorted((n[0], n[2]) for n in NOTIFICATIONS)
        if reports != [("/n/delete", "912 Deletion Notification"), ("/n/install", "900 Success")]:
            fail(s, "the reports after the removal: %s" % reports)

        # A report server that never answers: the install ends after the silence limit (3 s
        # here) with the suite installed, and its report waits in notify.data.
        if s.brevanic("-remove", "1") != 0:
            fail(s, "-remove ended with an error")
        start = time.time()
        if s.brevanic("-Dcom.vorx.net.timeout=3", "-install", web + "/unheard.jad", "-force",
                      timeout=120) != 0:
            fail(s, "unheard.jad did not install")
        if time.time() - start > 60:
            fail(s, "the install waited %d s for its report" % (time.time() - start))
        kept = [os.path.join(d, f) for d, _, files in os.walk(s.home) for f in files
                if f == "notify.data"]
        if not kept or (silent + "/install").encode() not in open(kept[0], "rb").read():
            fail(s, "the unheard report is not pending in %s" % kept)
        print("PASS")
    finally:
        for peer in started:
            peer.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
