#!/usr/bin/env python3
"""Texts whose segments come between foreign ones: on each port twenty texts of three
segments from one sender, with lone first segments of texts from other senders (which never
complete) between the first and the second segment of each text. sms.Interleave must receive
all twenty on every port; the debug output must count each dropped message, only foreign
ones, each sender's in the order they came, and as many as the bounds (eight waiting from one
sender, sixteen from all) make go.

    interleave_test.py HOME COMMAND...
"""
import binascii
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_sms import lines_of, start, tpdu  # noqa: E402

RECEIVER, SENDER = "+1555002", "+1555100"
TEXTS = 20
# port: (foreign first segments in each gap, the senders they come from in turn)
SCENARIOS = {
    5201: (1, ["+1555201", "+1555202", "+1555203"]),
    5207: (7, ["+1555201", "+1555202", "+1555203"]),
    5209: (9, ["+1555209"]),
    5220: (20, ["+1555201", "+1555202", "+1555203"]),
}
PER_SENDER, ALL = 8, 16
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL " + what)


def segment(port, sender, reference, sequence, text):
    ports = bytes([5, 4, port >> 8, port & 0xff, 0x12, 0x34])
    return tpdu(text, "Unicode_No_Compression", bytes([0, 3, reference, 3, sequence]) + ports,
                sender)


def files(port):
    """The TPDUs for one port in the order they come, and the references sent per sender."""
    gap, senders = SCENARIOS[port]
    out, sent = [], {s: [] for s in senders}
    foreign = 0
    for n in range(TEXTS):
        out.append(segment(port, SENDER, n + 1, 1, "text %d/" % n))
        for _ in range(gap):
            sender = senders[foreign % len(senders)]
            reference = len(sent[sender]) + 1
            sent[sender].append(reference)
            out.append(segment(port, sender, reference, 1, "never whole"))
            foreign += 1
        out.append(segment(port, SENDER, n + 1, 2, "one/two/"))
        out.append(segment(port, SENDER, n + 1, 3, "three"))
    return out, sent


def main():
    home, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    shutil.rmtree(home, ignore_errors=True)
    spool = os.path.join(home, "spool")
    inbox = os.path.join(spool, RECEIVER[1:])
    os.makedirs(inbox)
    sent = {}
    # All at once, in one listing: segments of the same moment, as a fast receiver sees them.
    for p, port in enumerate(sorted(SCENARIOS)):
        pdus, sent[port] = files(port)
        for i, pdu in enumerate(pdus):
            with open(os.path.join(inbox, "%013d-%010d-%010d.pdu" % (1, p, i)), "wb") as f:
                f.write(binascii.hexlify(pdu).upper() + b"\n")
    process = start(home, "receiver", RECEIVER, spool, ["sms.Interleave"], command)
    lines = lines_of(process)
    ok = process.returncode == 0 and lines and lines[-1] == "1 passed, 0 failed"
    print("\n".join(line for line in lines if "dropped" not in line or not ok))
    check(ok, "sms.Interleave ended with status %d" % process.returncode)

    drops = {}
    for line in lines:
        m = re.match(r"SMS port (\d+): dropped the message (\d+) from (\S+) \(1 of 3 segments\): "
                     r"pushed out by later ones; (\d+) dropped here so far$", line)
        if m:
            port, reference, sender, so_far = int(m[1]), int(m[2]), m[3], int(m[4])
            drops.setdefault(port, {}).setdefault(sender, []).append(reference)
            check(so_far == sum(len(r) for r in drops[port].values()),
                  "running count in %r" % line)
        elif "dropped" in line:
            check(False, "unexpected drop: %r" % line)
    for port, (gap, senders) in sorted(SCENARIOS.items()):
        got = drops.get(port, {})
        check(SENDER not in got, "port %d dropped parts of whole texts: %r" % (port, got))
        for sender, references in got.items():
            check(references == sent[port][sender][:len(references)],
                  "port %d: %s's dropped in another order than they came: %r"
                  % (port, sender, references))
        foreign = TEXTS * gap
        # At the end as many wait as the bounds allow (one slot may still hold the last text).
        keep = PER_SENDER if len(senders) == 1 else ALL
        count = sum(len(r) for r in got.values())
        check(foreign - keep <= count <= foreign - keep + 1 if foreign > keep else count == 0,
              "port %d: %d foreign, %d dropped" % (port, foreign, count))
        print("port %d: %d foreign segments, %d dropped" % (port, foreign, count))
    print("interleave_test: %s" % ("PASS" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
