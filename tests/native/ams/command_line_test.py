#!/usr/bin/env python3
"""The application manager's command line end to end on the runtime, over an instance
directory holding four installed suites made from the test MIDlets: "-list" and
"-storageNames" print them; a suite number is the position "-list" prints; "-run 3" runs
the probe MIDlet, a suite with stored permission letters, which reports its attribute,
permissions and record store and ends itself; a "-domain" is ignored unless the test setting
allows it; "-run 4" runs the probe as a run-once suite, which the class side that starts next
removes from the kept state; "-run 1" runs the canvas MIDlet until the platform stops it;
"-remove 1" removes a suite's files and entry; "-rename" renames a suite and a MIDlet; a
second instance's "-ginstall" (of a file of this computer) is handed over and installs
beside the running suite, which goes on, and where its list position and storage number
differ, "-run N" and "-remove N" reach the suite "-list" numbers N; failing commands print
their reason once and end the process with status 1, also a "-jar" whose JAR is missing,
which never falls through to the manager; a wrong option or value, two commands on one
line, a number out of range, is named and ends it with status 2, beside a running instance
as well; "-help" and "-version" print their texts. The answers (the list, what an install,
remove or rename did) are standard output's plain UTF-8 lines; reasons and the console are
standard error's: a name's controls, line separators and direction marks are escaped there,
and an answer that cannot be written (standard output closed or full) fails the command
without landing in the instance's files. A hand-over of a web URL beside a running MIDlet is
the manager's install, not checked against the MIDlet's permissions; SIGINT and SIGTERM break
an install that waits on a silent server off at once (status 1); on a device whose
preinstall is pending a command runs after the preinstall, and not after one that failed,
whose line names the file to remove; SIGINT and SIGTERM break a pending preinstall off as
they break off an install. "-snapshot" replaces only a regular file (a new name, a symbolic
link's target) and writes into a named pipe or device stand-in, failing the run when it
cannot (a full device, a pipe nobody reads); the memory check takes the default heap and
says so on standard error; a path that is not UTF-8 is shown escaped; a MIDlet whose
constructor throws is one line, for "-run" as for "-jar", and one whose exception's own text
throws is named by the exception's class (so is one whose startApp throws it, which still
stops), its text made once, in the session, and escaped on the console; a "-transient"
suite goes when a
signal ends its run.

    command_line_test.py WORK CANVAS_JAR GAME_JAR PROBE_JAR EMULATOR... RUNTIME
"""
import functools
import http.server
import os
import re
import resource
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import threading
import time
import zipfile
import zlib


def utf(text):
    data = text.encode("utf-8")
    return struct.pack(">H", len(data)) + data


def attributes(jar_path, jad_url, extra=()):
    """The suite's attribute file: its manifest's main attributes, then the JAD's."""
    import zipfile
    with zipfile.ZipFile(jar_path) as jar:
        manifest = jar.read("META-INF/MANIFEST.MF").decode()
    pairs = []
    for line in manifest.splitlines():
        if ": " in line:
            key, value = line.split(": ", 1)
            pairs.append((key, value))
    pairs.append(("MIDlet-Jar-Size", str(os.path.getsize(jar_path))))
    pairs.append(("MIDlet-Jad-URL", jad_url))
    pairs.extend(extra)
    return b"".join(utf(k) + utf(v) for k, v in pairs)


SEP = ", \\\n\t"


def suite_record(name, vendor, root, midlets, security=""):
    text = ("suite=" + name + SEP + "vendor=" + vendor + SEP + "root=" + root + SEP
            + "num=%d" % len(midlets) + SEP + "preinstalled=N" + security + SEP
            + "removable=Y" + SEP + "install_time=1000\n")
    for title, cls in midlets:
        text += "midlet=" + title + SEP + "class=" + cls + "\n"
    return text


# The probe's stored letters: Connector.sms (1) not requested, PushRegistry (14) allowed.
PROBE_LETTERS = "DXDDDDDDDDDDDDMDDDDDDDD"


def write_suites(base, nextroot, suites):
    """The suites' files and the database: (root, JAR, extra attributes, (title, class),
    security fields) each."""
    text = "nextroot=%d\n" % (nextroot or len(suites))
    for root, jar, extra, (title, cls), security in suites:
        url = "http://127.0.0.1/%s.jad" % title.split()[0].lower()
        shutil.copy(jar, os.path.join(base, root + "suite.jar"))
        with open(os.path.join(base, root + "suite.utf"), "wb") as out:
            out.write(attributes(jar, url, extra))
        text += suite_record(title, "Brevanic", root, [(title, cls)], security)
    with open(os.path.join(base, "selector.utf"), "wb") as out:
        out.write(utf(text))


def renamed_suite(source, folder, stem, name):
    """A copy of the JAR whose suite and MIDlet are called name, and its JAD, in folder;
    answers the JAD's path."""
    jar = os.path.join(folder, stem + ".jar")
    with zipfile.ZipFile(source) as given, zipfile.ZipFile(jar, "w", zipfile.ZIP_DEFLATED) as out:
        for item in given.infolist():
            data = given.read(item.filename)
            if item.filename == "META-INF/MANIFEST.MF":
                text = data.decode("utf-8").replace("MIDlet-Name: Probe", "MIDlet-Name: " + name)
                data = text.replace("MIDlet-1: Probe,", "MIDlet-1: " + name + ",").encode("utf-8")
                manifest = text
            out.writestr(item, data)
    jad = os.path.join(folder, stem + ".jad")
    with open(jad, "w", encoding="utf-8") as out:
        # Lines end at line feeds only: a name may hold U+0085 or U+2028.
        manifest = manifest.replace("MIDlet-1: Probe,", "MIDlet-1: " + name + ",")
        for line in re.split(r"\r?\n", manifest):
            if line.startswith("MIDlet-") or line.startswith("MicroEdition-"):
                out.write(line + "\n")
        out.write("MIDlet-Jar-URL: %s.jar\nMIDlet-Jar-Size: %d\n" % (stem, os.path.getsize(jar)))
    return jad


def serve(folder):
    """A web server for the folder on 127.0.0.1, on a thread; answers its port."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def files_holding(home, text):
    """The instance's files that hold the text."""
    found = []
    for folder, _, names in os.walk(home):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                if text.encode() in f.read():
                    found.append(os.path.relpath(path, home))
    return found


def make_instance(home, canvas, game, probe):
    shutil.rmtree(home, ignore_errors=True)
    base = os.path.join(home, "root", "Windows", "appdb")
    os.makedirs(base)
    stored = SEP + "domain=tckma    " + SEP + "permissions=" + PROBE_LETTERS
    write_suites(base, 4, [
        ("s0_", canvas, (), ("Canvas \u6d4b\u8bd5", "CanvasMidlet"), ""),
        ("s1_", game, (), ("Game Test", "GameMidlet"), ""),
        ("s2_", probe, (), ("Probe", "ProbeMidlet"), stored),
        ("s3_", probe, (("APP-Run-Once", "Y"),), ("Probe", "ProbeMidlet"), stored)])
    return base


def lines(output):
    return [line[6:] if line.startswith("[JAVA]") else line for line in output.splitlines()]


def text_of(data):
    return data.decode("utf-8", errors="replace")


class Runner:
    def __init__(self, home, command):
        self.env = dict(os.environ, BREVANIC_HOME=home)
        self.env.pop("DISPLAY", None)
        self.env.pop("BREVANIC_TEST_EXIT", None)
        self.command = command
        self.failures = []

    def run(self, *args):
        """Status and the lines of standard output and error (errors' and console lines).
        A run that does not end is a failure of its own."""
        try:
            done = subprocess.run(self.command + list(args), env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        except subprocess.TimeoutExpired:
            self.failures.append("FAIL %s: did not end" % " ".join(args))
            return None, [], []
        return done.returncode, text_of(done.stdout).splitlines(), lines(text_of(done.stderr))

    def run_merged(self, *args):
        """Status and standard output and error as one byte stream, for a run that may need a
        stop to end (a MIDlet left running is stopped as a user would)."""
        process = subprocess.Popen(self.command + list(args), env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            output, _ = process.communicate(timeout=240)
        except subprocess.TimeoutExpired:
            process.send_signal(signal.SIGTERM)
            output, _ = process.communicate(timeout=120)
        return process.returncode, output

    def expect(self, what, condition, detail=""):
        if not condition:
            self.failures.append("FAIL %s %s" % (what, detail))


def listing(base, suites):
    out = []
    for i, (name, root) in enumerate(suites, 1):
        size = sum(os.path.getsize(os.path.join(base, f)) for f in os.listdir(base)
                   if f.startswith(root))
        out += ["[%d]" % i, "  Name: " + name, "  Vendor: Brevanic", "  Version: 1.0",
                "  Storage name: " + root, "  Size: %dK" % ((size + 1023) // 1024),
                "  Installed From: http://127.0.0.1/%s.jad" % name.split()[0].lower(),
                "  MIDlets:", "    [%d.1] %s" % (i, name)]
    return out


USAGE = "(brevanic -help lists the options)"
NOT_IN_DEVICE = ("brevanic: -jar %s: no such file in the device; the JAR is named by its device "
                 "path (the device root is %s, so %s/app.jar is /app.jar)")

# A wrong command line: the error names it and nothing runs (status 2), whether or not an
# instance runs on the directory.
WRONG_LINES = (
    (["-install"], "command line option -install lacking mandatory argument"),
    (["-run", "-list"], "command line option -run lacking mandatory argument"),
    (["-rename", "1"], "command line option -rename lacking mandatory argument"),
    (["-instal", "x"], "unknown option -instal"),
    (["-list", "extra"], "unexpected argument extra"),
    (["-midletNum", "x", "-run", "1"], "-midletNum x: expected a MIDlet number from 1"),
    (["-run", "1", "-midletNum", "-5"], "-midletNum -5: expected a MIDlet number from 1"),
    (["-run", "-1"], "-run -1: expected a suite number from 1 or a storage name"),
    (["-run", "0"], "-run 0: expected a suite number from 1 or a storage name"),
    (["-remove", "-1"], "-remove -1: expected a suite number from 1, a storage name or all"),
    (["-rename", "0", "x"], "-rename 0: expected SUITE or SUITE.MIDLET, numbers from 1"),
    (["-install", "a.jad", "-install", "b.jar"],
     "two commands, -install and -install: give one at a time"),
    (["-remove", "1", "-list"], "two commands, -remove and -list: give one at a time"),
    (["-tck", "http://127.0.0.1:1/", "-list"], "two commands, -tck and -list: give one at a time"),
    (["-tck", ""], "-tck : expected the test server's URL"),
    (["-screen", "240X320"], "-screen 240X320: expected WIDTHxHEIGHT, each 64 to 2048"),
    (["-screen", "50x50"], "-screen 50x50: expected WIDTHxHEIGHT, each 64 to 2048"),
    (["-scale", "10"], "-scale 10: expected a whole number from 1 to 8"),
    (["-scale", "1.5"], "-scale 1.5: expected a whole number from 1 to 8"),
    (["-orientation", "45"], "-orientation 45: expected 0, 90, 180 or 270"),
    (["-heapsize", "1"], "-heapsize 1: expected 512K to 8M bytes"),
    (["-heapsize", "100M"], "-heapsize 100M: expected 512K to 8M bytes"),
    (["-heapsize", "2147483647"], "-heapsize 2147483647: expected 512K to 8M bytes"),
    (["-heapsize", "2G"], "-heapsize 2G: expected 512K to 8M bytes"),
    (["-heapsize", "0"], "-heapsize 0: expected 512K to 8M bytes"),
    (["-Dnothing"], "-Dnothing: expected -Dkey=value"),
    (["-list", "-snapshot"], "command line option -snapshot lacking mandatory argument"),
    (["-tck"], "command line option -tck lacking mandatory argument"),
    (["-jar", "/probe.jar"], "-jar /probe.jar: expected the MIDlet or main class after the JAR"),
    (["-jar", ""], "-jar \"\": expected the JAR's device path, then its class"),
    (["-jar", "", "ProbeMidlet"], "-jar \"\": expected the JAR's device path, then its class"),
    (["-rename", "1", ""], "-rename 1 \"\": expected a name of 1 to 255 characters"),
    (["-rename", "1", "n" * 102400],
     "-rename 1 (a name of 102400 bytes): expected a name of 1 to 255 characters")) + tuple(
    (["-Dcom.vorx.imagebufferlimit=" + value, "-list"],
     "-Dcom.vorx.imagebufferlimit=%s: expected the image budget, 256K to 2147483647 bytes" % value)
    # Below what the platform's own pictures need: refused alike whatever the unit.
    for value in ("8MB", "bogus", "0", "-5", "1G", "100000", "100K", "262143"))


def expect_wrong_lines(r, where):
    for args, error in WRONG_LINES:
        status, out, err = r.run(*args)
        r.expect(where + " ".join(args), status == 2 and out == [] and len(err) == 1
                 and err[0].startswith("brevanic: " + error) and err[0].endswith(USAGE),
                 "%r %r %r" % (status, out, err))


def start(r, *args):
    """A run that goes on: the process, once its MIDlet has shown its screen, and the lines
    it wrote (standard output and error together) so far."""
    process = subprocess.Popen(r.command + list(args), env=r.env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    seen = []
    for line in process.stdout:
        seen.append(line.rstrip("\n"))
        if line.startswith("[JAVA]shown"):
            break
    return process, seen


# What a terminal or a line of text acts on, and its escape in the answers.
CONTROLS = [("\u0080", "\\u0080"), ("\u0085", "\\u0085"), ("\u009b", "\\u009b"),
            ("\u009c", "\\u009c"), ("\u009d", "\\u009d"), ("\u009f", "\\u009f"),
            ("\u200e", "\\u200e"), ("\u200f", "\\u200f"), ("\u2028", "\\u2028"),
            ("\u2029", "\\u2029"), ("\u202a", "\\u202a"), ("\u202e", "\\u202e"),
            ("\u2066", "\\u2066"), ("\u2069", "\\u2069"), ("\u001b", "\\u001b"),
            ("\n", "\\n"), ("\u00e9", "\u00e9"), ("\u200b", "\u200b")]


def expect_names_escaped(r, work, probe):
    """A suite whose name holds them installs, and its install, list and rename lines show
    them escaped; letters and other characters (U+200B) stay as they are."""
    # A descriptor refuses C0 controls in its values; the others install.
    name = "P" + "".join(c for c, _ in CONTROLS if c >= " ")
    shown = "P" + "".join(e for c, e in CONTROLS if c >= " ")
    r.run("-remove", "all")
    folder = os.path.join(work, "controls")
    os.makedirs(folder, exist_ok=True)
    jad = renamed_suite(probe, folder, "controls", name)
    status, out, err = r.run("-install", jad)
    r.expect("install of a name with controls", status == 0 and out == [
        "Installed %s as suite 1" % shown], "%r %r %r" % (status, out, err))
    status, out, err = r.run("-list")
    r.expect("-list of a name with controls", status == 0 and "  Name: " + shown in out
             and "    [1.1] " + shown in out, repr(out))
    every = "".join(c for c, _ in CONTROLS)
    status, out, err = r.run("-rename", "1", every)
    r.expect("-rename to controls", status == 0 and out == [
        "Renamed suite 1 to " + "".join(e for _, e in CONTROLS)], "%r %r %r" % (status, out, err))
    r.run("-remove", "all")


def expect_file_size_limit(r, base, probe):
    """Under a file-size limit (ulimit -f) a record larger than it fails the MIDlet's write
    with the store's own exception, and the runtime goes on to its normal end; the store
    keeps nothing of the record: the next run's count is one more than the run's before. A
    write past the limit used to end the runtime by SIGXFSZ on a device; qemu-arm does not
    end on it, so here this holds the path's answer and ProcessSignals (platform_test) the
    signal."""
    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (64 * 1024, resource.RLIM_INFINITY))

    def records(err):
        return [line for line in err if line.startswith("probe records")]

    write_suites(base, 0, [("s0_", probe, (), ("Probe", "ProbeMidlet"), "")])
    status, out, err = r.run("-run", "1")  # its compiled code is stored before the limit
    before = records(err)
    write_suites(base, 0, [("s0_", probe, (("Probe-Record", "100000"),), ("Probe", "ProbeMidlet"),
                            "")])
    done = subprocess.run(r.command + ["-run", "1"], env=r.env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=300, preexec_fn=limited)
    out = lines(text_of(done.stdout))
    r.expect("a record past the file-size limit", done.returncode == 0 and any(
        line.startswith("probe records javax.microedition.rms.RecordStoreFullException")
        for line in out), "%d %r" % (done.returncode, out))
    write_suites(base, 0, [("s0_", probe, (), ("Probe", "ProbeMidlet"), "")])
    status, out, err = r.run("-run", "1")
    after = records(err)
    r.expect("the store after the refused record", status == 0 and len(before) == 1
             and after == ["probe records %d" % (int(before[0].split()[-1]) + 1)],
             "%r %r %r" % (status, before, err))
    r.run("-remove", "all")


def serve_with_notify(folder):
    """serve, and the bodies POSTed to it in a list: answers the port and the list."""
    bodies = []

    class Notified(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_POST(self):
            bodies.append(self.rfile.read(int(self.headers.get("Content-Length", "0"))))
            self.send_response(200)
            self.send_header("Content-Length", "0")
            self.end_headers()

    handler = functools.partial(Notified, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1], bodies


def expect_install_past_file_size_limit(r, home, probe):
    """An install whose JAR copy passes a file-size limit (ulimit -f) fails as on a full
    volume, from a device file and over HTTP alike: "901 Insufficient Memory" with reason
    100, to the user and to the install notification (never the network's 903), the file and
    the system's reason after it; nothing installed."""
    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (4096, resource.RLIM_INFINITY))

    web = os.path.join(home, "web")
    os.makedirs(web, exist_ok=True)
    port, bodies = serve_with_notify(web)
    local = renamed_suite(probe, os.path.join(home, "root"), "big", "Big")
    served = renamed_suite(probe, web, "big", "Big")
    with open(served, "a") as out:
        out.write("MIDlet-Install-Notify: http://127.0.0.1:%d/notify\n" % port)
    for what, url in (("a device file", "file:////big.jad"),
                      ("HTTP", "http://127.0.0.1:%d/big.jad" % port)):
        done = subprocess.run(r.command + ["-install", url], env=r.env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300,
                              preexec_fn=limited)
        out = lines(text_of(done.stdout))
        r.expect("an install past the file-size limit from " + what,
                 os.path.getsize(local[:-1] + "r") > 4096 and done.returncode == 1
                 and any(re.fullmatch(r"Error: 901 Insufficient Memory: .*: /\S+: File too large"
                                      r" \(reason 100\)", line) for line in out),
                 "%d %r" % (done.returncode, out))
        status, out, err = r.run("-list")
        r.expect("nothing installed past the limit from " + what,
                 out == ["** No MIDlet Suites installed"], repr(out))
    r.expect("the notification of the install past the limit",
             bodies == [b"901 Insufficient Memory"], repr(bodies))
    for jad in (local, served):
        os.remove(jad)
        os.remove(jad[:-1] + "r")


def expect_unwritten_answers_fail(r, home, probe):
    """An answer that cannot be written fails the command (status 1, said on standard error)
    and never lands in the instance's files: standard output closed, or full."""
    for what, args, output, reason in (
            ("closed", ["-install", os.path.relpath(probe)], None, "Bad file descriptor"),
            ("full", ["-list"], "/dev/full", "No space left on device")):
        with open(output or os.devnull, "w") as sink:
            done = subprocess.run(
                r.command + args, env=r.env, stdout=sink, stderr=subprocess.PIPE, timeout=300,
                preexec_fn=(lambda: os.close(1)) if output is None else None)
        err = lines(text_of(done.stderr))
        r.expect("answer to standard output " + what, done.returncode == 1 and err[-1:] == [
            "brevanic: the answer could not be written to standard output: " + reason],
            "%r %r" % (done.returncode, err))
        held = files_holding(home, "Installed Probe") + files_holding(home, "  Storage name: ")
        r.expect("answer in the instance's files, " + what, held == [], repr(held))
    r.run("-remove", "all")


def expect_signals_break_an_install(r, home):
    """SIGINT or SIGTERM while an install waits on a server that accepted and never answers:
    the install is broken off at once, nothing of it stays, and the command fails."""
    for number in (signal.SIGINT, signal.SIGTERM):
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(1)
        silent.settimeout(240)
        url = "http://127.0.0.1:%d/a.jad" % silent.getsockname()[1]
        process = subprocess.Popen(r.command + ["-install", url], env=r.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            connection, _ = silent.accept()
        except socket.timeout:
            connection = None
        process.send_signal(number)
        try:
            out, err = process.communicate(timeout=240)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
        err = lines(text_of(err))
        r.expect("%s during an install" % number.name, connection is not None
                 and process.returncode == 1 and text_of(out) == ""
                 and any("interrupted" in line for line in err)
                 and not any("did not stop" in line for line in err),
                 "%r %r" % (process.returncode, err))
        if connection is not None:
            connection.close()
        silent.close()
    status, out, err = r.run("-list")
    r.expect("nothing installed by the broken installs", out == ["** No MIDlet Suites installed"],
             repr(out))
    left = files_holding(os.path.join(home, "root", "Windows", "appdb"), "a.jad")
    r.expect("nothing left of the broken installs", left == [], repr(left))


def expect_preinstall_first(work, probe, command, r):
    """A device whose preinstall is pending: a command runs once the preinstall has
    succeeded; after one that failed the command fails with its reason, and nothing runs."""
    home = os.path.join(work, "preinstall-home")
    for jar_present in (True, False):
        shutil.rmtree(home, ignore_errors=True)
        folder = os.path.join(home, "root", "Windows", "JPreinstall")
        os.makedirs(folder)
        renamed_suite(probe, folder, "demo", "Preinstalled")
        if not jar_present:
            os.remove(os.path.join(folder, "demo.jar"))
        env = dict(r.env, BREVANIC_HOME=home)
        try:
            done = subprocess.run(command + ["-list"], env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=300)
        except subprocess.TimeoutExpired:
            r.expect("-list on a pending preinstall ends", False)
            continue
        out = text_of(done.stdout).splitlines()
        err = lines(text_of(done.stderr))
        if jar_present:
            r.expect("-list after the preinstall", done.returncode == 0 and out[:2] == [
                "[1]", "  Name: Preinstalled"]
                and "  Installed From: file:////Windows/JPreinstall/demo.jad" in out
                and not any("not carried out" in line for line in err),
                "%r %r %r" % (done.returncode, out, err))
        else:
            # Its reason is the command's own error line (not a console line), naming the
            # file that makes every start try the preinstall again.
            raw = text_of(done.stderr).splitlines()
            r.expect("-list after a failed preinstall", done.returncode == 1 and out == []
                     and len([line for line in raw if line.startswith("Error: ")]) == 1
                     and any(line.startswith("Error: the preinstall of ")
                             and line.endswith("; every start tries it again until "
                                               "root/Windows/JPreinstall/demo.jad is removed "
                                               "from the instance directory") for line in raw),
                     "%r %r %r" % (done.returncode, out, raw))


def expect_signals_break_a_preinstall(work, probe, command, r):
    """SIGINT or SIGTERM while the pending preinstall waits on a server that accepted and
    never answers: the preinstall is broken off, the command is not carried out, and the
    program says so and ends with status 1."""
    home = os.path.join(work, "preinstall-signal-home")
    for number in (signal.SIGINT, signal.SIGTERM):
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(1)
        silent.settimeout(120)
        shutil.rmtree(home, ignore_errors=True)
        folder = os.path.join(home, "root", "Windows", "JPreinstall")
        os.makedirs(folder)
        jad = renamed_suite(probe, folder, "demo", "Preinstalled")
        with open(jad, encoding="utf-8") as f:
            text = f.read().replace("MIDlet-Jar-URL: demo.jar", "MIDlet-Jar-URL: http://127.0.0.1:%d/demo.jar"
                                    % silent.getsockname()[1])
        with open(jad, "w", encoding="utf-8") as f:
            f.write(text)
        os.remove(os.path.join(folder, "demo.jar"))
        env = dict(r.env, BREVANIC_HOME=home)
        process = subprocess.Popen(command + ["-list"], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        try:
            connection, _ = silent.accept()
        except socket.timeout:
            connection = None
        process.send_signal(number)
        try:
            out, err = process.communicate(timeout=240)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
        err = lines(text_of(err))
        # Said by the class side, or by the VM thread when the class side took longer than
        # its stop bound (a busy machine).
        r.expect("%s during a pending preinstall" % number.name, connection is not None
                 and process.returncode == 1 and text_of(out) == ""
                 and any(line.endswith("the install was interrupted: the program was asked "
                                       "to stop") or line.startswith(
                                           "brevanic: the install was interrupted") for line in err),
                 "%r %r" % (process.returncode, err))
        left = [name for name in os.listdir(os.path.join(home, "root", "Windows", "appdb"))
                if name.startswith("s")] if os.path.isdir(
                    os.path.join(home, "root", "Windows", "appdb")) else []
        r.expect("nothing of the broken preinstall stays", left == [], repr(left))
        if connection is not None:
            connection.close()
        silent.close()


def png_size(data):
    """The width and height of a PNG as Python's zlib and struct read it: the signature, the
    IHDR chunk and every IDAT inflated to its rows (3 bytes a pixel and a filter byte each)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    width, height = struct.unpack(">II", data[16:24])
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    return (width, height) if len(zlib.decompress(idat)) == height * (width * 3 + 1) else None


def expect_snapshot_targets(r, work):
    """"-snapshot" onto what a path may name: a regular file and a new name are replaced by the
    PNG; a symbolic link leads to its target, which is replaced, and stays a link; a named
    pipe is written into (or, nobody reading it, the run fails); device stand-ins made with
    mknod are written into and stay devices, a full one failing the run (status 1). Nothing
    but a regular file is ever renamed over, and the machine's own /dev is never used."""
    folder = os.path.join(work, "snapshots")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "pictures"))
    regular = os.path.join(folder, "regular.png")
    with open(regular, "w") as f:
        f.write("an older picture")
    os.symlink("pictures/target.png", os.path.join(folder, "link.png"))
    for name, path in (("regular file", regular), ("new name", os.path.join(folder, "new.png")),
                       ("symbolic link", os.path.join(folder, "link.png"))):
        status, out, err = r.run("-snapshot", path, "-list")
        target = os.path.realpath(path)
        with open(target, "rb") as f:
            size = png_size(f.read())
        r.expect("-snapshot onto a " + name, status == 0 and size == (240, 320)
                 and os.path.isfile(target), "%r %r %r" % (status, size, err))
    r.expect("-snapshot through a link keeps the link",
             os.path.islink(os.path.join(folder, "link.png"))
             and sorted(os.listdir(os.path.join(folder, "pictures"))) == ["target.png"],
             repr(os.listdir(folder)))

    # A named pipe: nobody reads it, then a reader takes the whole PNG.
    pipe = os.path.join(folder, "pipe")
    os.mkfifo(pipe)
    status, out, err = r.run("-snapshot", pipe, "-list")
    r.expect("-snapshot onto a pipe nobody reads", status == 1 and stat.S_ISFIFO(os.lstat(pipe).st_mode)
             and "SNAPSHOT failed: %s: nothing reads the named pipe" % pipe in err,
             "%r %r" % (status, err))
    # The reading end is open before the run; a writer of the test's own keeps the pipe from
    # ending before the runtime has written into it.
    reading = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
    holding = os.open(pipe, os.O_WRONLY)
    os.set_blocking(reading, True)
    received = [b""]

    def read_pipe():
        while True:
            data = os.read(reading, 65536)
            if not data:
                break
            received[0] += data
    reader = threading.Thread(target=read_pipe)
    reader.start()
    status, out, err = r.run("-snapshot", pipe, "-list")
    os.close(holding)
    reader.join()
    os.close(reading)
    r.expect("-snapshot onto a pipe with a reader", status == 0 and stat.S_ISFIFO(os.lstat(pipe).st_mode)
             and png_size(received[0]) == (240, 320), "%r %r" % (status, err))

    # Device stand-ins: the null and the full device.
    null, full = os.path.join(folder, "null"), os.path.join(folder, "full")
    try:
        os.mknod(null, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        os.mknod(full, 0o666 | stat.S_IFCHR, os.makedev(1, 7))
    except OSError as e:
        print("skipped: -snapshot onto device stand-ins needs mknod (%s)" % e.strerror)
        return
    status, out, err = r.run("-snapshot", null, "-list")
    r.expect("-snapshot onto a null device", status == 0
             and stat.S_ISCHR(os.lstat(null).st_mode), "%r %r" % (status, err))
    status, out, err = r.run("-snapshot", full, "-list")
    r.expect("-snapshot onto a full device", status == 1 and stat.S_ISCHR(os.lstat(full).st_mode)
             and "SNAPSHOT failed: %s: No space left on device" % full in err,
             "%r %r" % (status, err))
    left = sorted(os.listdir(folder))
    r.expect("nothing left beside the snapshots",
             left == ["full", "link.png", "new.png", "null", "pictures", "pipe", "regular.png"],
             repr(left))


def png_at(data, at=0):
    """The width, height and rows (filters undone, 3 bytes a pixel) of the PNG at `at`, as
    Python's zlib and struct read it, with the offset past its IEND chunk; only the first
    `rows` rows are unfiltered when given. None when no PNG starts there."""
    if data[at:at + 8] != b"\x89PNG\r\n\x1a\n":
        return None
    width, height = struct.unpack(">II", data[at + 16:at + 24])
    at += 8
    idat = b""
    while True:
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IEND":
            break
    return width, height, zlib.decompress(idat), at


def png_rows(width, raw, first, last):
    """Rows first..last-1 of a PNG's inflated data with their filters undone (the rows
    before are undone too, since each may depend on the one above)."""
    stride = width * 3
    previous = bytearray(stride)
    rows = []
    for y in range(last):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                corner = previous[i - 3] if i >= 3 else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        if y >= first:
            rows.append(bytes(line))
        previous = line
    return rows


def expect_snapshot_into_redirected_output(r, work):
    """"-snapshot /dev/stdout" with standard output redirected into a file, as a shell's "> F"
    (lines written before) and ">> F" (a file that holds lines) open it: the file holds the
    earlier lines, the PNG and the command's own lines after it, in that order, and stays
    the one file the shell opened."""
    status, listed, err = r.run("-list")
    answer = "".join(line + "\n" for line in listed).encode()
    log = os.path.join(work, "run.log")
    for how, flags in ((">", os.O_TRUNC), (">>", os.O_APPEND)):
        with open(log, "wb") as f:
            f.write(b"earlier\n")
        fd = os.open(log, os.O_WRONLY | flags)
        if how == ">":
            os.write(fd, b"earlier\n")
        inode = os.fstat(fd).st_ino
        done = subprocess.run(r.command + ["-snapshot", "/dev/stdout", "-list"], env=r.env,
                              stdout=fd, stderr=subprocess.PIPE, timeout=300)
        os.close(fd)
        with open(log, "rb") as f:
            data = f.read()
        png = png_at(data, len(b"earlier\n"))
        r.expect("-snapshot /dev/stdout %s run.log" % how, done.returncode == 0
                 and data.startswith(b"earlier\n") and png is not None
                 and png[:2] == (240, 320) and data[png[3]:] == answer
                 and os.stat(log).st_ino == inode,
                 "%r %r %r" % (done.returncode, data[:16], data[-80:]))
    # A descriptor that takes no bytes is refused before anything runs.
    for name, reason in (("/dev/stdin", "standard input is not open for writing"),
                         ("/dev/fd/9", "descriptor 9 is not open")):
        with open(os.devnull, "rb") as nothing:
            done = subprocess.run(r.command + ["-snapshot", name, "-list"], env=r.env,
                                  stdin=nothing, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=300)
        r.expect("-snapshot " + name, done.returncode == 1 and done.stdout == b""
                 and text_of(done.stderr) == "brevanic: -snapshot %s: %s\n" % (name, reason),
                 "%r %r" % (done.returncode, done.stderr))


def expect_snapshot_through_a_planted_link(r, work):
    """A link that another user planted in a sticky world-writable folder, leading to a file
    of root's: the runtime writes it exactly where the kernel's own open of the link would
    (fs.protected_symlinks decides), in place, never renaming over the file it leads to."""
    if os.geteuid() != 0:
        print("skipped: a link of another owner in a sticky folder needs root to make")
        return
    shared = os.path.join(work, "shared")
    shutil.rmtree(shared, ignore_errors=True)
    os.makedirs(shared)
    os.chmod(shared, 0o1777)
    victim = os.path.join(work, "victim")
    with open(victim, "w") as f:
        f.write("kept")
    inode = os.stat(victim).st_ino
    link = os.path.join(shared, "shot.png")
    os.symlink(victim, link)
    os.lchown(link, 4242, 4242)
    try:
        os.close(os.open(link, os.O_WRONLY))
        refused = None
    except OSError as e:
        refused = e.strerror
    status, out, err = r.run("-snapshot", link, "-list")
    with open(victim, "rb") as f:
        data = f.read()
    kept = os.path.islink(link) and os.stat(victim).st_ino == inode
    if refused is not None:
        r.expect("-snapshot through a protected link", status == 1 and kept and data == b"kept"
                 and err[-1:] == ["brevanic: -snapshot %s: %s" % (link, refused)],
                 "%r %r" % (status, err))
    else:
        size = png_at(data)
        r.expect("-snapshot through another's link, written in place", status == 0 and kept
                 and size is not None and size[:2] == (240, 320), "%r %r" % (status, err))


def expect_big_screens_draw(r, home, canvas):
    """A screen of the documented range at the default image budget draws: the canvas
    MIDlet's shapes are in the snapshot taken once it has shown them (its own picture of the
    screen is the platform's, outside the budget), and nothing is said of the budget."""
    r.run("-remove", "all")
    status, out, err = r.run("-install", os.path.relpath(canvas))
    shot = os.path.join(home, "screen.png")
    for size in ("1280x800", "2048x2048"):
        if os.path.exists(shot):
            os.remove(shot)
        process, seen = start(r, "-screen", size, "-snapshot", shot, "-run", "1")
        process.send_signal(signal.SIGUSR1)
        for line in process.stdout:
            seen.append(line.rstrip("\n"))
            if line.startswith("SNAPSHOT "):
                break
        process.send_signal(signal.SIGTERM)
        rest, _ = process.communicate(timeout=240)
        out = lines("\n".join(seen) + "\n" + rest)
        with open(shot, "rb") as f:
            png = png_at(f.read())
        width, height = (int(n) for n in size.split("x"))
        colours = set()
        if png is not None and png[:2] == (width, height):
            # The canvas's rows below the task bar, where the MIDlet draws its shapes.
            for row in png_rows(width, png[2], 90, 240):
                colours.update(row[i:i + 3] for i in range(0, 3 * 400, 3))
        r.expect("-screen %s draws" % size, process.returncode == 0 and len(colours) > 3
                 and not any("image budget" in line or "OutOfMemoryError" in line
                             for line in out), "%r %r %r" % (process.returncode, len(colours),
                                                             out[-8:]))
    r.run("-remove", "all")


def expect_every_stop_of_a_host_install_said(r, home, canvas):
    """SIGTERM at delays from 0.5 to 3 seconds into "-install" of a JAR of this computer,
    counted from the moment the runtime holds the instance: either the install was over (it
    says so, status 0, the suite listed, its copy kept) or it was broken off (it says so,
    status 1, nothing listed, no copy left). Never a silent end."""
    r.run("-remove", "all")
    copies = os.path.join(home, "root", "Host")
    lock = os.path.realpath(os.path.join(home, "Vorx_NativeUI.lock"))

    def holds_instance(pid):
        try:
            return any(os.path.realpath(os.path.join("/proc/%d/fd" % pid, fd)) == lock
                       for fd in os.listdir("/proc/%d/fd" % pid))
        except OSError:
            return False

    outcomes = []
    for run in range(20):
        delay = 0.5 + 2.5 * run / 19
        process = subprocess.Popen(r.command + ["-install", os.path.relpath(canvas)], env=r.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 240
        while not holds_instance(process.pid) and process.poll() is None \
                and time.monotonic() < deadline:
            time.sleep(0.005)
        time.sleep(delay)
        process.send_signal(signal.SIGTERM)
        try:
            out, err = process.communicate(timeout=240)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
        out, err = text_of(out).splitlines(), lines(text_of(err))
        status, listed, _ = r.run("-list")
        left = os.listdir(copies) if os.path.isdir(copies) else []
        installed = process.returncode == 0 and out == ["Installed Canvas Test as suite 1"] \
            and "  Name: Canvas Test" in listed and len(left) == 1
        broken_off = process.returncode == 1 and out == [] and err and err[-1] in (
            "Error: the install was interrupted: the program was asked to stop",
            "brevanic: the install was interrupted: the program was asked to stop") \
            and listed == ["** No MIDlet Suites installed"] and left == []
        outcomes.append("installed" if installed else "broken off" if broken_off else "wrong")
        r.expect("SIGTERM %.2f s into a host install" % delay, installed or broken_off,
                 "%r %r %r %r %r" % (process.returncode, out, err[-3:], listed[:2], left))
        r.run("-remove", "all")
    print("SIGTERM into a host install: %d broken off, %d over" % (
        outcomes.count("broken off"), outcomes.count("installed")))


def expect_start_checks(r, work):
    """The start's own checks: the default 8M heap against the memory there is, said on
    standard error; a path that is not UTF-8 shown escaped."""
    env = dict(r.env, BREVANIC_AVAILABLE_MEMORY="1000000")
    done = subprocess.run(r.command + ["-list"], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=300)
    r.expect("memory for the default heap", done.returncode == 1 and done.stdout == b""
             and lines(text_of(done.stderr)) == [
                 "brevanic: Memory not enough : avil 1000000, need 8454144"],
             "%r %r %r" % (done.returncode, done.stdout, done.stderr))
    path = os.fsencode(os.path.join(work, "none")) + b"\xff\x1b[2J"
    done = subprocess.run(r.command + [b"-snapshot", path + b"/s.png", b"-list"], env=r.env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    shown = os.path.join(work, "none") + "\\xff\\u001b[2J"
    r.expect("a path that is not UTF-8", done.returncode == 1 and done.stderr.decode("ascii", "replace")
             == "brevanic: -snapshot %s/s.png: no folder %s\n" % (shown, shown), repr(done.stderr))


def expect_transient_removed_at_a_stop(r, home, canvas):
    """"-transient" runs a suite that goes when its run is over: also when the run is ended
    by SIGTERM or SIGINT, its host copy with it."""
    r.run("-remove", "all")
    for number in (signal.SIGTERM, signal.SIGINT):
        process, seen = start(r, "-transient", os.path.relpath(canvas))
        process.send_signal(number)
        rest, _ = process.communicate(timeout=240)
        out = lines("\n".join(seen) + "\n" + rest)
        status, listed, err = r.run("-list")
        copies = os.listdir(os.path.join(home, "root", "Host")) if os.path.isdir(
            os.path.join(home, "root", "Host")) else []
        r.expect("-transient ended by %s" % number.name, process.returncode == 0
                 and any(line.startswith("shown ") for line in out)
                 and listed == ["** No MIDlet Suites installed"] and copies == [],
                 "%r %r %r %r" % (process.returncode, out[-10:], listed, copies))


def main():
    work, canvas, game, probe = sys.argv[1:5]
    home = os.path.join(work, "home")
    base = make_instance(home, canvas, game, probe)
    r = Runner(home, sys.argv[5:])

    # The list is standard output's, in UTF-8, and nothing of it is on the console.
    status, out, err = r.run("-list")
    expected = listing(base, [("Canvas \u6d4b\u8bd5", "s0_"), ("Game Test", "s1_"),
                              ("Probe", "s2_"), ("Probe", "s3_")])
    r.expect("-list", status == 0 and out == expected and err == [], "%r %r %r" % (status, out, err))
    status, out, err = r.run("-storageNames")
    r.expect("-storageNames", status == 0 and out == ["s0_", "s1_", "s2_", "s3_"] and err == [],
             "%r %r %r" % (status, out, err))

    # The probe reports its permissions: the suite's own letters, unless a forced domain
    # replaces them, which only the test setting allows.
    stored = ["probe name Probe", "probe javax.microedition.io.Connector.http -1",
              "probe javax.microedition.io.Connector.sms 0",
              "probe javax.microedition.io.PushRegistry 1", "probe records 1"]
    forced = ["probe name Probe", "probe javax.microedition.io.Connector.http 1",
              "probe javax.microedition.io.Connector.sms 1",
              "probe javax.microedition.io.PushRegistry 1", "probe records 2"]
    for args, reports, note in (
            (["-run", "3"], stored, False),
            (["-run", "3", "-domain", "manufacturer"], stored[:4] + ["probe records 2"], True),
            (["-DAms.test-settings=on", "-run", "3", "-domain", "manufacturer"],
             forced[:4] + ["probe records 3"], False)):
        status, out, err = r.run(*args)
        got = [line for line in err if line.startswith("probe ")]
        ignored = "-domain ignored: it is a test setting (Ams.test-settings=on)" in err
        r.expect(" ".join(args), status == 0 and out == [] and got == reports
                 and ignored == note, "%r %r %r" % (status, out, err))

    # A run-once suite: its MIDlet ends itself, then the next class side removes the suite.
    status, out, err = r.run("-run", "4")
    r.expect("-run 4", status == 0 and "probe records 1" in err, "%r %r" % (status, err))
    left = sorted(f for f in os.listdir(base) if f.startswith("s3_"))
    r.expect("run once removed", left == [], repr(left))
    status, out, err = r.run("-remove", "s2_")
    r.expect("-remove s2_", status == 0 and out == ["Removed suite 3"], "%r %r %r" % (status, out, err))

    # The MIDlet runs until the platform's stop request ends it and the program.
    process, seen = start(r, "-run", "1")
    # Beside the running instance: a wrong command line is refused as it is without one; a
    # command is not carried out (status 1).
    expect_wrong_lines(r, "beside the running instance: ")
    for args in (["-list"], ["-remove", "1"], ["-jar", "/missing.jar", "Main"]):
        status, out, err = r.run(*args)
        r.expect(" ".join(args) + " beside the running instance", status == 1 and out == [] and err == [
            "brevanic: another instance is running in %s; the command is not carried out" % home],
            "%r %r %r" % (status, out, err))
    process.send_signal(signal.SIGTERM)
    rest, _ = process.communicate(timeout=120)
    out = lines("\n".join(seen) + "\n" + rest)
    r.expect("-run 1 shows", any(line.startswith("shown ") for line in out), repr(out))
    r.expect("-run 1 ends", process.returncode == 0 and not any(
        "Exception" in line or "Error" in line for line in out),
        "%d %r" % (process.returncode, out))

    # Failing commands: their reason once, status 1; none goes on to the manager.
    home_root = os.path.join(home, "root")
    cases = [
        (["-run", "9"], "Illegal suite number: 9"),
        (["-run", "s9_"], "Error: suite not found: s9_"),
        (["-remove", "5"], "Illegal suite number: 5"),
        (["-remove", "s7_"], "Error: suite not found: s7_"),
        (["-install", "http://127.0.0.1:1/a.jad"], "Error: JAD server not found"),
        (["-jar", "/missing.jar", "Main"], NOT_IN_DEVICE % ("/missing.jar", home_root, home_root)),
        # A path of this computer where the device path belongs: said so, no trace.
        (["-jar", os.path.abspath(probe), "ProbeMidlet"],
         NOT_IN_DEVICE % (os.path.abspath(probe), home_root, home_root)),
        (["-snapshot", os.path.join(work, "none", "shot.png"), "-list"],
         "brevanic: -snapshot %s: no folder %s" % (os.path.join(work, "none", "shot.png"),
                                                   os.path.join(work, "none"))),
        (["-snapshot", work, "-list"],
         "brevanic: -snapshot %s: it is a folder; give the snapshot's file name" % work),
        (["-run", "1", "-midletNum", "9"], "Error: -midletNum 9: suite 1 has 1 MIDlet"),
        (["-install", "file:"], "brevanic: -install file:: the URL names no file"),
        (["-install", "http://"],
         "brevanic: -install http://: the URL names no server (http://SERVER/PATH)"),
    ]
    for args, reason in cases:
        status, out, err = r.run(*args)
        r.expect(" ".join(args), status == 1 and out == [] and err and err[-1] == reason
                 and sum(reason in line for line in err) == 1
                 and not any(line.startswith("\tat ") for line in err),
                 "%r %r %r" % (status, out, err))

    expect_wrong_lines(r, "")
    for flag in ("-help", "-h", "--help"):
        status, out, err = r.run("-list", flag)
        r.expect(flag, status == 0 and out[0] == "Usage: brevanic [options]"
                 and any(line.startswith("  -screen WIDTHxHEIGHT") for line in out)
                 and any(line.startswith("  F1 or Page Up") for line in out), "%r %r" % (status, out))
    status, out, err = r.run("-version")
    r.expect("-version", status == 0 and len(out) == 1
             and re.match(r"Brevanic Java [0-9.]+, build ID [0-9a-f]{8} \(", out[0]) is not None,
             "%r %r" % (status, out))

    status, out, err = r.run("-remove", "1")
    r.expect("-remove 1", status == 0 and out == ["Removed suite 1"], "%r %r %r" % (status, out, err))
    left = sorted(f for f in os.listdir(base) if f.startswith("s0_"))
    r.expect("-remove 1 files", left == [], repr(left))
    status, out, err = r.run("-list")
    r.expect("-list after -remove", out == listing(base, [("Game Test", "s1_")]), repr(out))
    status, out, err = r.run("-rename", "1.1", "Renamed MIDlet")
    r.expect("-rename 1.1", status == 0 and out == ["Renamed MIDlet 1.1 to Renamed MIDlet"],
             "%r %r %r" % (status, out, err))
    status, out, err = r.run("-rename", "1", "Renamed suite")
    r.expect("-rename 1", status == 0 and out == ["Renamed suite 1 to Renamed suite"],
             "%r %r %r" % (status, out, err))
    status, out, err = r.run("-list")
    r.expect("-list after -rename", "  Name: Renamed suite" in out
             and "    [1.1] Renamed MIDlet" in out, repr(out))
    status, out, err = r.run("-rename", "2", "x")
    r.expect("-rename 2", status == 1 and out == [] and err
             and err[-1] == "Error: Illegal rename command: specified name not found: 2",
             "%r %r %r" % (status, out, err))

    # An install request handed over by a second instance while a suite runs, the suite's JAR
    # a file of this computer: the hand-over is said, the suite installs beside the running
    # MIDlet, which goes on until it is stopped.
    process, seen = start(r, "-run", "1")
    status, out, err = r.run("-ginstall", os.path.relpath(probe))
    r.expect("-ginstall to the running instance", status == 0 and err == [] and len(out) == 1
             and re.fullmatch(r"Handed file:////Host/\d+/probe\.jar over to the instance "
                              r"running in " + re.escape(home), out[0]),
             "%r %r %r" % (status, out, err))
    for line in process.stdout:
        seen.append(line.rstrip("\n"))
        if line.startswith("Installed ") or line.startswith("[JAVA]Error"):
            break
    # A web URL handed over is the manager's install, not the running MIDlet's: the MIDlet's
    # network permission is not asked for it.
    web = os.path.join(work, "web")
    os.makedirs(web, exist_ok=True)
    renamed_suite(probe, web, "probeweb", "Probe Web")
    url = "http://127.0.0.1:%d/probeweb.jad" % serve(web)
    status, out, err = r.run("-ginstall", url)
    r.expect("-ginstall of a web URL to the running instance", status == 0 and out == [
        "Handed %s over to the instance running in %s" % (url, home)], "%r %r %r" % (status, out, err))
    for line in process.stdout:
        seen.append(line.rstrip("\n"))
        if line.startswith(("Installed Probe Web", "Error", "[JAVA]Error")):
            break
    time.sleep(1)
    r.expect("the MIDlet goes on beside the install", process.poll() is None, repr(seen))
    process.send_signal(signal.SIGTERM)
    rest, _ = process.communicate(timeout=240)
    out = lines("\n".join(seen) + "\n" + rest)
    r.expect("handed-over install", process.returncode == 0
             and "Installed Probe as suite 2" in out and "Installed Probe Web as suite 3" in out
             and not any("Error" in line or "Exception" in line or "wants to use" in line
                         for line in out),
             "%d %r" % (process.returncode, out))
    status, out, err = r.run("-list")
    r.expect("-list after the handed-over install", "  Name: Probe" in out
             and "  Name: Probe Web" in out and "  Installed From: " + url in out, repr(out))
    status, out, err = r.run("-remove", "3")
    r.expect("-remove 3", status == 0 and out == ["Removed suite 3"], "%r %r %r" % (status, out, err))

    # The new suite is second in the list under a later storage number: "-run 2" and
    # "-remove 2" reach the suite "-list" numbers 2.
    status, out, err = r.run("-list")
    second = out[out.index("[2]"):][:5] if "[2]" in out else []
    r.expect("-list numbers the new suite 2", second[1:2] == ["  Name: Probe"]
             and second[4:] and second[4] not in ("  Storage name: s1_",
                                                   "  Storage name: s2_"), repr(out))
    status, out, err = r.run("-run", "2")
    r.expect("-run 2 runs it", status == 0 and "probe name Probe" in err,
             "%r %r" % (status, err))
    status, out, err = r.run("-remove", "2")
    r.expect("-remove 2", status == 0 and out == ["Removed suite 2"], "%r %r %r" % (status, out, err))
    status, out, err = r.run("-list")
    r.expect("-remove 2 removes it", second[4:] and second[4] not in out
             and "  Storage name: s1_" in out, repr(out))

    status, out, err = r.run("-remove", "all")
    r.expect("-remove all", status == 0 and out == ["Removed suite 1"], "%r %r" % (status, out))
    status, out, err = r.run("-list")
    r.expect("-list of none", status == 0 and out == ["** No MIDlet Suites installed"], repr(out))

    # A JAR alone, given by its path on this computer, relative to the current folder; to
    # "-ginstall" as to "-install".
    for command in ("-install", "-ginstall"):
        status, out, err = r.run(command, os.path.relpath(probe))
        r.expect(command + " of a host JAR", status == 0 and out == ["Installed Probe as suite 1"],
                 "%r %r %r" % (status, out, err))
        status, out, err = r.run("-list")
        r.expect("-list after the host JAR", "  Name: Probe" in out
                 and "  Installed From: file:////Host/1/probe.jar" in out, repr(out))
        status, out, err = r.run("-remove", "all")

    # A MIDlet whose constructor throws could not be started: the command fails (status 1).
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "construct"),),
                            ("Probe", "ProbeMidlet"), "")])
    status, out, err = r.run("-run", "1")
    r.expect("constructor throws: one line", status == 1 and out == [] and err == [
        "Error: java.lang.RuntimeException: the probe fails to be made"], "%r %r" % (status, err))

    # A MIDlet whose startApp throws: its reason, naming the MIDlet by its name in the suite,
    # is on the console; it stopped with an error, so the command fails as well (status 1).
    # Without a window there is no dialogue to wait on and the run ends by itself; a SIGTERM
    # sent on the console line would race the process's own end.
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "start"),), ("Probe", "ProbeMidlet"),
                            "")])
    status, output = r.run_merged("-run", "1")
    out = lines(text_of(output))
    r.expect("startApp throws", status == 1 and "Error: Probe has stopped. "
             "java.lang.RuntimeException: the probe fails to start" in out,
             "%d %r" % (status, out))
    # The console's line names the MIDlet in UTF-8 (in the console's Latin-1 a CJK name was
    # "??").
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "start"),),
                            ("\u63a2\u9488", "ProbeMidlet"), "")])
    status, output = r.run_merged("-run", "1")
    wanted = "Error: \u63a2\u9488 has stopped. java.lang.RuntimeException: " \
             "the probe fails to start\n"
    r.expect("startApp throws, its MIDlet's name in UTF-8", status == 1
             and wanted.encode("utf-8") in output, "%d %r" % (status, output))

    # The same with an exception whose own text throws: the platform names it by its class.
    # A startApp's killed the MIDlet's worker in its report (no error line, the MIDlet left
    # starting until its stop abandoned it); a constructor's ended the session with the text's
    # exception instead of the MIDlet's.
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "construct-text"),),
                            ("Probe", "ProbeMidlet"), "")])
    status, out, err = r.run("-run", "1")
    r.expect("constructor throws an unprintable", status == 1 and out == [] and err == [
        "Error: ProbeMidlet$Unprintable"], "%r %r" % (status, err))
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "start-text"),),
                            ("Probe", "ProbeMidlet"), "")])
    status, output = r.run_merged("-run", "1")
    out = lines(text_of(output))
    r.expect("startApp throws an unprintable", status == 1
             and "Error: Probe has stopped. ProbeMidlet$Unprintable" in out,
             "%d %r" % (status, out))
    # The suite's text is made once, in its session: the command's line does not run the
    # suite's code again after it; and its control characters are escaped on the console.
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "construct-counted"),),
                            ("Probe", "ProbeMidlet"), "")])
    status, out, err = r.run("-run", "1")
    r.expect("constructor's text made once", status == 1 and err == ["Error: text 1"],
             "%r %r" % (status, err))
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "start-controls"),),
                            ("Probe", "ProbeMidlet"), "")])
    status, output = r.run_merged("-run", "1")
    r.expect("startApp's text escaped", status == 1
             and b"Error: Probe has stopped. java.lang.RuntimeException: a\\rb\\u001bc\\nd\n"
             in output, "%d %r" % (status, output))
    # A text of a million characters is cut once, where it is made, and quoted cut: whole, the
    # report's copies of it ran out of memory (startApp's worker died in its report). A text
    # that runs out of memory itself is named by its class; an Error from the constructor is
    # the command's error line as an exception is, its text made in the session.
    cut = "long " + "x" * 995 + " ... (999000 more characters)"
    for fail, wanted in (("construct-long", "Error: " + cut),
                         ("start-long", "Error: Probe has stopped. " + cut),
                         ("construct-huge", "Error: ProbeMidlet$Huge"),
                         ("start-huge", "Error: Probe has stopped. ProbeMidlet$Huge"),
                         ("construct-error", "Error: java.lang.Error: the probe errs")):
        write_suites(base, 0, [("s0_", probe, (("Probe-Fail", fail),), ("Probe", "ProbeMidlet"),
                                "")])
        status, output = r.run_merged("-run", "1")
        out = lines(text_of(output))
        r.expect("text of " + fail, status == 1 and wanted in out
                 and not any(line.startswith("Exception caught") for line in out),
                 "%d %r" % (status, [line[:200] for line in out]))

    # A suite of two MIDlets: without a window nobody could choose one in the manager's list,
    # so "-run" without "-midletNum" fails instead of waiting there for ever.
    write_suites(base, 0, [("s0_", probe, (), ("Probe", "ProbeMidlet"), "")])
    with open(os.path.join(base, "selector.utf"), "wb") as out:
        out.write(utf("nextroot=1\n" + suite_record("Probe", "Brevanic", "s0_", [
            ("Probe", "ProbeMidlet"), ("Probe again", "ProbeMidlet")])))
    status, out, err = r.run("-run", "1")
    r.expect("-run of two MIDlets", status == 1 and out == [] and err
             and err[-1] == "Error: suite 1 has 2 MIDlets: give one with -midletNum",
             "%r %r %r" % (status, out, err))
    status, out, err = r.run("-run", "1", "-midletNum", "2")
    r.expect("-run of the second MIDlet", status == 0
             and any(line.startswith("probe records") for line in err),
             "%r %r %r" % (status, out, err))

    # The same failures of a MIDlet class run by "-jar": status 1 each, a normal end 0.
    shutil.copy(probe, os.path.join(home, "root", "probe.jar"))
    for fail, status_wanted, said in (("construct", 1, "the probe fails to be made"),
                                      ("start", 1, "ProbeMidlet has stopped."),
                                      ("none", 0, "probe records")):
        status, out, err = r.run("-Dprobe.fail=" + fail, "-jar", "/probe.jar", "ProbeMidlet")
        r.expect("-jar, " + fail, status == status_wanted
                 and any(said in line for line in err), "%r %r" % (status, err))
        if fail == "construct":
            r.expect("-jar, construct: the line of -run", err == [
                "Error: java.lang.RuntimeException: the probe fails to be made"], repr(err))

    # A class entry whose name holds a line feed and an escape, in a package a suite may not
    # define: the compiler's warning names it on its one line, escaped, and forges no line.
    forged = os.path.join(home, "root", "forged.jar")
    shutil.copy(probe, forged)
    with zipfile.ZipFile(forged, "a") as jar:
        jar.writestr("java/Fake\nError: forged\x1b[2J.class", b"\xca\xfe\xba\xbe")
    status, out, err = r.run("-Dprobe.fail=none", "-jar", "/forged.jar", "ProbeMidlet")
    r.expect("a class name with controls in the compiler's line", status == 0
             and not any(line.startswith("Error: forged") for line in err)
             and any(line.startswith("ZOLT Warning: define java.Fake\\nError: forged\\u001b[2J: ")
                     for line in err), "%r %r" % (status, err))

    expect_names_escaped(r, work, probe)
    expect_file_size_limit(r, base, probe)
    expect_install_past_file_size_limit(r, home, probe)
    expect_unwritten_answers_fail(r, home, probe)
    expect_signals_break_an_install(r, home)
    expect_preinstall_first(work, probe, sys.argv[5:], r)
    expect_signals_break_a_preinstall(work, probe, sys.argv[5:], r)
    expect_snapshot_targets(r, work)
    expect_snapshot_into_redirected_output(r, work)
    expect_snapshot_through_a_planted_link(r, work)
    expect_start_checks(r, work)
    expect_transient_removed_at_a_stop(r, home, canvas)

    for failure in r.failures:
        print(failure)
    print("PASS" if not r.failures else "%d failed" % len(r.failures))
    return 1 if r.failures else 0


if __name__ == "__main__":
    sys.exit(main())
