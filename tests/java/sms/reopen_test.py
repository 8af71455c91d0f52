#!/usr/bin/env python3
"""Nothing a closed connection held is lost, and no text is put together from two. Twenty
texts of three segments wait for each of two ports, where sms.Reopen takes one (or three)
texts a connection and closes it while it holds more; all must come in order, with no drop.
On a third port a sender uses references again while an older incomplete text with each
waits: the next text in its slot, with a later time stamp and its segments the other way
round, with another total; a text with a copy of a segment; and an older text that lost its
first segment, with the next text's first segment (a minute later) in that free slot. Each must come whole from
its own segments, each older text dropped with a counted line, and no other drop. Every
inbox ends empty.

    reopen_test.py HOME COMMAND...
"""
import binascii
import datetime
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_sms import GAMMU, lines_of, start, tpdu  # noqa: E402

RECEIVER = "+1555002"
TEXTS = 20
CLOSING_PORTS = (5300, 5303)
REUSED_PORT = 5310
LATER = datetime.datetime(2024, 1, 3, 3, 4, 5)
MINUTE_LATER = datetime.datetime(2024, 1, 2, 3, 5, 5)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL " + what)


def segment(port, reference, total, sequence, text, when=None):
    ports = bytes([5, 4, port >> 8, port & 0xff, 0x12, 0x34])
    return tpdu(text, "Unicode_No_Compression", bytes([0, 3, reference, total, sequence]) + ports,
                when=when)


def closing(port):
    return [segment(port, n + 1, 3, k + 1, part)
            for n in range(TEXTS) for k, part in enumerate(("text %d/" % n, "one/two/", "three"))]


def reused():
    """The reused references' segments (sms.Reopen.REUSED), and the references dropped."""
    p = REUSED_PORT
    return [
        segment(p, 7, 2, 1, "stale 7/"),
        segment(p, 7, 2, 1, "fresh 7/"),
        segment(p, 7, 2, 2, "whole"),
        segment(p, 8, 2, 1, "stale 8/"),
        segment(p, 8, 2, 2, "whole", LATER),
        segment(p, 8, 2, 1, "fresh 8/", LATER),
        segment(p, 9, 3, 1, "stale 9/"),
        segment(p, 9, 2, 1, "fresh 9/"),
        segment(p, 9, 2, 2, "whole"),
        segment(p, 10, 2, 1, "copy/"),
        segment(p, 10, 2, 1, "copy/"),
        segment(p, 10, 2, 2, "whole"),
        # an older text whose first segment never came, and a text a minute later in its slot
        segment(p, 11, 3, 2, "stale two/"),
        segment(p, 11, 3, 3, "stale three"),
        segment(p, 11, 3, 1, "fresh 11/", MINUTE_LATER),
        segment(p, 11, 3, 2, "two/", MINUTE_LATER),
        segment(p, 11, 3, 3, "three", MINUTE_LATER),
    ], [7, 8, 9, 11]


def main():
    home, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    shutil.rmtree(home, ignore_errors=True)
    spool = os.path.join(home, "spool")
    inbox = os.path.join(spool, RECEIVER[1:])
    os.makedirs(inbox)
    pdus, dropped = reused()
    for port in CLOSING_PORTS:
        pdus += closing(port)
    for i, pdu in enumerate(pdus):
        with open(os.path.join(inbox, "%013d-%010d-%010d.pdu" % (1, 1, i)), "wb") as f:
            f.write(binascii.hexlify(pdu).upper() + b"\n")
    process = start(home, "receiver", RECEIVER, spool, ["sms.Reopen"], command)
    lines = lines_of(process)
    print("\n".join(lines))
    check(process.returncode == 0 and lines and lines[-1] == "1 passed, 0 failed",
          "sms.Reopen ended with status %d" % process.returncode)
    drops = []
    for line in lines:
        m = re.match(r"SMS port (\d+): dropped the message (\d+) from (\S+) \(\d of (\d) segments\): "
                     r"a later message used its reference; (\d+) dropped here so far$", line)
        if m and int(m[1]) == REUSED_PORT and m[3] == GAMMU and int(m[5]) == len(drops) + 1:
            drops.append(int(m[2]))
        elif "dropped" in line:
            check(False, "unexpected drop: %r" % line)
    check(drops == dropped, "dropped the references %r, not %r" % (drops, dropped))
    check(os.listdir(inbox) == [], "left in the inbox: %r" % sorted(os.listdir(inbox)))
    print("reopen_test: %s" % ("PASS" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
