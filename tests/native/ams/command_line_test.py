#!/usr/bin/env python3
"""The application manager's command line end to end on the runtime, over an instance
directory holding four installed suites made from the test MIDlets: "-list" and
"-storageNames" print them; a suite number is the position "-list" prints; "-run 3" runs
the probe MIDlet, a suite with stored permission letters, which reports its attribute,
permissions and record store and ends itself; a "-domain" is ignored unless the test setting
allows it; "-run 4" runs the probe as a run-once suite, which the class side that starts next
removes from the kept state; "-run 1" runs the canvas MIDlet until the platform stops it;
"-remove 1" removes a suite's files and entry; "-rename" renames a suite and a MIDlet; a
second instance's "-ginstall" ends the running suite's session and the suite is installed,
and where its list position and storage number differ, "-run N" and "-remove N" reach the
suite "-list" numbers N; failing commands print their reason once and end the process with
status 1; a wrong option or value is named and ends it with status 2; "-help" and "-version"
print their texts.

    command_line_test.py WORK CANVAS_JAR GAME_JAR PROBE_JAR EMULATOR... RUNTIME
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import time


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


def make_instance(home, canvas, game, probe):
    shutil.rmtree(home, ignore_errors=True)
    base = os.path.join(home, "root", "Windows", "appdb")
    os.makedirs(base)
    stored = SEP + "domain=tckma    " + SEP + "permissions=" + PROBE_LETTERS
    write_suites(base, 4, [
        ("s0_", canvas, (), ("Canvas Test", "CanvasMidlet"), ""),
        ("s1_", game, (), ("Game Test", "GameMidlet"), ""),
        ("s2_", probe, (), ("Probe", "ProbeMidlet"), stored),
        ("s3_", probe, (("APP-Run-Once", "Y"),), ("Probe", "ProbeMidlet"), stored)])
    return base


def lines(output):
    return [line[6:] if line.startswith("[JAVA]") else line for line in output.splitlines()]


class Runner:
    def __init__(self, home, command):
        self.env = dict(os.environ, BREVANIC_HOME=home)
        self.env.pop("DISPLAY", None)
        self.env.pop("BREVANIC_TEST_EXIT", None)
        self.command = command
        self.failures = []

    def run(self, *args):
        done = subprocess.run(self.command + list(args), env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace", timeout=300)
        return done.returncode, lines(done.stdout)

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


def main():
    work, canvas, game, probe = sys.argv[1:5]
    home = os.path.join(work, "home")
    base = make_instance(home, canvas, game, probe)
    r = Runner(home, sys.argv[5:])

    status, out = r.run("-list")
    expected = listing(base, [("Canvas Test", "s0_"), ("Game Test", "s1_"), ("Probe", "s2_"),
                              ("Probe", "s3_")])
    r.expect("-list", status == 0 and out == expected, "%d %r" % (status, out))
    status, out = r.run("-storageNames")
    r.expect("-storageNames", status == 0 and out == ["s0_", "s1_", "s2_", "s3_"],
             "%d %r" % (status, out))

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
        status, out = r.run(*args)
        got = [line for line in out if line.startswith("probe ")]
        ignored = "-domain ignored: it is a test setting (Ams.test-settings=on)" in out
        r.expect(" ".join(args), status == 0 and got == reports and ignored == note,
                 "%d %r" % (status, out))

    # A run-once suite: its MIDlet ends itself, then the next class side removes the suite.
    status, out = r.run("-run", "4")
    r.expect("-run 4", status == 0 and "probe records 1" in out, "%d %r" % (status, out))
    left = sorted(f for f in os.listdir(base) if f.startswith("s3_"))
    r.expect("run once removed", left == [], repr(left))
    status, out = r.run("-remove", "s2_")
    r.expect("-remove s2_", status == 0, "%d %r" % (status, out))

    # The MIDlet runs until the platform's stop request ends it and the program.
    process = subprocess.Popen(r.command + ["-run", "1"], env=r.env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    seen = []
    deadline = time.time() + 240
    for line in process.stdout:
        seen.append(line.rstrip("\n"))
        if line.startswith("[JAVA]shown") or time.time() > deadline:
            break
    process.send_signal(signal.SIGTERM)
    rest, _ = process.communicate(timeout=120)
    out = lines("\n".join(seen) + "\n" + rest)
    r.expect("-run 1 shows", any(line.startswith("shown ") for line in out), repr(out))
    r.expect("-run 1 ends", process.returncode == 0 and not any(
        "Exception" in line or "Error" in line for line in out),
        "%d %r" % (process.returncode, out))

    # Failing commands: their reason once, status 1.
    cases = [
        (["-run", "9"], "Illegal suite number: 9"),
        (["-run", "0"], "Illegal suite number: 0"),
        (["-run", "s9_"], "Error: suite not found: s9_"),
        (["-remove", "5"], "Illegal suite number: 5"),
        (["-remove", "s7_"], "Error: suite not found: s7_ (status 2)"),
        (["-install", "http://127.0.0.1:1/a.jad"], "Error: JAD server not found (status 5)"),
    ]
    for args, reason in cases:
        status, out = r.run(*args)
        r.expect(" ".join(args), status == 1 and out and out[-1] == reason
                 and sum(reason in line for line in out) == 1, "%d %r" % (status, out))

    # A wrong command line: the error names it and nothing runs (status 2); help and the
    # version are printed (status 0).
    usage = "(brevanic -help lists the options)"
    for args, error in (
            (["-install"], "command line option -install lacking mandatory argument"),
            (["-run", "-list"], "command line option -run lacking mandatory argument"),
            (["-rename", "1"], "command line option -rename lacking mandatory argument"),
            (["-instal", "x"], "unknown option -instal"),
            (["-list", "extra"], "unexpected argument extra"),
            (["-midletNum", "x", "-run", "1"], "-midletNum x: expected a MIDlet number from 1"),
            (["-screen", "240X320"], "-screen 240X320: expected WIDTHxHEIGHT, each 64 to 2048"),
            (["-screen", "50x50"], "-screen 50x50: expected WIDTHxHEIGHT, each 64 to 2048"),
            (["-scale", "10"], "-scale 10: expected a whole number from 1 to 8"),
            (["-scale", "1.5"], "-scale 1.5: expected a whole number from 1 to 8"),
            (["-orientation", "45"], "-orientation 45: expected 0, 90, 180 or 270"),
            (["-heapsize", "2G"], "-heapsize 2G: expected a positive number of bytes"),
            (["-heapsize", "0"], "-heapsize 0: expected a positive number of bytes"),
            (["-Dnothing"], "-Dnothing: expected -Dkey=value"),
            (["-list", "-snapshot"], "command line option -snapshot lacking mandatory argument"),
            (["-tck"], "command line option -tck lacking mandatory argument")):
        status, out = r.run(*args)
        r.expect(" ".join(args), status == 2 and len(out) == 1 and out[0].startswith(
            "brevanic: " + error) and out[0].endswith(usage), "%d %r" % (status, out))
    for flag in ("-help", "-h", "--help"):
        status, out = r.run("-list", flag)
        r.expect(flag, status == 0 and out[0] == "Usage: brevanic [options]"
                 and any(line.startswith("  -screen WIDTHxHEIGHT") for line in out)
                 and any(line.startswith("  F1 or Page Up") for line in out), "%d %r" % (status, out))
    status, out = r.run("-version")
    r.expect("-version", status == 0 and len(out) == 1 and out[0].startswith("Brevanic Java "),
             "%d %r" % (status, out))

    status, out = r.run("-remove", "1")
    r.expect("-remove 1", status == 0 and out == [], "%d %r" % (status, out))
    left = sorted(f for f in os.listdir(base) if f.startswith("s0_"))
    r.expect("-remove 1 files", left == [], repr(left))
    status, out = r.run("-list")
    r.expect("-list after -remove", out == listing(base, [("Game Test", "s1_")]), repr(out))
    status, out = r.run("-rename", "1.1", "Renamed MIDlet")
    r.expect("-rename 1.1", status == 0 and out == [], "%d %r" % (status, out))
    status, out = r.run("-rename", "1", "Renamed suite")
    status, out = r.run("-list")
    r.expect("-list after -rename", "  Name: Renamed suite" in out
             and "    [1.1] Renamed MIDlet" in out, repr(out))
    status, out = r.run("-rename", "0", "x")
    r.expect("-rename 0", status == 1 and out and
             out[-1] == "Error: Illegal rename command: illegal suite number 0",
             "%d %r" % (status, out))
    # An install request handed over by a second instance while a suite runs: the session
    # ends and the class side that starts next installs the suite.
    shutil.copy(probe, os.path.join(home, "root", "probe.jar"))
    process = subprocess.Popen(r.command + ["-run", "1"], env=r.env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    seen = []
    for line in process.stdout:
        seen.append(line.rstrip("\n"))
        if line.startswith("[JAVA]shown"):
            break
    # A command other than an install URL cannot be handed over: it fails.
    status, out = r.run("-list")
    r.expect("-list beside the running instance", status == 1 and out == [
        "brevanic: another instance is running in %s; the command is not carried out" % home],
        "%d %r" % (status, out))
    status, out = r.run("-ginstall", "file:////probe.jar")
    r.expect("-ginstall to the running instance", status == 0 and out == [],
             "%d %r" % (status, out))
    rest, _ = process.communicate(timeout=240)
    out = lines("\n".join(seen) + "\n" + rest)
    r.expect("handed-over install", process.returncode == 0
             and "Installing file:////probe.jar without the manager's screens" in out,
             "%d %r" % (process.returncode, out))
    status, out = r.run("-list")
    r.expect("-list after the handed-over install", "  Name: Probe" in out, repr(out))

    # The new suite is second in the list under a later storage number: "-run 2" and
    # "-remove 2" reach the suite "-list" numbers 2.
    status, out = r.run("-list")
    second = out[out.index("[2]"):][:5] if "[2]" in out else []
    r.expect("-list numbers the new suite 2", second[1:2] == ["  Name: Probe"]
             and second[4:] and second[4] not in ("  Storage name: s1_",
                                                   "  Storage name: s2_"), repr(out))
    status, out = r.run("-run", "2")
    r.expect("-run 2 runs it", status == 0 and "probe name Probe" in out,
             "%d %r" % (status, out))
    status, out = r.run("-remove", "2")
    r.expect("-remove 2", status == 0 and out == [], "%d %r" % (status, out))
    status, out = r.run("-list")
    r.expect("-remove 2 removes it", second[4:] and second[4] not in out
             and "  Storage name: s1_" in out, repr(out))

    status, out = r.run("-remove", "all")
    status, out = r.run("-list")
    r.expect("-remove all", status == 0 and out == ["** No MIDlet Suites installed"], repr(out))

    # A JAR alone, given by its path on this computer, relative to the current folder.
    status, out = r.run("-install", os.path.relpath(probe))
    r.expect("-install of a host JAR", status == 0 and out == [], "%d %r" % (status, out))
    status, out = r.run("-list")
    r.expect("-list after the host JAR", "  Name: Probe" in out
             and "  Installed From: file:////Host/probe.jar" in out, repr(out))
    status, out = r.run("-remove", "all")

    # A MIDlet whose constructor throws could not be started: the command fails (status 1).
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "construct"),),
                            ("Probe", "ProbeMidlet"), "")])
    status, out = r.run("-run", "1")
    r.expect("constructor throws", status == 1 and any(
        "the probe fails to be made" in line for line in out), "%d %r" % (status, out))

    # A MIDlet whose startApp throws: its reason, naming the MIDlet by its name in the suite,
    # is on the console; it stopped with an error, so the command fails as well (status 1).
    # Without a window there is no dialogue to wait on and the run ends by itself; a SIGTERM
    # sent on the console line would race the process's own end.
    write_suites(base, 0, [("s0_", probe, (("Probe-Fail", "start"),), ("Probe", "ProbeMidlet"),
                            "")])
    process = subprocess.Popen(r.command + ["-run", "1"], env=r.env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    try:
        output, _ = process.communicate(timeout=240)
    except subprocess.TimeoutExpired:
        process.send_signal(signal.SIGTERM)
        output, _ = process.communicate(timeout=120)
    out = lines(output)
    r.expect("startApp throws", process.returncode == 1 and "Error: Probe has stopped. "
             "java.lang.RuntimeException: the probe fails to start" in out,
             "%d %r" % (process.returncode, out))

    # The same failures of a MIDlet class run by "-jar": status 1 each, a normal end 0.
    shutil.copy(probe, os.path.join(home, "root", "probe.jar"))
    for fail, status_wanted, said in (("construct", 1, "the probe fails to be made"),
                                      ("start", 1, "ProbeMidlet has stopped."),
                                      ("none", 0, "probe records")):
        status, out = r.run("-Dprobe.fail=" + fail, "-jar", "/probe.jar", "ProbeMidlet")
        r.expect("-jar, " + fail, status == status_wanted
                 and any(said in line for line in out), "%d %r" % (status, out))

    for failure in r.failures:
        print(failure)
    print("PASS" if not r.failures else "%d failed" % len(r.failures))
    return 1 if r.failures else 0


if __name__ == "__main__":
    sys.exit(main())
