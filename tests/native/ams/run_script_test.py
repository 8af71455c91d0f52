#!/usr/bin/env python3
"""scripts/run ended by SIGTERM or SIGINT sent to its own process alone, at each of its stages:
setup, the build (both already done, so they only check) and the runtime running headless.
A stage ended early takes its programs with it and the script ends with 128 + the signal,
before the instance is made; the runtime ends in order, with 0. Either way no process of
the run is left and the instance is free: a "scripts/run -list" on it then answers on
standard output with the list alone (setup's and the build's lines go to standard error).
The instance's folders the script makes for the first start are private (0700).

    run_script_test.py WORK SCRIPT BUILD
"""
import os
import shutil
import signal
import subprocess
import sys
import time


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        time.sleep(0.01)
    return condition()


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(c) for c in f.read().split()]
    except OSError:
        return []


def command_line(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


def alive(pid):
    """Running, not a zombie (nothing here reaps an orphan's)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def processes_of(home):
    """The live processes that carry the run's BREVANIC_HOME (every one the script started)."""
    marker = ("BREVANIC_HOME=%s" % home).encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if marker in f.read() and alive(int(entry)):
                    found.append("%s %s" % (entry, command_line(int(entry))))
        except OSError:
            pass
    return found


def demo_installed(home):
    database = os.path.join(home, "root", "Windows", "appdb", "selector.utf")
    return os.path.exists(database) and b"Brevanic Demo" in open(database, "rb").read()


def main():
    work, script, build = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    home = os.path.join(work, "home")
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_BUILD=build)
    for name in ("DISPLAY", "BREVANIC_TEST_EXIT"):
        env.pop(name, None)
    failures = []

    def start(args):
        out = open(os.path.join(work, "out"), "w")
        err = open(os.path.join(work, "err"), "w")
        return subprocess.Popen([script] + args, env=env, stdout=out, stderr=err)

    def output(name):
        return open(os.path.join(work, name), errors="replace").read()

    def stage_running(process, name):
        """The script's child that runs the stage, once it runs; None when it never did."""
        deadline = time.monotonic() + 120
        while process.poll() is None and time.monotonic() < deadline:
            for pid in children(process.pid):
                if "scripts/" + name in command_line(pid):
                    return pid
            time.sleep(0.01)
        return None

    def ended(process, what):
        try:
            return process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            failures.append("FAIL %s: scripts/run did not end: %r" % (what, output("err")))
            for pid in [process.pid] + children(process.pid):
                os.kill(pid, signal.SIGKILL)
            return process.wait()

    def nothing_left(what):
        if not wait_for(lambda: not processes_of(home), 60):
            failures.append("FAIL %s: left running: %r" % (what, processes_of(home)))
            for line in processes_of(home):
                os.kill(int(line.split()[0]), signal.SIGKILL)

    def listed(what):
        """The instance is free: scripts/run -list answers with the list alone."""
        status = ended(start(["-list"]), what + ", then -list")
        out, err = output("out"), output("err")
        if (status != 0 or not out.startswith("[1]\n") or "  Name: Brevanic Demo\n" not in out
                or "run: building the runtime" not in err):
            failures.append("FAIL %s, then -list: %d %r %r" % (what, status, out, err))

    # Setup and the build ended early: the script ends with the stage, before the instance.
    for name in ("setup", "build"):
        for signo in (signal.SIGTERM, signal.SIGINT):
            what = "%s at %s" % (signo.name, name)
            process = start([])
            child = stage_running(process, name)
            if child is None:
                failures.append("FAIL %s: the stage was not seen: %r" % (what, output("err")))
            process.send_signal(signo)
            status = ended(process, what)
            if status != 128 + signo or (child is not None and alive(child)):
                failures.append("FAIL %s: status %d, the stage %s: %r" % (
                    what, status, "left running" if child and alive(child) else "ended",
                    output("err")))
            nothing_left(what)
            if os.path.exists(home):
                failures.append("FAIL %s: the script went on to make the instance" % what)

    # The runtime: the first start of a new instance, which installs the demo, then a
    # start with arguments; each ends in order.
    for signo, args, ready in (
            (signal.SIGTERM, [], lambda: demo_installed(home)),
            (signal.SIGINT, ["-snapshot", os.path.join(work, "shot.png")],
             lambda: "SNAPSHOT " in output("err"))):
        what = "%s to the runtime" % signo.name
        process = start(args)
        if not wait_for(lambda: process.poll() is not None or ready(), 180) \
                or process.poll() is not None:
            failures.append("FAIL %s: not started: %r" % (what, output("err")))
        process.send_signal(signo)
        status = ended(process, what)
        if status != 0:
            failures.append("FAIL %s: status %d: %r" % (what, status, output("err")))
        nothing_left(what)
        if not args:
            for folder in (home, os.path.join(home, "root"),
                           os.path.join(home, "root", "Windows", "JPreinstall")):
                mode = os.stat(folder).st_mode & 0o777
                if mode != 0o700:
                    failures.append("FAIL %s has mode %o" % (folder, mode))
        listed(what)

    for failure in failures:
        print(failure)
    print("PASS" if not failures else "%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
