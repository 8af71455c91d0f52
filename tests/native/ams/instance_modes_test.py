#!/usr/bin/env python3
"""What the runtime makes in an instance directory is its owner's alone: every folder 0700
and every file 0600, whatever the umask it was started with (0 and 022), in a fresh instance
(the instance folder made by the runtime, 0700 too) and in an instance folder the user made
0755 beforehand, which stays as the user made it. Each instance gets an install from a path
of this computer (its host copies) and a run of the requests suite with every question
answered yes, which keeps a permission answer, a push registration and an alarm, an SMS in
the spool (set inside the instance), and an install request (its descriptor server refuses).

    instance_modes_test.py WORK JAD EMULATOR... RUNTIME"""
import os
import shutil
import socket
import stat
import subprocess
import sys


def closed_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def brevanic(command, home, umask, arguments):
    env = dict(os.environ, BREVANIC_HOME=home)
    for name in ("DISPLAY", "BREVANIC_TEST_EXIT", "BREVANIC_MSGBOX"):
        env.pop(name, None)
    return subprocess.run(command + arguments, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace", timeout=600,
                          preexec_fn=lambda: os.umask(umask))


def open_to_others(home):
    """Everything below home whose mode lets its group or others in, with the mode."""
    found = []
    for folder, folders, files in os.walk(home):
        for name in folders + files:
            path = os.path.join(folder, name)
            mode = stat.S_IMODE(os.lstat(path).st_mode)
            if mode & 0o077:
                found.append("%s %o" % (os.path.relpath(path, home), mode))
    return found


def main():
    work, jad = sys.argv[1:3]
    command = sys.argv[3:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    source = os.path.join(work, "source")
    os.makedirs(source)
    for name in (jad, jad[:-4] + ".jar"):
        shutil.copy(name, source)
    failures = []
    for name, umask, made_before in (("fresh, umask 0", 0, False),
                                     ("fresh, umask 022", 0o022, False),
                                     ("made 0755, umask 022", 0o022, True)):
        home = os.path.join(work, name.replace(" ", "_").replace(",", ""))
        if made_before:
            os.makedirs(home)
            os.chmod(home, 0o755)
        install = brevanic(command, home, umask,
                           ["-install", os.path.join(source, os.path.basename(jad)), "-force"])
        if install.returncode != 0:
            failures.append("%s: the install ended with %d\n%s"
                            % (name, install.returncode, install.stdout[-2000:]))
            continue
        run = brevanic(command, home, umask,
                       ["-DAms.permission-answer=yes", "-Drequests.port=%d" % closed_port(),
                        "-Drequests.push=%d" % closed_port(), "-Dcom.vorx.sms.number=+5550199",
                        "-Dcom.vorx.sms.spool=" + os.path.join(home, "spool"), "-run", "1"])
        if "[JAVA]requests sms sent" not in run.stdout or \
                "[JAVA]requests push registered" not in run.stdout:
            failures.append("%s: the run did not make its files\n%s" % (name, run.stdout[-3000:]))
        instance = stat.S_IMODE(os.stat(home).st_mode)
        if instance != (0o755 if made_before else 0o700):
            failures.append("%s: the instance folder is %o" % (name, instance))
        files = sum(len(f) for _, _, f in os.walk(home))
        if files < 10:
            failures.append("%s: only %d files were made" % (name, files))
        found = open_to_others(home)
        if found:
            failures.append("%s: open to others: %s" % (name, ", ".join(found)))
    if failures:
        print("FAIL: " + "\n".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
