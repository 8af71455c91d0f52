#!/usr/bin/env python3
"""Push end to end on the runtime. A suite with a static socket registration is installed
from a JAD; its first MIDlet uses the push registry (refusals with their exceptions, a socket
registration, its MIDlet and filter, the suite's list) and sets an alarm for its second
MIDlet. The registrations file keeps them across the process's end. A new process runs
another suite: the alarm ends that suite's session and starts the second MIDlet, which was
not running; the alarm is gone from the file afterwards. Again another suite runs, and a
connection from 127.0.0.1 to the static registration's port starts the second MIDlet, which
sees the connection waiting, takes it by opening its socket://:port and answers the line it
reads. An alarm the user refuses starts nothing and is gone.

    push_session_test.py WORK PUSH_JAR CANVAS_JAR EMULATOR... RUNTIME
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import zipfile


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_jad(jar, jad, extra):
    with zipfile.ZipFile(jar) as archive:
        manifest = archive.read("META-INF/MANIFEST.MF").decode()
    lines = [line for line in manifest.splitlines()
             if line and not line.startswith("Manifest-Version")]
    lines += ["MIDlet-Jar-URL: " + os.path.basename(jar),
              "MIDlet-Jar-Size: %d" % os.path.getsize(jar)] + extra
    with open(jad, "w") as out:
        out.write("\n".join(lines) + "\n")


def renamed_jar(jar, out, name):
    """A copy of the JAR whose manifest names another suite."""
    with zipfile.ZipFile(jar) as source, zipfile.ZipFile(out, "w") as target:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == "META-INF/MANIFEST.MF":
                data = data.replace(b"MIDlet-Name: Push Test", b"MIDlet-Name: " + name.encode())
            target.writestr(item, data)


def lines(output):
    return [line[6:] if line.startswith("[JAVA]") else line for line in output.splitlines()]


class Runner:
    def __init__(self, home, command):
        self.env = dict(os.environ, BREVANIC_HOME=home)
        self.env.pop("DISPLAY", None)
        self.env.pop("BREVANIC_TEST_EXIT", None)
        self.command = command + ["-DAms.permission-answer=yes"]
        self.failures = []
        self.log = []

    def run(self, *args, during=None, timeout=300):
        process = subprocess.Popen(self.command + list(args), env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                   errors="replace")
        seen = []
        reader = threading.Thread(target=lambda: seen.extend(process.stdout))
        reader.start()
        if during is not None:
            during(seen, process)
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        reader.join()
        self.log += ["$ " + " ".join(args), "".join(seen)]
        return process.returncode, lines("".join(seen))

    def expect(self, what, condition, detail=""):
        if not condition:
            self.failures.append("FAIL %s %s" % (what, detail))

    def report(self):
        """Prints the runs (with PUSH_TEST_VERBOSE), every failure, then PASS or FAILED."""
        if os.environ.get("PUSH_TEST_VERBOSE"):
            print("\n".join(self.log))
        for failure in self.failures:
            print(failure)
        print("PASS" if not self.failures else "FAILED")


def wait_for(seen, text, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if any(text in line for line in list(seen)):
            return True
        time.sleep(0.2)
    return False


# The suite sets its alarm a day ahead, so that no run comes upon it by the machine's pace;
# the test brings it due, as the clock would, by writing the present time into its line
# (the filter field of an alarm: its time in milliseconds as 16 hex digits).
ALARM_DELAY_MS = 24 * 3600 * 1000


def bring_alarm_due(pushlist):
    with open(pushlist) as f:
        lines = f.read().splitlines()
    due = 0
    for i, line in enumerate(lines):
        fields = line.split(",")
        if fields[0] == "Palarm://":
            fields[1] = "%016x" % int(time.time() * 1000)
            lines[i] = ",".join(fields)
            due += 1
    with open(pushlist, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    return due


def main():
    work, push_jar, canvas_jar = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    home = os.path.join(work, "home")
    os.makedirs(home)
    jars = os.path.join(home, "root", "jars")  # the device's /jars
    os.makedirs(jars)
    for jar in (push_jar, canvas_jar):
        shutil.copy(jar, jars)
    dynamic, static = free_port(), free_port()
    push_jad = os.path.join(jars, "push.jad")
    write_jad(os.path.join(jars, "push.jar"), push_jad,
              ["Push-Port: %d" % dynamic, "Push-Alarm-Delay: %d" % ALARM_DELAY_MS,
               "MIDlet-Push-1: socket://:%d, WokenMidlet, 127.0.0.1" % static])
    hostile_port = free_port()
    renamed_jar(os.path.join(jars, "push.jar"), os.path.join(jars, "hostile.jar"), "Push Hostile")
    write_jad(os.path.join(jars, "hostile.jar"), os.path.join(jars, "hostile.jad"),
              ["Push-Port: %d" % hostile_port, "Push-Victim: %d" % static])
    r = Runner(home, sys.argv[4:])
    pushlist = os.path.join(home, "root", "Windows", "appdb", "pushlist.txt")

    for url in ("file:////jars/push.jad", "file:////jars/canvas.jar", "file:////jars/hostile.jad"):
        status, out = r.run("-install", url, "-force")
        r.expect("install " + url, status == 0, "%d %r" % (status, out))

    status, out = r.run("-run", "s0_", "-midletNum", "1")
    dyn = "socket://:%d" % dynamic
    reports = [line for line in out if line.startswith("push ")]
    expected = [
        "push register %s java.lang.Object * java.lang.ClassNotFoundException" % dyn,
        "push register %s null * java.lang.ClassNotFoundException" % dyn,
        "push register socket//%d WokenMidlet * java.lang.IllegalArgumentException" % dynamic,
        "push register %s WokenMidlet  java.lang.IllegalArgumentException" % dyn,
        "push register %s WokenMidlet 127.0.0.x java.lang.IllegalArgumentException" % dyn,
        "push register sms://:5000 WokenMidlet ++49 java.lang.IllegalArgumentException",
        "push register socket://:0 WokenMidlet * java.lang.IllegalArgumentException",
        "push register socket://:70000 WokenMidlet * java.lang.IllegalArgumentException",
        "push register datagram://:%d WokenMidlet * "
        "javax.microedition.io.ConnectionNotFoundException" % dynamic,
        "push register cbs://:%d WokenMidlet * "
        "javax.microedition.io.ConnectionNotFoundException" % dynamic,
        "push register %s WokenMidlet 127.0.0.* ok" % dyn,
        "push register %s WokenMidlet * java.io.IOException" % dyn,
        "push midlet WokenMidlet",
        "push filter 127.0.0.*",
        "push unknown null",
        "push unregister unknown false",
        "push listed " + dyn,
        "push listed socket://:%d" % static,
        "push available 0",
        "push alarm 0",
        "push alarm again true",
        "push alarm java.lang.ClassNotFoundException",
    ]
    r.expect("API", status == 0 and reports == expected,
             "%d\n%s" % (status, "\n".join(out)))

    # The registrations outlive the process.
    with open(pushlist) as f:
        saved = f.read().splitlines()
    r.expect("file", len(saved) == 3 and any(l.startswith("Palarm://,") and ",WokenMidlet,s0_,0000" in l
                                             for l in saved)
             and "P%s,127.0.0.*,WokenMidlet,s0_,0000" % dyn in saved
             and "Psocket://:%d,127.0.0.1,WokenMidlet,s0_,0000" % static in saved, repr(saved))

    # The hostile suite (s2_) forges nothing: every attempt is refused, the file is unchanged.
    status, out = r.run("-run", "s2_", "-midletNum", "1")
    iae, sec = "java.lang.IllegalArgumentException", "java.lang.SecurityException"
    cnf = "java.lang.ClassNotFoundException"
    answers = [iae] * 8 + [sec, sec, cnf, iae, iae, iae, "java.io.IOException"]
    expected = ["push hostile %d %s" % (i, a) for i, a in enumerate(answers)] + [
        "push hostile alarm 0 " + cnf, "push hostile alarm 1 " + cnf,
        "push hostile unregister " + sec, "push hostile listed 0"]
    reports = [line for line in out if line.startswith("push hostile")]
    r.expect("hostile registrations", status == 0 and reports == expected,
             "%d\n%s" % (status, "\n".join(out)))
    with open(pushlist) as f:
        after = f.read().splitlines()
    r.expect("file after the hostile suite", sorted(after) == sorted(saved), repr(after))

    # Refused when it comes due: the other suite goes on running and the alarm is gone.
    def refuse(seen, process):
        wait_for(seen, "Permission question: Woken wants to start", 120)
        # The dispatcher releases the entry right after the answer, and the file is written
        # whenever the list changes: waited for (a loaded machine may take seconds), then two
        # seconds more in which a MIDlet started against the answer would show.
        deadline = time.time() + 120
        while time.time() < deadline:
            with open(pushlist) as f:
                if "alarm" not in f.read():
                    break
            time.sleep(0.2)
        time.sleep(2)
        process.send_signal(signal.SIGTERM)

    r.expect("alarm brought due", bring_alarm_due(pushlist) == 1, "")
    status, out = r.run("-DAms.permission-answer=no", "-run", "s1_", during=refuse)
    with open(pushlist) as f:
        saved = f.read().splitlines()
    r.expect("alarm refused", "woken" not in out and any(
        "Permission question: Woken wants to start" in line and line.endswith("Answer: no")
        for line in out) and len(saved) == 2 and not any("alarm" in l for l in saved),
        "%r\n%s" % (saved, "\n".join(out)))
    status, out = r.run("-run", "s0_", "-midletNum", "1")
    r.expect("alarm again", "push alarm 0" in out, "\n".join(out))

    # The alarm ends the other suite's session and starts the Woken MIDlet.
    r.expect("alarm brought due again", bring_alarm_due(pushlist) == 1, "")
    start = time.time()
    status, out = r.run("-run", "s1_", timeout=240)
    # (On a slow machine the alarm may be due before the other suite's MIDlet is shown.)
    r.expect("alarm launch", status == 0 and "woken" in out, "%d %.1fs\n%s" % (
        status, time.time() - start, "\n".join(out)))
    with open(pushlist) as f:
        saved = f.read().splitlines()
    r.expect("alarm gone", len(saved) == 2 and not any("alarm" in l for l in saved), repr(saved))

    # A connection from 127.0.0.1 to the static registration starts it again.
    def connect(seen, process):
        if not wait_for(seen, "shown ", 120):
            return
        deadline = time.time() + 60
        while time.time() < deadline:
            try:
                conn = socket.create_connection(("127.0.0.1", static), timeout=5)
                break
            except OSError:
                time.sleep(0.5)
        else:
            return
        conn.sendall(b"hello push\n")
        conn.settimeout(120)
        try:
            answer = conn.makefile("rb").readline()
        except OSError:
            answer = b""
        replies.append(answer)
        conn.close()

    # Lines spoiled by hand, and one that an older runtime let a suite write (fields of its
    # own inside its connection), are skipped alone; the registration after them still holds.
    with open(pushlist) as f:
        kept = f.read()
    spoiled = ("Psocket://:%d,*,WokenMidlet,s0_,0001,*,PushApiMidlet,s2_,0000\n" % hostile_port
               + "P" + "x" * 70000 + "\n" + "Psms://:5000,*,Woken%2,s2_,0000\n")
    with open(pushlist, "w") as f:
        f.write(spoiled + kept)
    replies = []
    status, out = r.run("-run", "s1_", during=connect, timeout=240)
    skipped = [line for line in out if line.startswith("push list: line")]
    r.expect("spoiled lines skipped alone", len(skipped) == 3 and skipped[-1].endswith("3 skipped"),
             "\n".join(out))
    r.expect("started only its suite", "woken suite Push Test" in out, "\n".join(out))
    r.expect("socket launch", status == 0 and "woken socket://:%d" % static in out,
             "%d\n%s" % (status, "\n".join(out)))
    # The MIDlet took the connection that woke it through its own socket://:port.
    r.expect("socket hand-over", "socket line hello push" in out and replies == [b"got hello push\n"],
             "%r\n%s" % (replies, "\n".join(out)))

    r.report()


if __name__ == "__main__":
    main()
