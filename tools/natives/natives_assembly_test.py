#!/usr/bin/env python3
"""The natives table's generator: the stubs it writes and the faults it refuses."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "natives_assembly.py")
TABLE = "a.B plain ()V sym_plain\na.B wide (J)J sym_wide\na.B leaf (F)I sym_leaf\n"
BODIES = (
    "// @native a.B.plain ()V\n"
    'extern "C" void plainBody() {}\n'
    "// @native a.B.wide (J)J\n"
    "k::NativeResult wideBody(k::NativeWords words) {\n"
    "// @native a.B.leaf (F)I\n"
    "sym_leaf:\n")


class NativesAssemblyTest(unittest.TestCase):
    def run_tool(self, command, sources):
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "natives.txt")
            with open(table, "w") as f:
                f.write(TABLE)
            paths = []
            for n, text in enumerate(sources):
                paths.append(os.path.join(folder, "s%d.cpp" % n))
                with open(paths[-1], "w") as f:
                    f.write(text)
            output = os.path.join(folder, "out")
            result = subprocess.run([sys.executable, TOOL, command, table, output] + paths,
                                    capture_output=True, text=True)
            text = None
            if os.path.exists(output):
                with open(output) as f:
                    text = f.read()
            return result.returncode, result.stderr, text

    def test_stubs_enter_the_marked_functions(self):
        status, errors, text = self.run_tool("entries", [BODIES])
        self.assertEqual(status, 0, errors)
        entries = [line.split(None, 1)[1] for line in text.split("\n") if "KERNEL_ENTRY" in line]
        # the assembly body is its own entry: no stub
        self.assertEqual(entries, ["sym_plain, plainBody", "sym_wide, wideBody"])

    def test_every_method_one_body_every_body_a_method(self):
        cases = [
            ("missing body", [BODIES.replace("// @native a.B.plain ()V\n", "")],
             "no body for a.B.plain ()V"),
            ("two bodies", [BODIES, "// @native a.B.plain ()V\nvoid again() {}\n"],
             "a.B.plain ()V has 2 bodies"),
            ("unknown method", [BODIES + "// @native a.B.other ()V\nvoid other() {}\n"],
             "no native method a.B.other ()V"),
            ("descriptor differs", [BODIES.replace("wide (J)J", "wide (I)J")],
             "no native method a.B.wide (I)J"),
            ("no definition", [BODIES + "// @native a.B.plain ()V\n\n"],
             "not followed by the native's definition"),
            ("wrong label", [BODIES.replace("sym_leaf:", "other_leaf:")],
             "is not labelled sym_leaf"),
        ]
        for name, sources, message in cases:
            with self.subTest(name):
                status, errors, stamp = self.run_tool("check", sources)
                self.assertNotEqual(status, 0)
                self.assertIn(message, errors)
                self.assertIsNone(stamp)
        self.assertEqual(self.run_tool("check", [BODIES])[0], 0)


if __name__ == "__main__":
    unittest.main()
