#!/usr/bin/env bash
# MIDlet-Data-Size on a real volume: the instance directory on a 4 MB tmpfs the test mounts
# (skipped with exit 77 where mounting is impossible: it needs root). The 900 000 bytes of
# datasize.jad are reserved as space the volume really gives (not a hole in a file, which
# claims nothing); 2 000 000 000 bytes are refused as more than the volume has.
#
#   reservation_session.sh <emulator> <runtime> <fixtures>
set -uo pipefail
emulator=$1 runtime=$2 fixtures=$3
source "$(dirname "$0")/../../native/session_helpers.sh"
unset DISPLAY BREVANIC_TEST_EXIT
home=$work/home
mkdir -p "$home"
if ! mount -t tmpfs -o size=4m tmpfs "$home" 2>/dev/null; then
  echo "SKIP: cannot mount a tmpfs here (needs root): $(id -un)"
  exit 77
fi
trap 'umount "$home"; cleanup' EXIT
mkdir -p "$home/root/fixtures"
cp "$fixtures/datasize.jad" "$fixtures/ok.jar" "$home/root/fixtures/"
sed 's/^MIDlet-Data-Size: .*/MIDlet-Data-Size: 2000000000/' "$fixtures/datasize.jad" \
  >"$home/root/fixtures/huge.jad"

brevanic -install file:////fixtures/huge.jad -force && fail "2 000 000 000 bytes reserved"
logged "901 Insufficient Memory" || fail "no 901 for 2 000 000 000 bytes: $(tail -1 "$work/log")"
brevanic -install file:////fixtures/datasize.jad -force || fail "install ended with $?"
store=$(find "$home" -name 's*_d0.db' | head -1)
[ -n "$store" ] || fail "no reserved store file"
allocated=$(( $(stat -c '%b * %B' "$store") ))
[ "$allocated" -ge 900000 ] || fail "the reservation holds $allocated bytes of 900 000"
echo PASS
