#!/usr/bin/env bash
# Preinstall runs on the runtime over folders of the JAD and JAR pairs of make_suites.py: a
# folder of JARs alone installs nothing; the JADs of a folder install from the last listed to
# the first, preinstalled; a run whose first-listed suite is installed installs nothing; a
# second run removes the first run's suites before it installs again, unless -dontdelete;
# hidden suites are installed but not listed; a failing JAD stops the run, keeps the suites
# installed before it and shows its error until dismissed (in a window under Xvfb), after
# which the runtime ends with a failure status; a device whose suite database is missing
# installs \Windows\JPreinstall\ when it starts and shows the manager's list.
#
#   preinstall_session.sh <emulator> <runtime> <fixtures>
set -uo pipefail
emulator=$1 runtime=$2 fixtures=$3
source "$(dirname "$0")/../../native/session_helpers.sh"
unset DISPLAY BREVANIC_TEST_EXIT
home=$work/home
# A fresh device whose folder $1 holds the fixture files named after it.
device() {
  local folder=$home/root/$1; shift
  rm -rf "$home"; mkdir -p "$folder"
  for file in "$@"; do cp "$fixtures/${file#*=}" "$folder/${file%%=*}"; done
}
# The listed suites as "storage name:suite name" in list order.
listed() {
  brevanic -list || fail "-list ended with $?"
  sed -n 's/^  \(Name\|Storage name\): //p' "$work/log" | paste -d' ' - - |
    awk '{print $NF ":" $1}' | paste -sd' '
}
expect_list() {
  local got; got=$(listed)
  [ "$got" = "$1" ] || fail "$2: listed \"$got\", expected \"$1\""
}
preinstall() { brevanic -preinstall "$@" || fail "-preinstall $* ended with $?"; }

device jars alpha.jar=alpha.jar beta.jar=beta.jar
preinstall /jars
expect_list "" "a folder without JADs"

pair="alpha.jad=alpha.jad alpha.jar=alpha.jar beta.jad=beta.jad beta.jar=beta.jar"
device pre $pair
preinstall /pre
expect_list "s0_:Beta s1_:Alpha" "the first run"
grep -q "preinstalled=Y" "$home/root/Windows/appdb/selector.utf" &&
  grep -q "removable=N" "$home/root/Windows/appdb/selector.utf" ||
  fail "the suites are not registered as preinstalled"

# The first-listed JAD's suite (Alpha) is missing: the run removes Beta and installs both.
brevanic -remove s1_ || fail "-remove ended with $?"
preinstall /pre
expect_list "s2_:Beta s3_:Alpha" "the second run"
[ -z "$(find "$home" -name 's0_*')" ] || fail "the first run's files are left"

# With -dontdelete, Beta stays and only Alpha is installed again.
brevanic -remove s3_ || fail "-remove ended with $?"
preinstall /pre -dontdelete
expect_list "s2_:Beta s4_:Alpha" "the run with -dontdelete"

# Alpha installed: the run is done, though Beta is missing.
brevanic -remove s2_ || fail "-remove ended with $?"
preinstall /pre
expect_list "s4_:Alpha" "the run whose first-listed suite is installed"

# Hidden suites are not listed, but they count as installed for the next run.
device pre $pair
preinstall /pre -hidden
expect_list "" "the hidden run"
[ -n "$(find "$home" -name 's1_.jah')" ] || fail "the hidden suites are not installed"
preinstall /pre
expect_list "" "the run after the hidden one"

# zeta.jad (Beta) installs, midp21.jad fails, alpha.jad is not tried. In a window, the
# error alert waits until its soft key dismisses it, which ends the runtime with a failure
# status.
device bad $pair midp21.jad=midp21.jad midp21.jar=midp21.jar zeta.jad=beta.jad
start_xvfb
BREVANIC_HOME=$home "$emulator" -cpu arm926 "$runtime" -preinstall /bad >"$work/log" 2>&1 &
pid=$!
focus_window
await 120 logged '^Error: the preinstall of /bad/midp21.jad failed (908 Incompatible Configuration or Profile: .*; every start tries it again until root/bad/midp21.jad is removed' ||
  fail "the failing JAD is not reported"
sleep 1
gone && fail "the runtime ended before the alert was dismissed"
key Prior
await 60 gone || fail "dismissing the alert did not end the runtime"
wait "$pid" && fail "the failed run ended with status 0"
pid=
unset DISPLAY
expect_list "s0_:Beta" "the failed run"

# The device's own preinstall folder, when it starts without a suite database: the suites
# are installed, and the manager then shows its list until the runtime is ended.
device Windows/JPreinstall alpha.jad=alpha.jad alpha.jar=alpha.jar
BREVANIC_HOME=$home "$emulator" -cpu arm926 "$runtime" >"$work/log" 2>&1 &
pid=$!
await 120 grep -q Alpha "$home/root/Windows/appdb/selector.utf" ||
  fail "the first start installed nothing"
sleep 1
gone && fail "the manager did not stay after the preinstall"
kill -TERM "$pid"
await 60 gone || fail "the runtime did not end"
wait "$pid"
pid=
expect_list "s0_:Alpha" "the first start"
echo PASS
