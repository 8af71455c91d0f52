#!/usr/bin/env bash
# Suite names that the suite database must carry as they are: "-rename" to a name with a line
# feed, with a carriage return, with blanks at its ends and of the longest a name may be (255
# characters, 765 bytes); after each the suite is listed under its storage name with the name
# whole, runs and, after the last, is removed. A name of 100 KB is refused (status 2) and
# changes nothing.
# A database of an older version that holds a name's line feed unescaped still lists every
# suite.
#
#   rename_session.sh <emulator> <runtime> <fixtures>
set -uo pipefail
emulator=$1 runtime=$2 fixtures=$3
source "$(dirname "$0")/../../native/session_helpers.sh"
unset DISPLAY BREVANIC_TEST_EXIT
home=$work/home
mkdir -p "$home/root"
cp -r "$fixtures" "$home/root/fixtures"
brevanic -install file:////fixtures/ok.jad -force || fail "install ended with $?"
brevanic -install file:////fixtures/beta.jad -force || fail "install ended with $?"
long=$(head -c 102400 /dev/zero | tr '\0' x)
brevanic -rename 1 "$long"
[[ $? == 2 ]] || fail "-rename to a name of 100 KB was not refused with status 2"
longest=$(python3 -c 'print("\u6d4b" * 255)')
for name in $'two\nlines' $'carriage\rreturn' "  padded  " "$longest"; do
  shown=${name//$'\r'/}
  brevanic -rename 1 "$name" || fail "-rename to ${shown:0:20} ended with $?"
  brevanic -list || fail "-list after renaming to ${shown:0:20} ended with $?"
  logged "Storage name: s0_" && logged "Storage name: s1_" && ! logged "Exception" ||
    fail "-list after renaming to ${shown:0:20}"
  python3 - "$(find "$home" -name selector.utf)" "$name" <<'PY' || fail "the name ${shown:0:20} was not kept"
import struct, sys
data, text, i = open(sys.argv[1], "rb").read(), "", 0
while i < len(data):
    n = struct.unpack(">H", data[i:i + 2])[0]
    text, i = text + data[i + 2:i + 2 + n].decode("utf-8"), i + 2 + n
# The name as the database escapes it, read back by its own rules.
escaped = "".join("\\" + c if c in "\\," else "\\n" if c == "\n" else
                  "\\u%04x" % ord(c) if c < " " or c == " " and k in (0, len(sys.argv[2]) - 1)
                  else c for k, c in enumerate(sys.argv[2]))
sys.exit(0 if "suite=" + escaped + "," in text else 1)
PY
done
run_until "shown 112 200" -run 1
brevanic -remove 1 || fail "-remove 1 ended with $?"
brevanic -list && ! logged "s0_" && logged "Storage name: s1_" || fail "suite 1 was not removed"

# A line feed an older version wrote as it stands in a name, and after it a suite record
# without storage name: both suites are read on, the one that cannot be used is named.
python3 - "$(find "$home" -name selector.utf)" <<'PY' || fail "could not rewrite the suite database"
import struct, sys
path = sys.argv[1]
data, text, i = open(path, "rb").read(), b"", 0
while i < len(data):
    n = struct.unpack(">H", data[i:i + 2])[0]
    text, i = text + data[i + 2:i + 2 + n], i + 2 + n
text = text.replace(b"suite=Beta,", b"suite=Old\nline,")
text += b"suite=Lost, \\\n\tvendor=V, \\\n\tnum=0\n"
open(path, "wb").write(struct.pack(">H", len(text)) + text)
PY
brevanic -list || fail "-list of the old database ended with $?"
logged 'Name: Old\\nline' && logged "Storage name: s1_" || fail "the suite with the old line feed is not listed"
logged 'Suite database: suite "Lost" has no storage name' || fail "the unreadable suite is not named"
run_until "shown 112 200" -run 1
echo PASS
