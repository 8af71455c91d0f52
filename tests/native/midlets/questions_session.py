#!/usr/bin/env python3
"""The questions MIDlet's suite installed unsigned and run, every permission question
answered no (unattended). URLs that no open can take and push registrations that cannot be
made must fail with their own exception before any question; then each protected use must be
asked about with the question text that names its function group and what the suite asked
for, and refused; so is a use while the suite's threads fill the thread table, after which
questions go on as before.

    questions_session.py WORK EMULATOR RUNTIME JAD"""
import os
import shutil
import subprocess
import sys

REFUSED = [
    ("sms://:99999", "IllegalArgumentException"),
    ("sms://:", "IllegalArgumentException"),
    ("sms://+12a45", "IllegalArgumentException"),
    ("sms://+12345", "IllegalArgumentException"),
    ("sms://:2948", "SecurityException"),
    ("socket://127.0.0.1", "IllegalArgumentException"),
    ("socket://127.0.0.1:x", "IllegalArgumentException"),
    ("http:///index.html", "IllegalArgumentException"),
    ("ssl://127.0.0.1:7/path", "IllegalArgumentException"),
    ("https:///", "IllegalArgumentException"),
    ("file:/Temp/a.txt", "IllegalArgumentException"),
    ("file://server/Temp/a.txt", "IOException"),
    ("file:////Temp/../a.txt", "IllegalArgumentException"),
    ("file:////Windows/appdb/x", "SecurityException"),
    ("file:////Windows/certs/", "SecurityException"),
    ("push socket://:5000 QuestionsMidlet", "IllegalArgumentException"),
    ("push socket QuestionsMidlet", "IllegalArgumentException"),
    ("push socket://:5000 java.lang.Object", "ClassNotFoundException"),
]

SUBJECT = "The application Questions"
ASKED = [
    ("file-read", "asks for Reading user data (file:////Temp/a.txt)"),
    ("file-write", "asks for Changing user data (file:////Temp/a b.txt)"),
    # A file URL whose escapes decode to line ends is refused before any question; a long
    # resource is cut, so that the question's own words stay whole.
    ("spelled", None),
    ("long", "wants to use Network access (%s...)" % ("http://127.0.0.1:9/" + "d/" * 1500)[:117]),
    ("roots", "asks for Reading user data (file:///)"),
    ("contacts", "asks for Reading user data (ContactList)"),
    ("events", "asks for Changing user data (EventList Work)"),
    ("sms", "wants to use Messaging (sms://+12345:5000)"),
    ("socket", "wants to use Network access (socket://127.0.0.1:9)"),
    ("alarm", "wants to start by itself (QuestionsMidlet)"),
]


def expected_lines():
    lines = ["refused %s %s" % case for case in REFUSED]
    for what, question in ASKED:
        if question is None:
            lines.append("asked %s IllegalArgumentException" % what)
            continue
        lines.append("Permission question: %s %s. Allow it? Answer: no" % (SUBJECT, question))
        lines.append("asked %s SecurityException" % what)
    # A question put while the suite's threads fill the thread table is a no (no thread can
    # bring its answer), and the next one, once they are gone, is asked as ever.
    lines.append("questions crowded true")
    for what in ("crowded", "uncrowded"):
        lines.append("Permission question: %s wants to use Network access "
                     "(socket://127.0.0.1:9). Allow it? Answer: no" % SUBJECT)
        if what == "crowded":
            lines.append("The question could not be put: java.lang.Error")
        lines.append("asked %s SecurityException" % what)
    return lines + ["questions done"]


def main():
    work, emulator, runtime, jad = sys.argv[1:5]
    home = os.path.join(work, "home")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(home, "root"))
    shutil.copy(jad, os.path.join(home, "root", "questions.jad"))
    shutil.copy(jad[:-4] + ".jar", os.path.join(home, "root", "questions.jar"))
    env = dict(os.environ, BREVANIC_HOME=home)
    env.pop("DISPLAY", None)
    runtime = [emulator, "-cpu", "arm926", runtime]
    done = subprocess.run(runtime + ["-install", "file:////questions.jad", "-force"], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", timeout=600)
    if done.returncode != 0:
        print("the install ended with %d\n%s\nFAIL" % (done.returncode, done.stdout[-2000:]))
        return 1
    env["BREVANIC_TEST_EXIT"] = "1"
    done = subprocess.run(runtime + ["-run", "1"], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace", timeout=600)
    lines = [line[6:] for line in done.stdout.splitlines() if line.startswith("[JAVA]")
             and line[6:].split(" ")[0] in ("refused", "asked", "Permission", "questions", "The")]
    expected = expected_lines()
    if lines != expected:
        for i in range(max(len(lines), len(expected))):
            got = lines[i] if i < len(lines) else "(nothing)"
            want = expected[i] if i < len(expected) else "(nothing)"
            if got != want:
                print("line %d: expected %r\n        got      %r" % (i + 1, want, got))
        print(done.stdout[-3000:])
        print("FAIL")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
