# Shared by the session scripts that run the runtime under Xvfb: a working folder removed at
# the end with the runtime ($pid) and Xvfb ($xvfb) they started, failure with the runtime's
# log ($work/log), waiting for a condition, and starting Xvfb; for the MIDlet sessions,
# starting a suite's MIDlet, comparing the screen with a golden and the runtime's end.
# Sourced, not run.
work=$(mktemp -d)
pid= xvfb=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/log" ] && sed 's/^/  | /' "$work/log"
  exit 1
}
# Waits up to $1 seconds for the command after it to succeed.
await() {
  local limit=$(($1 * 10)); shift
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
logged() { grep -q -- "$1" "$work/log"; }
# An X server of its own, with no auto-repeat within a minute (keys held down between two
# steps stay single presses); DISPLAY names it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ardelay 60000 3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb=$!
  await 20 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
}

# The MIDlet sessions: the runtime ($runtime under $emulator) runs the MIDlet $class of the
# suite $jar in a home of its own, its screen's snapshots going to $work/shot.png.
start() {
  rm -rf "$work/home"; mkdir -p "$work/home/root"
  cp "$jar" "$work/home/root/suite.jar"
  BREVANIC_HOME=$work/home BREVANIC_TEST_EXIT=1 "$emulator" -cpu arm926 "$runtime" \
    -snapshot "$work/shot.png" -jar /suite.jar "$class" >"$work/log" 2>&1 &
  pid=$!
  # The snapshot every start writes: counted before any asked for, so a late one is never
  # taken for the answer to a SIGUSR1 (nor written over it).
  await 60 snapshots_above 0 || fail "no snapshot at start"
}
snapshots_above() { [ "$(grep -c '^SNAPSHOT ' "$work/log" 2>/dev/null)" -gt "$1" ]; }
# Once the MIDlet printed the line $1, the runtime's PNG of the screen against $golden/$2.png;
# a picture that differs is kept as $2.actual.png in the working directory.
expect_picture() {
  local shots
  await 120 logged "^\[JAVA\]$1\$" || fail "no \"$1\""
  shots=$(grep -c '^SNAPSHOT ' "$work/log")
  kill -USR1 "$pid"
  await 30 snapshots_above "$shots" || fail "no snapshot"
  local differ
  differ=$(compare -metric AE "$work/shot.png" "$golden/$2.png" null: 2>&1)
  if [ "$differ" != 0 ]; then
    cp "$work/shot.png" "$2.actual.png"
    fail "$2: the screen differs from the golden in $differ pixels (kept as $2.actual.png)"
  fi
}
# The runtime ends by itself, with status 0 and no exception reported.
ended() {
  local status
  await 60 sh -c "! kill -0 $pid 2>/dev/null" || fail "the runtime did not end"
  wait "$pid"; status=$?
  pid=
  [ "$status" = 0 ] || fail "ended with status $status"
  ! logged 'Exception\|Error' || fail "an exception was reported"
}
