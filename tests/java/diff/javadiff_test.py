#!/usr/bin/env python3
"""javadiff against two stand-in runtimes whose outputs are known (fakes/)."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FAKES = os.path.join(HERE, "fakes")


def javadiff(*args):
    done = subprocess.run([sys.executable, os.path.join(HERE, "javadiff")] + list(args),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


def against_fake_jdk(scenario):
    return javadiff("--jdk", os.path.join(FAKES, "jdk"), "--vm", os.path.join(FAKES, "console"),
                    "classes", scenario)


class JavadiffTest(unittest.TestCase):
    def test_scenarios(self):
        # (console scenario, exit status, texts the report must hold, texts it must not)
        cases = [
            # prefixes gone, the 600-character line rejoined from 505 + 95, stderr merged
            # in order, a "[JAVA]" the program printed kept
            ("Same", 0, ["javadiff: same output (5 lines)"], ["---"]),
            ("OtherBits", 1, ["-bits 0x7fc00000", "+bits 0xffc00000"], ["same output"]),
            ("Cut", 1, ["-" + "x" * 600, "+" + "x" * 505 + "\n"], ["same output"]),
            ("Status", 1, ["javadiff: exit status 70, expected 3"], ["---", "same output"]),
        ]
        for scenario, status, present, absent in cases:
            with self.subTest(scenario):
                rc, out = against_fake_jdk(scenario)
                self.assertEqual(rc, status, out)
                for text in present:
                    self.assertIn(text, out)
                for text in absent:
                    self.assertNotIn(text, out)

    def test_expected_file_and_status(self):
        with tempfile.NamedTemporaryFile("w", suffix=".out", delete=False) as f:
            f.write("first line\nan error line\n" + "x" * 600 +
                    "\n[JAVA] printed by the program\nbits 0x7fc00000\n")
        try:
            for status, result in (("3", 0), ("0", 1)):
                with self.subTest(status=status):
                    rc, out = javadiff("--expected", f.name, "--status", status,
                                       "--vm", os.path.join(FAKES, "console"), "classes", "Same")
                    self.assertEqual(rc, result, out)
        finally:
            os.unlink(f.name)

    def test_written_reference_stands_for_the_jdk(self):
        # One JDK run written down, then several runs compared with it: the verdicts are
        # those of comparing with the JDK each time.
        with tempfile.TemporaryDirectory() as work:
            reference = os.path.join(work, "suite.reference")
            rc, out = javadiff("--jdk", os.path.join(FAKES, "jdk"), "--write-reference",
                               reference, "classes", "Same")
            self.assertEqual(rc, 0, out)
            with open(reference + ".status") as f:
                status = f.read().strip()
            self.assertEqual(status, "3")
            for scenario, result in (("Same", 0), ("OtherBits", 1), ("Cut", 1), ("Status", 1)):
                with self.subTest(scenario):
                    rc, out = javadiff("--expected", reference, "--status", status,
                                       "--vm", os.path.join(FAKES, "console"), "classes",
                                       scenario)
                    self.assertEqual(rc, result, out)
                    self.assertEqual(rc, against_fake_jdk(scenario)[0], out)

    def test_prebuilt_runtime_gets_only_the_arguments(self):
        # The stand-in reads its second argument as the scenario: here "Same" comes from the
        # program's arguments, not from the class folder and main class.
        rc, out = javadiff("--jdk", os.path.join(FAKES, "jdk"),
                           "--runtime", os.path.join(FAKES, "console") + " first",
                           "classes", "Same", "Same")
        self.assertEqual(rc, 0, out)
        self.assertIn("javadiff: same output (5 lines)", out)

    def test_missing_runtime(self):
        rc, out = javadiff("--jdk", "/nonexistent/java", "--vm", os.path.join(FAKES, "console"),
                           "classes", "Same")
        self.assertEqual(rc, 2)
        self.assertIn("cannot run /nonexistent/java", out)


if __name__ == "__main__":
    unittest.main()
