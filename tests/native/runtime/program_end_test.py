#!/usr/bin/env python3
"""Programs end when their own threads are done, and nothing from outside holds them: one
case a run of the plain runtime with "-jar" (tests/java/programend), each in an instance
directory of its own under WORK.

    program_end_test.py CASE WORK ENDS_JAR EMULATOR... -- RUNTIME

Cases: a program that used one service (files, registry, sms, media, failed-prefetch) must
end by itself and print its line; one that holds a file connection open (sigterm-files) or
nothing (sigterm-plain) must end on SIGTERM; named pipes, folders and links to devices where
a file is expected must be refused without holding the VM thread: through a file connection
(special-files), as the JAR of -jar (fifo-jar), as the JAD or the JAR of an install
(fifo-install-jad, fifo-install-jar), as the registry file (fifo-registry) and as the MIDI
patch configuration (fifo-patches). The bound on each run only catches a runtime that never
ends. The host-text case starts a program with a four-byte character in an argument and in a
-D property's value and key, which must reach it as the surrogate pair, and with an argument that is not UTF-8,
which the start must refuse. Prints PASS, or FAIL with the reasons."""
import os
import shutil
import signal
import subprocess
import sys
import threading

BOUND = 300
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class Instance:
    def __init__(self, work, jar, command):
        self.home = os.path.join(work, "home")
        self.root = os.path.join(self.home, "root")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(self.root)
        shutil.copy(jar, os.path.join(self.root, "ends.jar"))
        self.command = command
        self.env = dict(os.environ, BREVANIC_HOME=self.home, BREVANIC_TEST_EXIT="1",
                        BREVANIC_AUDIO="silent")
        self.env.pop("DISPLAY", None)

    def start(self, *arguments, env=None):
        return subprocess.Popen(self.command + list(arguments), env=dict(self.env, **(env or {})),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                errors="replace")

    def run(self, *arguments, env=None):
        """The status and the output lines, or None when the run did not end in time."""
        process = self.start(*arguments, env=env)
        try:
            out, _ = process.communicate(timeout=BOUND)
        except subprocess.TimeoutExpired:
            process.kill()
            out, _ = process.communicate()
            failures.append("%s did not end within %d s:\n%s" % (" ".join(arguments), BOUND, out[-3000:]))
            return None, []
        return process.returncode, [l[6:] if l.startswith("[JAVA]") else l for l in out.splitlines()]

    def expect(self, arguments, status, line, env=None):
        code, lines = self.run(*arguments, env=env)
        if code is None:
            return
        check(code == status and line in lines,
              "%s: status %d (expected %d), %r expected in:\n%s"
              % (" ".join(arguments), code, status, line, "\n".join(lines[-40:])))

    def special(self, name):
        """A named pipe, a folder, a link to a device or to the pipe, by name."""
        path = os.path.join(self.root, name)
        if name.startswith("pipe"):
            os.mkfifo(path)
        elif name == "folder":
            os.mkdir(path)
        elif name == "zero":
            os.symlink("/dev/zero", path)
        elif name == "to-pipe":
            os.symlink(os.path.join(self.root, "pipe"), path)
        return path


def until_terminated(instance, *arguments):
    """Runs until "ready" is printed, then sends SIGTERM: the runtime must end."""
    process = instance.start(*arguments)
    ready = threading.Event()
    output = []

    def read():
        for line in process.stdout:
            output.append(line)
            if line.startswith("[JAVA]ready"):
                ready.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    if not ready.wait(BOUND):
        process.kill()
        failures.append("never ready:\n" + "".join(output[-40:]))
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=BOUND)
    except subprocess.TimeoutExpired:
        process.kill()
        failures.append("%s: SIGTERM did not end it:\n%s" % (" ".join(arguments), "".join(output[-40:])))


def jad(instance, name, jar_url, jar_size):
    with open(os.path.join(instance.root, name), "w") as f:
        f.write("MIDlet-Name: Ends\nMIDlet-Vendor: Brevanic\nMIDlet-Version: 1.0\n"
                "MIDlet-Jar-URL: %s\nMIDlet-Jar-Size: %d\nMIDlet-1: Ends, , ends.Files\n"
                "MicroEdition-Profile: MIDP-2.0\nMicroEdition-Configuration: CLDC-1.1\n"
                % (jar_url, jar_size))


def main():
    separator = sys.argv.index("--")
    case, work, jar = sys.argv[1:4]
    emulator, runtime = sys.argv[4:separator], sys.argv[separator + 1]
    instance = Instance(os.path.abspath(work), jar, emulator + [runtime])
    spool = os.path.join(instance.home, "spool")
    cases = {
        "files": lambda: instance.expect(["-jar", "/ends.jar", "ends.Files"], 0, "read written, listed true"),
        "registry": lambda: instance.expect(["-jar", "/ends.jar", "ends.Registry"], 0, "roots listed: true"),
        "sms": lambda: instance.expect(
            ["-Dcom.vorx.sms.number=+1555001", "-Dcom.vorx.sms.spool=" + spool, "-jar", "/ends.jar",
             "ends.Sms", "+1555001"], 0, "received 40 of 40, in order"),
        "media": lambda: instance.expect(["-jar", "/ends.jar", "ends.Media"], 0, "wav ended: true"),
        "failed-prefetch": lambda: instance.expect(
            ["-jar", "/ends.jar", "ends.FailedPrefetch"], 0, "prefetch failed",
            env={"BREVANIC_MIDI_PATCHES": os.path.join(instance.home, "no-patches.cfg")}),
        "sigterm-files": lambda: until_terminated(instance, "-jar", "/ends.jar", "ends.Hold", "files"),
        "sigterm-plain": lambda: until_terminated(instance, "-jar", "/ends.jar", "ends.Hold", "plain"),
        "fifo-patches": lambda: instance.expect(
            ["-jar", "/ends.jar", "ends.FailedPrefetch"], 0, "prefetch failed",
            env={"BREVANIC_MIDI_PATCHES": instance.special("pipe.cfg")}),
    }
    if case == "special-files":
        names = ["pipe", "folder", "zero", "to-pipe"]
        for name in names:
            instance.special(name)
        code, lines = instance.run("-jar", "/ends.jar", "ends.NonRegular", *names)
        if code is not None:
            expected = ["pipe read: java.io.IOException, write: java.io.IOException",
                        "folder read: java.io.IOException, write: java.io.IOException",
                        "zero read: java.lang.SecurityException, write: java.lang.SecurityException",
                        "to-pipe read: java.io.IOException, write: java.io.IOException",
                        "others ran: true"]
            check(code == 0 and all(l in lines for l in expected),
                  "special files: status %d, expected\n%s\nin:\n%s" % (code, "\n".join(expected), "\n".join(lines[-40:])))
    elif case == "fifo-jar":
        instance.special("pipe.jar")
        instance.expect(["-jar", "/pipe.jar", "ends.Files"], 1, "brevanic: /pipe.jar: the suite cannot run")
    elif case == "fifo-install-jad":
        instance.special("pipe.jad")
        del instance.env["BREVANIC_TEST_EXIT"]
        instance.expect(["-install", "file:////pipe.jad"], 1, "Error: /pipe.jad: Invalid argument")
    elif case == "fifo-install-jar":
        instance.special("pipe.jar")
        jad(instance, "ends.jad", "pipe.jar", 1000)
        del instance.env["BREVANIC_TEST_EXIT"]
        instance.expect(["-install", "file:////ends.jad"], 1, "Error: /pipe.jar: Invalid argument")
    elif case == "host-text":
        text = "ab\U0001F600cd\u00e9"
        code, lines = instance.run("-Dends.text=" + text, "-Dends.\U0001F600=k", "-jar", "/ends.jar",
                                   "ends.Units", text, "x")
        expected = ["argument 0: 61 62 d83d de00 63 64 e9", "argument 1: 78",
                    "property: 61 62 d83d de00 63 64 e9", "keyed property: 6b", "zero in the key: null"]
        check(code == 0 and all(l in lines for l in expected),
              "host text: status %r, expected\n%s\nin:\n%s" % (code, "\n".join(expected), "\n".join(lines[-40:])))
        # "\udcff" is the byte 0xFF on the command line (surrogateescape).
        instance.expect(["-jar", "/ends.jar", "ends.Units", "ok", "a\udcff"], 2,
                        "brevanic: a\\xff: expected UTF-8 text (brevanic -help lists the options)")
        # A main class name is shown as other host text is, its control characters escaped.
        instance.expect(["-jar", "/ends.jar", "\x1b[2Jends.Nope"], 1,
                        "brevanic: main class not found: \\u001b[2Jends.Nope")
    elif case == "fifo-registry":
        os.mkfifo(os.path.join(instance.home, "registry.reg"))
        code, lines = instance.run("-jar", "/ends.jar", "ends.Files")
        check(code == 1 and any("registry.reg" in l for l in lines),
              "a pipe as the registry: status %r\n%s" % (code, "\n".join(lines[-40:])))
    else:
        cases[case]()
    print("\n".join("FAIL " + f for f in failures) if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
