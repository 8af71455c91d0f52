#!/usr/bin/env bash
# Two real processes on one instance directory. FIRST starts and runs until the file GO
# (relative to the instance directory) exists; meanwhile SECOND is started three times (two
# install URLs and a plain start), and each must end on its own: the two that hand over a
# URL with status 0 and the line that says so, the plain one, which has nothing to hand over,
# with status 1 (the test exit mode) and "another instance is running in" the directory. A
# second process that waited for the first would never end, since GO is made only
# afterwards. Then GO is made, and FIRST's output and status must be EXPECTED (a file)
# and STATUS.
#
#   two_instances.sh <emulator> <first> <status> <expected> <go> <second>
set -uo pipefail
emulator=$1 first=$2 status=$3 expected=$4 go=$5 second=$6
home=$(mktemp -d)
trap 'kill "$first_pid" 2>/dev/null; rm -rf "$home"' EXIT
export BREVANIC_HOME=$home BREVANIC_TEST_EXIT=1
unset DISPLAY  # headless
fail() { echo "FAIL: $*"; exit 1; }

# The device file the second install URL names (a file URL the device lacks is refused).
mkdir -p "$home/root/Storage Card" && touch "$home/root/Storage Card/b.jar"
"$emulator" -cpu arm926 "$first" >"$home/first.out" 2>&1 &
first_pid=$!
for _ in $(seq 600); do
  [ -S "$home/Vorx_NativeUI.socket" ] && break
  kill -0 "$first_pid" 2>/dev/null || fail "the first instance ended early: $(cat "$home/first.out")"
  sleep 0.1
done
[ -S "$home/Vorx_NativeUI.socket" ] || fail "the first instance does not serve its channel"

for arguments in "-ginstall|wsp://host/suite.jad" "" "-ginstall|file:\\Storage Card\\b.jar"; do
  IFS='|' read -r -a argv <<<"$arguments"
  timeout 120 "$emulator" -cpu arm926 "$second" "${argv[@]}" >"$home/second.out" 2>&1
  got=$?
  if [ -z "$arguments" ]; then
    [ "$got" = 1 ] || fail "plain second instance ended with $got: $(cat "$home/second.out")"
    [ "$(cat "$home/second.out")" = "brevanic: another instance is running in $home" ] ||
      fail "plain second instance wrote: $(cat "$home/second.out")"
    continue
  fi
  [ "$got" = 0 ] || fail "second instance ($arguments) ended with $got: $(cat "$home/second.out")"
  grep -qx "Handed .* over to the instance running in $home" "$home/second.out" &&
    [ "$(wc -l <"$home/second.out")" = 1 ] ||
    fail "second instance ($arguments) wrote: $(cat "$home/second.out")"
done

mkdir -p "$(dirname "$home/$go")" && touch "$home/$go"
wait "$first_pid"
got=$?
first_pid=
if ! diff -u "$expected" "$home/first.out"; then fail "the first instance's output differs"; fi
[ "$got" = "$status" ] || fail "the first instance ended with $got, expected $status"
echo "PASS"
