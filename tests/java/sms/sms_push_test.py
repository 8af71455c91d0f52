#!/usr/bin/env python3
"""SMS push end to end on the runtime: the push test suite registers sms://:5000 for its
Woken MIDlet at install, with the sender filter "+1555*". While another suite runs, a
message from a sender the filter refuses is dropped from the inbox and starts nothing; one
from +1555001 ends that session and starts the Woken MIDlet, which reads the message from
its own connection. Then twenty texts of three segments wait, and the port is launched for
each in turn (a run of another suite each time): Woken reads one and ends, and the texts its
connection had taken beside it come to the next launch; all twenty come in order, none is
dropped, and the inbox ends empty. Texts that arrive one after another into one running
runtime (-manage) each launch Woken, in order. A Woken that reads nothing has its text dropped
(counted) once its launch ended; two runs of another suite after it reach their own end.
A text whose later segments come after another suite's run launches nothing while
incomplete and is kept; once they come, Woken is launched for it and reads it whole.

    sms_push_test.py WORK PUSH_JAR CANVAS_JAR EMULATOR... RUNTIME
"""
import binascii
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "native", "push"))
from push_session_test import Runner, wait_for, write_jad  # noqa: E402
from run_sms import tpdu  # noqa: E402

PORTS = bytes([5, 4, 0x13, 0x88, 0x12, 0x34])  # to 5000 from 4660


def post(inbox, name, sender, text):
    path = os.path.join(inbox, name)
    with open(path + ".tmp", "w") as f:
        f.write(binascii.hexlify(tpdu(text, "Default_No_Compression", PORTS, sender)).decode())
    os.rename(path + ".tmp", path)
    return path


def post_texts(inbox, count, reference=1, parts=(0, 1, 2)):
    for n in range(count):
        for k, part in enumerate(("text %d/" % n, "one/two/", "three")):
            if k not in parts:
                continue
            header = bytes([0, 3, n + reference, 3, k + 1]) + PORTS
            path = os.path.join(inbox, "%013d-%010d-%010d.pdu" % (2 + reference, n, k))
            with open(path + ".tmp", "w") as f:
                f.write(binascii.hexlify(tpdu(part, "Unicode_No_Compression", header,
                                              "+1555001")).decode())
            os.rename(path + ".tmp", path)


def main():
    work, push_jar, canvas_jar = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    home, spool = os.path.join(work, "home"), os.path.join(work, "spool")
    inbox = os.path.join(spool, "1555002")
    jars = os.path.join(home, "root", "jars")
    os.makedirs(jars)
    os.makedirs(inbox)
    for jar in (push_jar, canvas_jar):
        shutil.copy(jar, jars)
    write_jad(os.path.join(jars, "push.jar"), os.path.join(jars, "push.jad"),
              ["MIDlet-Push-1: sms://:5000, WokenMidlet, +1555*"])
    r = Runner(home, sys.argv[4:] + ["-Dcom.vorx.sms.number=+1555002",
                                     "-Dcom.vorx.sms.spool=" + spool])
    for url in ("file:////jars/push.jad", "file:////jars/canvas.jar"):
        status, out = r.run("-install", url, "-force")
        r.expect("install " + url, status == 0, "%d %r" % (status, out))

    refused = []

    def send(seen, process=None):
        if not wait_for(seen, "shown ", 120):
            return
        refused.append(post(inbox, "0000000000001-1-1.pdu", "+1666000", "not for push"))
        deadline = time.time() + 60
        while os.path.exists(refused[0]) and time.time() < deadline:
            time.sleep(0.5)
        refused.append(any(line.startswith("woken") for line in list(seen)))
        post(inbox, "0000000000002-1-1.pdu", "+1555001", "hello push")
        wait_for(seen, "sms ", 120)

    status, out = r.run("-run", "s1_", during=send, timeout=300)
    r.expect("refused sender dropped", len(refused) == 2 and not os.path.exists(refused[0])
             and not refused[1], repr(refused))
    r.expect("refused sender counted", "SMS port 5000: dropped a message from +1666000 before "
             "any connection: the push filter refuses its sender; 1 dropped so far" in out,
             "\n".join(out))
    r.expect("sms launch", status == 0 and "woken sms://:5000" in out
             and "sms sms://+1555001:4660 hello push" in out, "%d\n%s" % (status, "\n".join(out)))
    r.expect("inbox read", os.listdir(inbox) == [], repr(os.listdir(inbox)))

    texts = 20
    post_texts(inbox, texts)
    got, drops = [], []
    for _ in range(texts):
        status, out = r.run("-run", "s1_", timeout=120)
        got += [line for line in out if line.startswith("sms ")]
        drops += [line for line in out if "dropped" in line]
    expected = ["sms sms://+1555001:4660 text %d/one/two/three" % n for n in range(texts)]
    r.expect("a launch a text", got == expected, "\n".join(got))
    r.expect("nothing dropped", drops == [], "\n".join(drops))
    r.expect("every text read", os.listdir(inbox) == [], repr(sorted(os.listdir(inbox))))

    live_texts(r, inbox)
    late_segments(r, inbox)
    unread_text(r, inbox, jars)
    r.report()


def live_texts(r, inbox):
    """Texts that arrive one after another while the runtime runs (the manager between the
    launches) each launch Woken, in order, once each."""
    live = ["live %d" % n for n in range(4)]

    def send(seen, process):
        post(inbox, "0000000000100-1-0.pdu", "+1555001", live[0])
        if wait_for(seen, "sms sms://+1555001:4660 " + live[0], 300):
            for n in range(1, len(live)):
                post(inbox, "0000000000100-1-%d.pdu" % n, "+1555001", live[n])
            wait_for(seen, "sms sms://+1555001:4660 " + live[-1], 300)
        process.terminate()

    status, out = r.run("-manage", during=send, timeout=600)
    got = [line for line in out if line.startswith("sms ")]
    r.expect("each live text launches once, in order",
             got == ["sms sms://+1555001:4660 " + text for text in live], "\n".join(out))
    r.expect("live texts read", os.listdir(inbox) == [], repr(sorted(os.listdir(inbox))))


def late_segments(r, inbox):
    """The first segment of a text of three: nothing is launched and it is kept; the rest
    comes, and Woken is launched for the text and reads it whole."""
    post_texts(inbox, 1, reference=50, parts=(0,))
    status, out = r.run("-Dcanvas.lifetime=6000", "-run", "s1_", timeout=300)
    r.expect("an incomplete text launches nothing and is kept",
             status == 0 and "canvas lived" in out and len(os.listdir(inbox)) == 1
             and not [line for line in out if line.startswith("woken") or "dropped" in line],
             "%r\n%s" % (os.listdir(inbox), "\n".join(out)))
    post_texts(inbox, 1, reference=50, parts=(1, 2))
    status, out = r.run("-run", "s1_", timeout=300)
    r.expect("the completed text launches and is read whole",
             "sms sms://+1555001:4660 text 0/one/two/three" in out, "\n".join(out))
    r.expect("late text read", os.listdir(inbox) == [], repr(sorted(os.listdir(inbox))))


def unread_text(r, inbox, jars):
    """A Woken that reads nothing: its text is dropped, counted, once the launch ended, and
    the runs of another suite that follow reach their own end."""
    write_jad(os.path.join(jars, "push.jar"), os.path.join(jars, "push.jad"),
              ["MIDlet-Push-1: sms://:5000, WokenMidlet, +1555*", "Woken-Reads: no"])
    status, out = r.run("-install", "file:////jars/push.jad", "-force")
    r.expect("update to an unreading Woken", status == 0, "%d %r" % (status, out))
    post(inbox, "0000000000200-1-1.pdu", "+1555001", "never read")
    status, out = r.run("-run", "s1_", timeout=300)
    r.expect("unread launch", "woken sms://:5000 unread" in out, "\n".join(out))
    r.expect("unread text dropped after its launch",
             "SMS port 5000: dropped a message from +1555001 after its push launch: the MIDlet "
             "launched for it ended without reading it; 1 dropped so far" in out, "\n".join(out))
    r.expect("unread text gone", os.listdir(inbox) == [], repr(sorted(os.listdir(inbox))))
    for run in range(2):
        status, out = r.run("-Dcanvas.lifetime=6000", "-run", "s1_", timeout=300)
        r.expect("run %d after the unread text reaches its end" % run,
                 status == 0 and "canvas lived" in out
                 and not [line for line in out if line.startswith("woken")], "\n".join(out))


if __name__ == "__main__":
    main()
