#!/usr/bin/env python3
"""Writes the JAD and JAR pairs of the install tests, as suites come from elsewhere: JARs made
by OpenJDK's jar tool (and one by Info-ZIP zip) from the test MIDlet's classes, JADs written
as text, each with one fault an install must refuse, or one oddity it must accept.

    make_suites.py <MIDlet class folder> <output folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile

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
    # Suites of their own names, for folders of several suites (preinstall).
    "alpha": (manifest(name="Alpha"), "jar"),
    "beta": (manifest(name="Beta"), "jar"),
}
NAMES = {"alpha": "Alpha", "beta": "Beta"}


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
            sizes[jar] = os.path.getsize(path)
    with open(os.path.join(out, "ok.jar"), "rb") as f:
        whole = f.read()
    with open(os.path.join(out, "truncated.jar"), "wb") as f:
        f.write(whole[:len(whole) // 2])
    sizes["truncated"] = len(whole) // 2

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
        "notify256": ok + ["MIDlet-Install-Notify: http://h/" + "n" * 247],
        "notify257": ok + ["MIDlet-Install-Notify: http://h/" + "n" * 248],
        "deletenotify": ok + ["MIDlet-Delete-Notify: http://h/" + "n" * 248],
        "jadenvironment": ok + ["Runtime-Execution-Environment: CDC"],
        "sizeplus": replace(ok, "MIDlet-Jar-Size", str(sizes["ok"] + 1)),
        "missingjar": replace(ok, "MIDlet-Jar-URL", "absent.jar"),
        "confirm": ok + ["MIDlet-Install-Confirm: Install the fixture?"],
        "datasize": ok + ["MIDlet-Data-Size: 900000"],
        "signed": ok + ["MIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl",
                        "MIDlet-Certificate-1-1: Y2VydGlmaWNhdGU="],
        "signednocert": ok + ["MIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl"],
        "permissions": ok + ["MIDlet-Permissions: javax.microedition.io.Connector.http"],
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


if __name__ == "__main__":
    main()
