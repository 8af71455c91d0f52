#!/usr/bin/env python3
"""The command line's longer runs, beside command_line_test.py (whose helpers they use): a
screen of the documented range at the default image budget draws (1280x800, 2048x2048), and
SIGTERM at delays from 0.5 to 3 seconds into "-install" of a JAR of this computer (20 runs)
always ends either with the install over or with the install broken off and said, status 1,
no copy left.

    command_line_stops_test.py WORK CANVAS_JAR EMULATOR... RUNTIME
"""
import os
import shutil
import sys

import command_line_test as cl


def main():
    work, canvas = sys.argv[1:3]
    home = os.path.join(work, "home")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(home)
    r = cl.Runner(home, sys.argv[3:])
    cl.expect_big_screens_draw(r, home, canvas)
    cl.expect_every_stop_of_a_host_install_said(r, home, canvas)
    for failure in r.failures:
        print(failure)
    print("PASS" if not r.failures else "%d failed" % len(r.failures))
    return 1 if r.failures else 0


if __name__ == "__main__":
    sys.exit(main())
