#!/usr/bin/env python3
"""Two instances with the same number on one spool: the first to listen reads the number's
inbox for as long as it runs, and the second is refused every server with the error that says
why, while its sends still go out; the first receives what the second sent it, once.

    same_number_test.py HOME COMMAND...
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_sms import A, finish, failures, start  # noqa: E402


def main():
    home, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    shutil.rmtree(home, ignore_errors=True)
    spool = os.path.join(home, "spool")
    holder = start(home, "first", A, spool, ["sms.NumberHolder"], command)
    seen = []
    for line in holder.stdout:
        seen.append(line)
        if line.rstrip().endswith("listening"):
            break
    else:
        print("".join(seen))
        print("same_number_test: the first instance ended before it listened")
        return 1
    second = start(home, "second", A, spool, ["sms.NumberSecond"], command)
    finish("second", second, 1)
    finish("first", holder, 1)
    inbox = os.path.join(spool, A[1:])
    left = [name for name in os.listdir(inbox) if not name.startswith(".")]
    if left:
        failures.append("left in the inbox: %r" % left)
        print("FAIL left in the inbox: %r" % left)
    print("same_number_test: %s" % ("PASS" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
