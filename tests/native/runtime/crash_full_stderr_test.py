#!/usr/bin/env python3
"""A crash report meets a standard error that takes nothing: a pipe, full, whose reader does
not read until the process has ended, handed over non-blocking (the write fails) and blocking
(the write would wait for ever). The report is given up and the process still ends with the
crash's status; the bound only catches a process that never ends.

    crash_full_stderr_test.py HOME EMULATOR... -- PROGRAM

Prints PASS, or FAIL with the reason."""
import fcntl
import os
import subprocess
import sys

BOUND = 120


def crash_into_full_pipe(home, emulator, program, blocking):
    """The reason the crash with a full standard error went wrong, or None."""
    # The program's own line goes to a file: the error output holds the crash report alone.
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1",
               BREVANIC_DEBUG_LOG=os.path.join(home, "debug.log"))
    env.pop("DISPLAY", None)
    read_end, write_end = os.pipe()
    flags = fcntl.fcntl(write_end, fcntl.F_GETFL)
    fcntl.fcntl(write_end, fcntl.F_SETFL, flags | os.O_NONBLOCK)
    try:
        while True:
            os.write(write_end, b"x" * 4096)
    except BlockingIOError:
        pass
    if blocking:
        fcntl.fcntl(write_end, fcntl.F_SETFL, flags)
    process = subprocess.Popen(emulator + [program, "write"], env=env, stdout=subprocess.DEVNULL,
                               stderr=write_end)
    os.close(write_end)
    try:
        status = process.wait(timeout=BOUND)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return "the crashed process did not end within %d s with its standard error full" % BOUND
    finally:
        os.close(read_end)
    if status != 139:
        return "exit status %d, expected 139" % status
    return None


def main():
    separator = sys.argv.index("--")
    home, emulator, program = sys.argv[1], sys.argv[2:separator], sys.argv[separator + 1]
    os.makedirs(home, exist_ok=True)
    for blocking in (False, True):
        problem = crash_into_full_pipe(home, emulator, program, blocking)
        if problem is not None:
            print("FAIL %s pipe: %s" % ("blocking" if blocking else "non-blocking", problem))
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
