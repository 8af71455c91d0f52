# Shared by the session scripts that run the runtime under Xvfb: a working folder removed at
# the end with the runtime ($pid) and Xvfb ($xvfb) they started, failure with the runtime's
# log ($work/log), waiting for a condition, and starting Xvfb. Sourced, not run.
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
