#!/usr/bin/env bash
# Runs rms.FullVolume with its instance directory on a tmpfs of 256 KB, which the program
# fills to the last byte: a real full volume (BREVANIC_FREE_BYTES only changes the figure the
# runtime reports). Mounting needs root; where it is impossible the test is skipped (exit 77,
# ctest's SKIP_RETURN_CODE) with the reason.
#
#   full_volume_test.sh <runtime and its emulator...>
set -uo pipefail
home=$(mktemp -d)
cleanup() {
  umount "$home" 2>/dev/null
  rmdir "$home"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=256k tmpfs "$home" 2>/dev/null; then
  echo "SKIP: cannot mount a tmpfs here (needs root): $(id -un)"
  exit 77
fi
output=$(BREVANIC_HOME=$home BREVANIC_TEST_EXIT=1 DISPLAY= timeout 300 "$@" 2>&1)
status=$?
echo "$output"
expected="[JAVA]new store: full
[JAVA]open: deleted and shortened, "
case "$output" in
  "$expected"*"[JAVA]ok") ;;
  *) echo "FAIL: unexpected output (status $status)"; exit 1 ;;
esac
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
echo PASS
