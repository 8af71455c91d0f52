#!/usr/bin/env bash
# A suite compile whose swap file's volume fills (a tmpfs of 8 KB as "File.basedir", under
# a class-data budget that sends the compile to its swapping retry): an IOException naming
# the swap file and the system's reason, and no swap file left on the volume. Mounting needs
# root; where it is impossible the test is skipped (exit 77, ctest's SKIP_RETURN_CODE).
#
#   swap_full_volume_test.sh <many.jar> <runtime and its emulator...>
set -uo pipefail
jar=$1
shift
home=$(mktemp -d)
cleanup() {
  umount "$home/root/full" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/root/full"
if ! mount -t tmpfs -o size=8k tmpfs "$home/root/full" 2>/dev/null; then
  echo "SKIP: cannot mount a tmpfs here (needs root): $(id -un)"
  exit 77
fi
cp "$jar" "$home/root/many.jar"
output=$(BREVANIC_HOME=$home BREVANIC_TEST_EXIT=1 DISPLAY= timeout 120 "$@" -DFile.basedir=/full/ \
  -Dcom.vorx.suiteclassdatalimit=80K -jar /many.jar many.Main 2>&1)
status=$?
echo "$output"
expected="[JAVA]ZOLT: Compiling with swapping enabled.
[JAVA]java.io.IOException: swap file /full/swapfile1.dat: cannot write: No space left on device"
case "$output" in
  "$expected"*) ;;
  *) echo "FAIL: unexpected output (status $status)"; exit 1 ;;
esac
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status"; exit 1; }
if [ -n "$(ls -A "$home/root/full")" ]; then
  echo "FAIL: left on the volume: $(ls -A "$home/root/full")"
  exit 1
fi
echo PASS
