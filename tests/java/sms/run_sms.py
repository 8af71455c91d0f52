#!/usr/bin/env python3
"""Runs the SMS tests on brevanic: one instance alone, then two instances (two homes, one
spool) messaging each other, with python3-gammu as the outside codec.

    run_sms.py HOME COMMAND...

COMMAND (emulator and a runtime whose image holds tests/java/sms, with harness.Main as its
main class) runs sms.ApiTest in an instance of its own. Then gammu-made TPDUs (segments filed
out of order, header elements in another order, an unknown element, ten texts whose later
segments never come and two whole texts after them) and malformed ones go into the inbox of
Texts.B (for port 5003: PeerA's messages fill port 5000's queue of eight
when they all come before PeerB reads), and sms.PeerA and sms.PeerB run side by side. Afterwards every
TPDU that PeerA sent to a number nobody reads must decode with gammu to what it sent, and
B's inbox must hold exactly the messages no connection listened for, with the malformed
files set aside. Passes with status 0 when all of it holds."""
import binascii
import datetime
import os
import shutil
import subprocess
import sys

import gammu

PROPERTIES_KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties"
A, B, NOBODY, GAMMU = "+1555001", "+1555002", "+1555009", "+1555077"
ESCAPED = "curly {braces} and [brackets] cost \u20ac2 ^~|\\"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL " + what)


# The payloads of tests/java/sms/sms/Texts.java.
def gsm(n):
    alphabet = "0123456789abcdefghijklmnopqrstuvwxyz"
    return "".join(alphabet[i % len(alphabet)] for i in range(n))


def ucs2(n):
    return "".join(chr(0x410 + i % 32) for i in range(n))


def data(n):
    return bytes((i * 7 + 3) & 0xff for i in range(n))


def start(home, name, number, spool, tests, command):
    folder = os.path.join(home, name)
    os.makedirs(os.path.join(folder, "root"))
    with open(os.path.join(folder, "registry.reg"), "w") as f:
        f.write('[%s]\n"com.vorx.sms.number"="%s"\n"com.vorx.sms.spool"="%s"\n'
                % (PROPERTIES_KEY, number, spool))
    env = dict(os.environ, BREVANIC_HOME=folder, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    return subprocess.Popen(command + tests, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, errors="replace")


def lines_of(process):
    """The lines a started instance printed (its console's "[JAVA]" taken off), once it ended
    or was killed after 400 s."""
    try:
        out, _ = process.communicate(timeout=400)
    except subprocess.TimeoutExpired:
        process.kill()
        out, _ = process.communicate()
    return [line[6:] if line.startswith("[JAVA]") else line for line in out.splitlines()]


def finish(name, process, count):
    report = lines_of(process)
    ok = process.returncode == 0 and report and report[-1] == "%d passed, 0 failed" % count
    print("\n".join("%s: %s" % (name, line) for line in (report if ok else report[-40:])))
    check(ok, "%s ended with status %d" % (name, process.returncode))


def tpdu(text, coding, header=None, sender=GAMMU, when=None):
    """A gammu-made SMS-DELIVER TPDU (gammu puts the service centre's address in front),
    stamped 2 January 2024 unless `when` says otherwise."""
    message = {"Number": sender, "Type": "Deliver", "SMSC": {"Number": "+1"}, "Folder": 0,
               "Location": 0, "State": "UnRead", "Class": -1, "Coding": coding, "Text": text,
               "DateTime": when or datetime.datetime(2024, 1, 2, 3, 4, 5)}
    if header is not None:
        message["UDH"] = {"Type": "UserUDH", "Text": bytes([len(header)]) + header}
    pdu = gammu.EncodePDU(message, "Deliver")
    return pdu[pdu[0] + 1:]


PORTS = bytes([5, 4, 0x13, 0x8b, 0x12, 0x34])  # to 5003 from 4660
# The segments of two whole texts after the incomplete ones (PeerB.FROM_GAMMU).
WHOLE = [("first ", "whole ", "text"), ("second ", "whole ", "text")]


def inject(inbox):
    """Files that sort before anything the instances write; (name, hex text)."""
    os.makedirs(inbox)
    files = [
        tpdu("gammu says hi", "Default_No_Compression", PORTS),
        # the second segment filed first, the concatenation element before the ports
        tpdu(ucs2(90)[60:], "Unicode_No_Compression", bytes([0, 3, 42, 2, 2]) + PORTS),
        tpdu(ucs2(90)[:60], "Unicode_No_Compression", bytes([0, 3, 42, 2, 1]) + PORTS),
        tpdu(data(100), "8bit", bytes([0x24, 1, 0]) + PORTS),
    ]
    lying = bytearray(files[-1])
    lying[lying.index(bytes([9, 0x24]))] = 120  # a header length past the user data
    files += [
        b"not hexadecimal",
        bytes(lying),
        tpdu(b"element too long", "8bit", bytes([5, 9, 0x13, 0x88, 0x12, 0x34])),
        tpdu(b"one of 255", "8bit", PORTS + bytes([0, 3, 9, 255, 1])),
        tpdu(b"sequence 0", "8bit", PORTS + bytes([0, 3, 10, 2, 0])),
        tpdu("for the inbox", "Default_No_Compression"),
    ]
    # Ten texts of three segments whose later segments never come, then two whole ones: more
    # incomplete texts than a connection keeps must not cost the whole ones after them.
    files += [tpdu("dangling %d" % k, "Unicode_No_Compression",
                   bytes([0, 3, 100 + k, 3, 1]) + PORTS) for k in range(10)]
    files += [tpdu(WHOLE[n][part], "Unicode_No_Compression",
                   bytes([0, 3, 120 + n, 3, part + 1]) + PORTS)
              for n in range(len(WHOLE)) for part in range(3)]
    for i, pdu in enumerate(files):
        text = pdu if pdu == b"not hexadecimal" else binascii.hexlify(pdu).upper()
        with open(os.path.join(inbox, "%013d-%010d-%010d.pdu" % (1, 1, i)), "wb") as f:
            f.write(text + b"\n")


def decode(path):
    with open(path) as f:
        d = gammu.DecodePDU(binascii.unhexlify(f.read().strip()), False)
    header = d["UDH"]["Text"][1:] if d["UDH"]["Type"] != "NoUDH" else b""
    fields = {"header": header}
    at = 0
    while at + 2 <= len(header):
        element, size = header[at], header[at + 1]
        body = header[at + 2:at + 2 + size]
        if element == 5:
            fields["ports"] = (body[0] << 8 | body[1], body[2] << 8 | body[3])
        elif element == 0:
            fields["reference"], fields["total"], fields["sequence"] = body[0], body[1], body[2]
        at += 2 + size
    return d, fields


def check_sent(inbox):
    """Every TPDU PeerA sent to the number nobody reads, decoded by gammu."""
    messages, partial = [], {}
    for name in sorted(os.listdir(inbox)):
        d, fields = decode(os.path.join(inbox, name))
        check(d["Number"] == A, "sender %s of %s" % (d["Number"], name))
        text = d["Text"]
        if d["Coding"] == "Default_No_Compression":
            # gammu 1.42 fills a text with escaped characters up to its septet count with a
            # NUL and stray characters; GSM has no NUL ('@' is code 0)
            text = text.split("\x00")[0]
        if "total" not in fields:
            messages.append((fields.get("ports"), d["Coding"], text, 1))
            continue
        check(len(fields["header"]) == 11, "11 header bytes in %s" % name)
        parts = partial.setdefault(fields["reference"], {})
        parts[fields["sequence"]] = (fields.get("ports"), d["Coding"], text, fields["total"])
        if len(parts) == fields["total"]:
            whole = parts[1][2][:0]
            for i in range(1, fields["total"] + 1):
                whole += parts[i][2]
            messages.append((parts[1][0], parts[1][1], whole, fields["total"]))
            del partial[fields["reference"]]
    expected = [
        ((5000, 65535), "Default_No_Compression", "hello from A", 1),
        ((5000, 65535), "Default_No_Compression", gsm(400), 3),
        ((5000, 65535), "Unicode_No_Compression", ucs2(100), 2),
        ((5000, 65535), "Default_No_Compression", ESCAPED, 1),
        ((5000, 65535), "8bit", data(300), 3),
        (None, "Default_No_Compression", "plain from A", 1),
        ((5000, 5001), "Default_No_Compression", "from a server", 1),
    ]
    check(messages == expected, "what gammu decodes:\n  %r\nexpected\n  %r" % (messages, expected))
    check(not partial, "segments left over: %r" % partial)


def check_leftovers(inbox):
    names = sorted(os.listdir(inbox))
    kept = [decode(os.path.join(inbox, n))[0]["Text"] for n in names if n.endswith(".pdu")]
    # The incomplete texts PeerB's connection held when it closed stay for the next one (the
    # text of 255 segments and the first three were pushed out: eight wait from one sender).
    dangling = ["dangling %d" % k for k in range(3, 10)]
    check(kept == [b"element too long", "for the inbox"] + dangling + ["plain from A"],
          "B's inbox keeps %r" % kept)
    check(len([n for n in names if n.endswith(".bad")]) == 2, "set aside: %r" % names)
    check(not [n for n in names if n.startswith(".")], "temporaries left: %r" % names)


def main():
    home, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    shutil.rmtree(home, ignore_errors=True)
    api = start(home, "api", A, os.path.join(home, "api-spool"), ["sms.ApiTest"], command)
    finish("api", api, 1)
    spool = os.path.join(home, "spool")
    inject(os.path.join(spool, B[1:]))
    peer_b = start(home, "b", B, spool, ["sms.PeerB"], command)
    peer_a = start(home, "a", A, spool, ["sms.PeerA"], command)
    finish("b", peer_b, 1)
    finish("a", peer_a, 1)
    check_sent(os.path.join(spool, NOBODY[1:]))
    check_leftovers(os.path.join(spool, B[1:]))
    print("run_sms: %s" % ("PASS" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
