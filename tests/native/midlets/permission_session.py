#!/usr/bin/env python3
"""The permission question on screen, answered with keys from xdotool under Xvfb. The net
MIDlet's suite is installed (unsigned, so network access asks); its MIDlet opens a socket to
a server of this script twice per run and says on the console what each open gave.

Run 1: the question is shown over the MIDlet; Yes, then OK on "Yes, for this session": both
opens reach the server and the second is not asked. Run 2: the session's grant is gone, the
question comes again; No, "No, never", OK: both opens are refused. Run 3: refused without a
question. Then the manager's permission settings form of the suite sets network access from
"Not allowed" to "Ask every time", and run 4 is asked again. The screens are compared with reviewed goldens (the question's line naming the
server's port is left out of the comparison); a screen that differs is kept as
<name>.actual.png in the working directory.

    permission_session.py WORK EMULATOR RUNTIME JAD GOLDEN_DIR"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

WINDOW = "^Brevanic Vorx MIDP 2.0$"
# The question's third line, "(//127.0.0.1:PORT). Allow it?", whose port changes every run.
PORT_LINE = "0,64 239,82"
# The soft keys of the manager's suite list ("Install", "Menu"), which say the list is shown.
SOFT_KEYS = "240x26+0+294"


class Failure(Exception):
    pass


def await_true(seconds, condition):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return False


class Server:
    """Accepts connections on 127.0.0.1 and keeps the line each one sends."""

    def __init__(self):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(5)
        self.port = self.socket.getsockname()[1]
        self.lines = []
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            connection, _ = self.socket.accept()
            with connection:
                data = b""
                while not data.endswith(b"\n"):
                    chunk = connection.recv(100)
                    if not chunk:
                        break
                    data += chunk
                self.lines.append(data.decode().strip())


class Session:
    def __init__(self, work, emulator, runtime, golden):
        self.work, self.emulator, self.runtime, self.golden = work, emulator, runtime, golden
        self.home = os.path.join(work, "home")
        self.env = dict(os.environ, BREVANIC_HOME=self.home)
        self.env.pop("BREVANIC_TEST_EXIT", None)
        self.process = None
        self.log = os.path.join(work, "log")
        self.shot = os.path.join(work, "shot.png")

    def command(self, *args):
        return [self.emulator, "-cpu", "arm926", self.runtime] + list(args)

    def start(self, *args):
        self.logfile = open(self.log, "w")
        self.process = subprocess.Popen(self.command("-snapshot", self.shot, *args), env=self.env,
                                        stdout=self.logfile, stderr=subprocess.STDOUT)
        if not await_true(60, lambda: self.snapshots() > 0):
            raise Failure("no snapshot at start")

    def text(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def lines(self, prefix):
        return [line[6:] for line in self.text().splitlines()
                if line.startswith("[JAVA]" + prefix)]

    def snapshots(self):
        return self.text().count("SNAPSHOT ")

    def snapshot(self):
        taken = self.snapshots()
        self.process.send_signal(signal.SIGUSR1)
        if not await_true(30, lambda: self.snapshots() > taken):
            raise Failure("no snapshot")

    def differs(self, name, mask, part):
        pictures = [self.shot, os.path.join(self.golden, name + ".png")]
        if mask or part:
            changed = []
            for n, picture in enumerate(pictures):
                out = os.path.join(self.work, "compared%d.png" % n)
                edit = (["-fill", "black", "-draw", "rectangle " + mask] if mask
                        else ["-crop", part, "+repage"])
                subprocess.run(["convert", picture] + edit + [out], check=True)
                changed.append(out)
            pictures = changed
        done = subprocess.run(["compare", "-metric", "AE"] + pictures + ["null:"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return done.stdout.strip() != "0"

    def expect_picture(self, name, mask=None, part=None):
        """
        Waits until the screen equals the golden (the screen may still be changing): all of
        it, all but the rectangle mask, or only the part (a geometry).
        """
        deadline = time.time() + 120
        if not os.path.exists(os.path.join(self.golden, name + ".png")):
            time.sleep(40)
            deadline = 0
        while True:
            self.snapshot()
            if deadline and not self.differs(name, mask, part):
                return
            if time.time() > deadline:
                shutil.copy(self.shot, name + ".actual.png")
                raise Failure("%s: the screen differs from the golden (kept as %s.actual.png)"
                              % (name, name))
            time.sleep(1)

    def key(self, *keys):
        for key in keys:
            subprocess.run(["xdotool", "key", key], check=True)
            time.sleep(0.4)

    def focus(self):
        done = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", WINDOW],
                              stdout=subprocess.PIPE, text=True, timeout=120)
        window = done.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)

    def ended(self):
        try:
            status = self.process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            raise Failure("the runtime did not end")
        self.process = None
        self.logfile.close()
        if status != 0:
            raise Failure("ended with status %d" % status)

    def stop(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()


def run(session, server, xvfb_display):
    os.makedirs(os.path.join(session.home, "root"))
    jad = sys.argv[4]
    for name in (jad, jad[:-1] + "r"):
        shutil.copy(name, os.path.join(session.home, "root"))
    install = subprocess.run(session.command("-install", "file:////net.jad", "-force"),
                             env=dict(session.env, DISPLAY=""), stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, timeout=600)
    if install.returncode != 0:
        raise Failure("install: " + install.stdout[-2000:])
    session.env["DISPLAY"] = xvfb_display
    port = "-Dnet.port=%d" % server.port

    session.start(port, "-run", "1")
    session.focus()
    session.expect_picture("permission-question", PORT_LINE)
    session.key("Prior")
    session.expect_picture("permission-yes")
    session.key("Prior")
    session.ended()
    got = session.lines("net ")
    if got != ["net 1 sent", "net 2 sent"] or server.lines != ["net 1", "net 2"]:
        raise Failure("run 1, granted for the session: %s, server %s" % (got, server.lines))

    session.start(port, "-run", "1")
    session.focus()
    session.expect_picture("permission-question", PORT_LINE)
    session.key("Next")
    session.key("Down")
    session.key("Down")
    session.key("Return")
    session.expect_picture("permission-never")
    session.key("Prior")
    session.ended()
    refused = ["net 1 refused Operation not permitted", "net 2 refused Operation not permitted"]
    got = session.lines("net ")
    if got != refused or len(server.lines) != 2:
        raise Failure("run 2, refused for good: %s, server %s" % (got, server.lines))

    session.start(port, "-run", "1")
    session.ended()
    got = session.lines("net ")
    if got != refused or len(server.lines) != 2:
        raise Failure("run 3, refused without asking: %s, server %s" % (got, server.lines))

    # The manager's suite list, the suite's menu, Permissions: network access is "Not
    # allowed"; its pop-up changed to "Ask every time" and OK back to the list.
    session.start()
    session.focus()
    session.expect_picture("permission-manager", part=SOFT_KEYS)
    session.key("F2", *(["Down"] * 8 + ["Return"]))
    session.expect_picture("permission-settings")
    session.key(*(["Down"] * 4 + ["Return"]))
    session.key("Up", "Return")
    session.expect_picture("permission-settings-changed")
    session.key("Prior")
    session.expect_picture("permission-manager", part=SOFT_KEYS)
    session.key("F4")
    session.ended()

    # Run 4: asked again, as the settings now say.
    session.start(port, "-run", "1")
    session.focus()
    session.expect_picture("permission-question", PORT_LINE)
    session.key("Prior")
    session.expect_picture("permission-yes")
    session.key("Prior")
    session.ended()
    got = session.lines("net ")
    if got != ["net 1 sent", "net 2 sent"] or len(server.lines) != 4:
        raise Failure("run 4, asked again: %s, server %s" % (got, server.lines))


def main():
    work, emulator, runtime = sys.argv[1:4]
    golden = sys.argv[5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    server = Server()
    display_pipe = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_pipe[1]), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp", "-ardelay", "60000"],
                            pass_fds=[display_pipe[1]], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(display_pipe[1])
    session = Session(work, emulator, runtime, golden)
    try:
        number = os.read(display_pipe[0], 16).decode().strip()
        os.environ["DISPLAY"] = ":" + number
        run(session, server, ":" + number)
    except Failure as e:
        print("FAIL: %s" % e)
        if os.path.exists(session.log):
            print("".join("  | " + line + "\n" for line in session.text().splitlines()[-40:]))
        return 1
    finally:
        session.stop()
        xvfb.kill()
        xvfb.wait()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
