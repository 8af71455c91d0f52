#!/usr/bin/env python3
"""Writes the JAD and JAR pairs of the install tests, as suites come from elsewhere: JARs made
by OpenJDK's jar tool (and one by Info-ZIP zip) from the test MIDlet's classes, JADs written
as text, each with one fault an install must refuse, or one oddity it must accept.

    make_suites.py <MIDlet class folder> <output folder>
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

NAME, VENDOR = "Fixture", "Brevanic Tests"


def manifest(version="1.0", name=NAME, vendor=VENDOR, profile="MIDP-2.0",
             configuration="CLDC-1.1", midlet="Fixture, , CanvasMidlet", extra=()):
    lines = ["Manifest-Version: 1.0"]
    for key, value in (("MIDlet-Name", name), ("MIDlet-Vendor", vendor),
                       ("MIDlet-Version", version), ("MIDlet-1", midlet),
                       ("MicroEdition-Profile", profile),
                       ("MicroEdition-Configuration", configuration)):
        if value is not None:
            lines.append("%s: %s" % (key, value))
    return "\n".join(lines + list(extra)) + "\n"


# JAR name -> (manifest text, tool)
JARS = {
    "ok": (manifest(), "jar"),
    "zip": (manifest(), "zip"),
    "v2": (manifest(version="2.0"), "jar"),
    "v0": (manifest(version="0.9"), "jar"),
    "midp1": (manifest(profile="MIDP-1.0"), "jar"),
    "midp21": (manifest(profile="MIDP-2.1"), "jar"),
    "cldc20": (manifest(configuration="CLDC-2.0"), "jar"),
    "cldc111": (manifest(configuration="CLDC-1.1.1"), "jar"),
    "noclass": (manifest(midlet="Fixture, ,"), "jar"),
    "nomidlet": (manifest(midlet=None), "jar"),
    "novendor": (manifest(vendor=None), "jar"),
    "othername": (manifest(name="Other"), "jar"),
    "otherversion": (manifest(version="1.1"), "jar"),
    "othervendor": (manifest(vendor="Others"), "jar"),
    "environment": (manifest(extra=["Runtime-Execution-Environment: CDC"]), "jar"),
    "midletname": (manifest(midlet="MIDlet-1: Fixture, , CanvasMidlet"), "jar"),
    "pushless": (manifest(extra=["MIDlet-Push-1: sms://:5000, NoSuchMidlet, *"]), "jar"),
    "manifestline": (manifest(extra=["MIDlet-Description: " + "m" * 100000]), "zip"),
    # MIDlet-n naming a class the JAR lacks: one of nobody, classes of the platform (its own
    # programs among them); the install refuses each and names the class.
    "missingclass": (manifest(midlet="Fixture, , NoSuchMidlet"), "jar"),
    "abstractclass": (manifest(midlet="Fixture, , javax.microedition.midlet.MIDlet"), "jar"),
    "notmidlet": (manifest(midlet="Fixture, , java.lang.Object"), "jar"),
    "manager": (manifest(midlet="Fixture, , com.vorx.ams.screens.Manager"), "jar"),
    "taskmanager": (manifest(extra=["MIDlet-2: Tasks, , com.vorx.ams.session.TaskManager"]), "jar"),
    "tckrunner": (manifest(midlet="Fixture, , com.vorx.ams.screens.TCKRunner"), "zip"),
    # Texts holding what the stored files use themselves: they come back after a restart.
    "texts": (manifest(name="Fix\\u0041,=x\\\\ \u00e9", vendor="V\\n, root=s0_",
                       midlet="M\\u0041=1|x;y\\, /i\\co=n.png, CanvasMidlet",
                       extra=["MIDlet-Description: looks\\nsuite=Evil, root=s0_",
                              "X-Text: \u4e2d=;|:,\\"]), "jar"),
    # MIDlet-n naming a class as no class is loaded, with the JAR holding an entry of the
    # name made into a path (EXTRA_ENTRIES): a file path to the manager, a leading dot, an
    # array; the install refuses each and names the class.
    "slashed": (manifest(midlet="Fixture, , com/vorx/ams/screens/Manager"), "jar"),
    "leadingdot": (manifest(midlet="Fixture, , .CanvasMidlet"), "jar"),
    "array": (manifest(midlet="Fixture, , [LCanvasMidlet;"), "jar"),
    # A suite's own class that extends the application manager: not a MIDlet of the suite.
    "managerchild": (manifest(midlet="Fixture, , ManagerChild"), "jar"),
    # MIDlet classes 256 and 257 classes below MIDlet (the linker's bound), and one whose
    # superclasses come back to it.
    "deep256": (manifest(midlet="Fixture, , Deep"), "jar"),
    "deep257": (manifest(midlet="Fixture, , Deep"), "jar"),
    "circular": (manifest(midlet="Fixture, , Deep"), "jar"),
    # Suites of their own names, for folders of several suites (preinstall).
    "alpha": (manifest(name="Alpha"), "jar"),
    "beta": (manifest(name="Beta"), "jar"),
}
NAMES = {"alpha": "Alpha", "beta": "Beta"}


def class_file(name, superclass):
    """A class file of nothing but its name and its superclass's."""
    pool = b""
    for text in (name, superclass):
        data = text.encode()
        pool += struct.pack(">BH", 1, len(data)) + data
    pool += struct.pack(">BHBH", 7, 1, 7, 2)
    return (struct.pack(">IHHH", 0xCAFEBABE, 3, 45, 5) + pool
            + struct.pack(">7H", 0x21, 3, 4, 0, 0, 0, 0))


def chain(below, top):
    """Deep, extending D<below-1>, ... D1, which extends top: the classes of a chain that puts
    Deep `below` classes below top's superclass."""
    names = ["Deep"] + ["D%d" % n for n in range(below - 1, 0, -1)] + [top]
    return [(names[i] + ".class", class_file(names[i], names[i + 1]))
            for i in range(len(names) - 1)]


# JAR name -> the entries added to it, (name, bytes; None for a copy of the MIDlet's class
# file) each.
EXTRA_ENTRIES = {
    "slashed": [("com/vorx/ams/screens/Manager.class", None)],
    "leadingdot": [("/CanvasMidlet.class", None)],
    "array": [("[LCanvasMidlet;.class", None)],
    "managerchild": [("ManagerChild.class", class_file("ManagerChild",
                                                       "com/vorx/ams/screens/Manager"))],
    # CanvasMidlet extends MIDlet: it is the chain's last class.
    "deep256": chain(255, "CanvasMidlet"),
    "deep257": chain(256, "CanvasMidlet"),
    "circular": chain(3, "Deep"),
}


def write_zip(path, entries):
    """A ZIP of (name, method, data as stored, CRC, size) entries, written record by record,
    so that an entry may lie about its CRC or size."""
    out, directory = bytearray(), bytearray()
    for name, method, data, crc, size in entries:
        n = name.encode()
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, 0, method, 0, 0, crc, len(data), size,
                           len(n), 0) + n + data
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 20, 20, 0, method, 0, 0, crc,
                                 len(data), size, len(n), 0, 0, 0, 0, 0, offset) + n
    start = len(out)
    out += directory + struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, len(entries), len(entries),
                                   len(directory), start, 0)
    with open(path, "wb") as f:
        f.write(out)


def deflated(data):
    packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def entries_of(path):
    """The entries of a JAR, deflated again, in write_zip's form."""
    with zipfile.ZipFile(path) as jar:
        return [[i.filename, 8, deflated(jar.read(i.filename)), zlib.crc32(jar.read(i.filename)),
                 i.file_size] for i in jar.infolist()]


def zeros_inflating_to(megabytes):
    """Raw deflate data of that many megabytes of zeros: one fully flushed block of a megabyte,
    repeated (each block stands alone after a full flush), then the final empty block."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = packer.compress(b"\0" * (1 << 20)) + packer.flush(zlib.Z_FULL_FLUSH)
    return block * megabytes + packer.flush()


def hostile_jars(out):
    """JARs made to hurt the reader: a class entry that inflates to 3 GB, a class entry whose
    CRC is wrong, more entries than a suite may have. Answers their sizes."""
    ok = entries_of(os.path.join(out, "ok.jar"))
    made = {
        "bomb": ok + [["Bomb.class", 8, zeros_inflating_to(3072), 0, 3 << 30]],
        "badcrc": [e[:3] + [e[3] ^ 0x1234] + e[4:] if e[0] == "CanvasMidlet.class" else e
                   for e in ok],
        "entries": ok + [["e/%d" % i, 0, b"", 0, 0] for i in range(9000)],
    }
    sizes = {}
    for name, entries in made.items():
        write_zip(os.path.join(out, name + ".jar"), entries)
        sizes[name] = os.path.getsize(os.path.join(out, name + ".jar"))
    return sizes


def jad_lines(jar, size, version="1.0"):
    return ["MIDlet-Name: " + NAMES.get(jar, NAME), "MIDlet-Vendor: " + VENDOR, "MIDlet-Version: " + version,
            "MIDlet-Jar-URL: %s.jar" % jar, "MIDlet-Jar-Size: %d" % size]


def replace(lines, key, value):
    """The lines with key's line replaced by 'key: value', or dropped when value is None."""
    out = []
    for line in lines:
        if line.startswith(key + ":"):
            if value is not None:
                out.append("%s: %s" % (key, value))
        else:
            out.append(line)
    return out


def main():
    classes, out = sys.argv[1], sys.argv[2]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    sizes = {}
    with tempfile.TemporaryDirectory() as work:
        for jar, (text, tool) in JARS.items():
            path = os.path.join(out, jar + ".jar")
            mf = os.path.join(work, jar + ".mf")
            with open(mf, "w") as f:
                f.write(text)
            if tool == "jar":
                subprocess.run(["jar", "cfm", path, mf, "-C", classes, "."], check=True)
            else:
                tree = os.path.join(work, jar)
                shutil.copytree(classes, tree)
                os.makedirs(os.path.join(tree, "META-INF"))
                shutil.copy(mf, os.path.join(tree, "META-INF", "MANIFEST.MF"))
                subprocess.run(["zip", "-q", "-X", "-r", path, "META-INF", "."], cwd=tree,
                               check=True)
            with zipfile.ZipFile(path, "a") as z:
                for entry, code in EXTRA_ENTRIES.get(jar, []):
                    if code is None:
                        with open(os.path.join(classes, "CanvasMidlet.class"), "rb") as f:
                            code = f.read()
                    z.writestr(entry, code)
            sizes[jar] = os.path.getsize(path)
    with open(os.path.join(out, "ok.jar"), "rb") as f:
        whole = f.read()
    with open(os.path.join(out, "truncated.jar"), "wb") as f:
        f.write(whole[:len(whole) // 2])
    sizes["truncated"] = len(whole) // 2
    # A JAR whose name has a space, named raw and escaped by the JADs below.
    shutil.copy(os.path.join(out, "ok.jar"), os.path.join(out, "A B.jar"))
    # One whose name is not ASCII, named by its URL in UTF-8 escapes.
    shutil.copy(os.path.join(out, "ok.jar"), os.path.join(out, "\u00e9.jar"))
    # And one whose name holds a '%' that begins no escape, beside an escaped space.
    shutil.copy(os.path.join(out, "ok.jar"), os.path.join(out, "A B%zz.jar"))
    sizes.update(hostile_jars(out))

    ok = jad_lines("ok", sizes["ok"])
    jads = {jar: jad_lines(jar, sizes[jar], {"v2": "2.0", "v0": "0.9"}.get(jar, "1.0"))
            for jar in sizes}
    jads.update({
        "badkey": ok + ["MIDlet-Description : spaced name"],
        "badvalue": ok + ["MIDlet-Description: a\x01b"],
        "nosize": replace(ok, "MIDlet-Jar-Size", None),
        "nourl": replace(ok, "MIDlet-Jar-URL", None),
        "noname": replace(ok, "MIDlet-Name", None),
        "badversion": replace(ok, "MIDlet-Version", "1.0.a"),
        "badsize": replace(ok, "MIDlet-Jar-Size", "12x"),
        "negativesize": replace(ok, "MIDlet-Jar-Size", "-1"),
        "notify256": ok + ["MIDlet-Install-Notify: http://127.0.0.1:9/" + "n" * 237],
        "notify257": ok + ["MIDlet-Install-Notify: http://127.0.0.1:9/" + "n" * 238],
        "deletenotify": ok + ["MIDlet-Delete-Notify: http://127.0.0.1:9/" + "n" * 238],
        "jadenvironment": ok + ["Runtime-Execution-Environment: CDC"],
        "sizeplus": replace(ok, "MIDlet-Jar-Size", str(sizes["ok"] + 1)),
        "missingjar": replace(ok, "MIDlet-Jar-URL", "absent.jar"),
        "spacedjar": replace(ok, "MIDlet-Jar-URL", "A B.jar"),
        "escapedjar": replace(ok, "MIDlet-Jar-URL", "A%20B.jar"),
        "utf8jar": replace(ok, "MIDlet-Jar-URL", "%C3%A9.jar"),
        "strayjar": replace(ok, "MIDlet-Jar-URL", "A%20B%zz.jar"),
        "confirm": ok + ["MIDlet-Install-Confirm: Install the fixture?"],
        "datasize": ok + ["MIDlet-Data-Size: 900000"],
        "signed": ok + ["MIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl",
                        "MIDlet-Certificate-1-1: Y2VydGlmaWNhdGU="],
        "signednocert": ok + ["MIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl"],
        "permissions": ok + ["MIDlet-Permissions: javax.microedition.io.Connector.http"],
        # Push registrations: refused ones, and one that installs.
        "pushzero": ok + ["MIDlet-Push-1: socket://:0, CanvasMidlet, *"],
        "pushfilter": ok + ["MIDlet-Push-1: sms://:5000, CanvasMidlet, +12a"],
        "pushdatagram": ok + ["MIDlet-Push-1: datagram://:5000, CanvasMidlet, *"],
        "pushtwice": ok + ["MIDlet-Push-1: sms://:5001, CanvasMidlet, *",
                           "MIDlet-Push-2: sms://:5001, CanvasMidlet, +49*"],
        "push": ok + ["MIDlet-Push-1: sms://:5002, CanvasMidlet, +49*",
                      "MIDlet-Push-2: sms://:5003, CanvasMidlet, *"],
        # A MIDP 1.0 suite: its domain is "tckma", which a policy file can address.
        "pushmidp1": jad_lines("midp1", sizes["midp1"]) + [
            "MIDlet-Push-1: sms://:5002, CanvasMidlet, *"],
        "pushchanged": ok + ["MIDlet-Push-1: sms://:5002, CanvasMidlet, +49*",
                             "MIDlet-Push-2: sms://:5004, CanvasMidlet, *"],
        # Descriptors past the limits, refused at once; 8000 attributes install in linear time.
        "longline": ok + ["MIDlet-Description: " + "x" * 1000000],
        "continued": ok + ["MIDlet-Description: a" + "\n b" * 200000],
        "largejad": ok + ["X-Filler-%d: %s" % (i, "f" * 90) for i in range(6000)],
        "attributes9000": ok + ["X-A%d: v" % i for i in range(9000)],
        "attributes8000": ok + ["X-A%d: v" % i for i in range(8000)],
        # A JAR URL whose spaces, kept as "%20", pass what the suite's attribute file holds.
        "spacedlong": replace(ok, "MIDlet-Jar-URL", "a " * 16500 + "ok.jar"),
    })
    for name, lines in jads.items():
        with open(os.path.join(out, name + ".jad"), "w", newline="") as f:
            f.write("\n".join(lines) + "\n")
    # Line-level oddities of real descriptors: CR LF ends and folded lines, a trailing
    # end-of-file mark, and a descriptor without a final line break.
    folded = "\r\n".join(ok[:1] + ["MIDlet-Description: folded", " over two lines"] + ok[1:])
    with open(os.path.join(out, "folded.jad"), "w", newline="") as f:
        f.write(folded.replace("MIDlet-Jar-URL: ok.jar", "MIDlet-Jar-URL: o\r\n k.jar"))
    with open(os.path.join(out, "eofmark.jad"), "w", newline="") as f:
        f.write("\n".join(ok) + "\n\x1a")
    with open(os.path.join(out, "bom.jad"), "w", newline="", encoding="utf-8-sig") as f:
        f.write("\n".join(ok) + "\n")


if __name__ == "__main__":
    main()
