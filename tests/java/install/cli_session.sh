#!/usr/bin/env bash
# The command line's install, list, run, update and remove on the runtime, headless, with the
# JAD and JAR pairs of make_suites.py in the device root: an install from a file URL (four
# slashes for the absolute device path) is listed with its files, runs its MIDlet (the canvas
# test MIDlet, which prints "shown X Y" once its picture is on the screen), runs again after
# its compiled code was found made by another build, is updated, keeps running after an
# update that fails, and is removed; each failing install prints its status line and ends
# with a failure status.
#
#   cli_session.sh <emulator> <runtime> <fixtures>
set -uo pipefail
emulator=$1 runtime=$2 fixtures=$3
source "$(dirname "$0")/../../native/session_helpers.sh"
unset DISPLAY BREVANIC_TEST_EXIT
home=$work/home
mkdir -p "$home/root"
cp -r "$fixtures" "$home/root/fixtures"
appdb() { find "$home" -name "$1" | grep -q .; }

# An install that needs the user's consent fails on the command line without -force.
brevanic -install file:////fixtures/confirm.jad && fail "installed without -force"
logged "(use -force) (reason 44)" || fail "no question printed"

brevanic -install file:////fixtures/ok.jad -force || fail "install ended with $?"
brevanic -list || fail "-list ended with $?"
logged "Fixture" && logged "s0_" || fail "-list does not show the suite"
appdb s0_.jah && appdb s0_.obj && appdb s0_suite.utf || fail "the suite's files are missing"

# The MIDlet runs until SIGTERM ends it in order.
run_until "shown 112 200" -run 1

# A store that another build of the runtime wrote (its build word differs, as after a runtime
# update) is compiled again from the suite's archive at launch and replaced.
store=$(find "$home" -name s0_.obj)
cp "$store" "$work/store"
printf '\x0b\xad\xbe\xef' | dd of="$store" bs=1 seek=4 conv=notrunc status=none
cmp -s "$store" "$work/store" && fail "the store's build word is unchanged"
run_until "shown 112 200" -run 1
cmp -s "$store" "$work/store" || fail "the store of another build was not replaced"

# Failing installs: the status line and reason are printed, the status is not 0. The first
# is an update of the installed suite (same name and vendor) whose manifest disagrees.
for case in "otherversion.jad:905 Attribute Mismatch" "truncated.jad:907 Invalid JAR" \
            "sizeplus.jad:904 JAR size mismatch" "midp21.jad:908 Incompatible" \
            "signed.jad:909 Application authentication failure"; do
  file=${case%%:*} text=${case#*:}
  brevanic -install "file:////fixtures/$file" -force && fail "$file installed"
  logged "$text" || fail "$file: no \"$text\""
done
brevanic -list && logged "Version: 1\.0" || fail "the failed update changed the installed version"
appdb s0_.obj || fail "the failed update removed the installed suite's files"
run_until "shown 112 200" -run 1

brevanic -install file:////fixtures/v2.jad -force || fail "the update ended with $?"
brevanic -list && logged "Version: 2\.0" || fail "the update is not listed"
brevanic -remove 1 || fail "-remove ended with $?"
brevanic -list && ! logged "Fixture" || fail "the removed suite is still listed"
! appdb 's0_*' || fail "the removed suite's files are left"

# MIDlet-n naming a class the JAR lacks (here the application manager) is refused at install
# with the class named; one that reaches the suite database otherwise (written by a runtime
# before this check) is refused at launch: the platform's programs never run in a suite's
# session.
brevanic -install file:////fixtures/manager.jad -force && fail "a suite naming the manager installed"
logged "907 Invalid JAR: .*com\.vorx\.ams\.screens\.Manager" || fail "the refusal does not name the class"
brevanic -install file:////fixtures/ok.jad -force || fail "install ended with $?"
python3 - "$(find "$home" -name selector.utf)" <<'PY' || fail "could not rewrite the suite database"
import struct, sys
path = sys.argv[1]
data = open(path, "rb").read()
text, i = b"", 0
while i < len(data):
    n = struct.unpack(">H", data[i:i + 2])[0]
    text, i = text + data[i + 2:i + 2 + n], i + 2 + n
text = text.replace(b"class=CanvasMidlet", b"class=com.vorx.ams.screens.Manager")
open(path, "wb").write(struct.pack(">H", len(text)) + text)
PY
brevanic -run 1 && fail "a suite's MIDlet naming the manager ran"
logged "Error: .*MIDlet class com\.vorx\.ams\.screens\.Manager not found in the suite" \
  || fail "the launch does not name the class"
brevanic -remove 1 || fail "-remove ended with $?"
# A JAR whose name has a space, named by the JAD raw ("A B.jar") or escaped ("A%20B.jar"),
# one named "\u00e9.jar" in UTF-8 escapes ("%C3%A9.jar", as a file connection reads them),
# and "A B%zz.jar" as "A%20B%zz.jar" (the '%' that begins no escape stays, the others are
# decoded) install from their file URLs.
for file in spacedjar escapedjar utf8jar strayjar; do
  brevanic -install "file:////fixtures/$file.jad" -force || fail "$file: install ended with $?"
  brevanic -remove 1 || fail "$file: -remove ended with $?"
done
brevanic -install "file:////fixtures/%C3%A9.jar" -force || fail "%C3%A9.jar: install ended with $?"
brevanic -remove 1 || fail "%C3%A9.jar: -remove ended with $?"
echo PASS
