#!/usr/bin/env bash
# A suite whose compiled code another build of the runtime wrote (as after a runtime update)
# is compiled again when it is launched in a window: while it compiles, the task manager
# shows the install's status form (launch-compile.png: "Please wait", the compiling picture,
# "Compiling" and the gauge, whose filling is left out of the comparison); then the store is
# replaced and the MIDlet runs. The canvas suite gets two large generated classes and the
# launch runs under qemu's single-step mode, so that the compile lasts some seconds.
#
#   launch_compile_session.sh <emulator> <runtime> <canvas jad> <big jar> <huge jar> <golden dir>
set -uo pipefail
emulator=$1 runtime=$2 canvas=$3 big=$4 huge=$5 golden=$6
source "$(dirname "$0")/../session_helpers.sh"
unset BREVANIC_TEST_EXIT
home=$work/home
mkdir -p "$home/root" "$work/classes"
jar=$home/root/canvas.jar
cp "${canvas%.jad}.jar" "$jar"
(cd "$work/classes" && unzip -q "$big" Big.class && unzip -q "$huge" Huge.class &&
  zip -q "$jar" Big.class Huge.class) || fail "the large suite could not be made"
sed "s/^MIDlet-Jar-Size: .*/MIDlet-Jar-Size: $(stat -c %s "$jar")/" "$canvas" >"$home/root/canvas.jad"
(unset DISPLAY; brevanic -install file:////canvas.jad -force) || fail "the suite did not install"
store=$(find "$home" -name s0_.obj)
[ -n "$store" ] || fail "no compiled code after the install"
printf '\x0b\xad\xbe\xef' | dd of="$store" bs=1 seek=4 conv=notrunc status=none
cp "$store" "$work/store"

start_xvfb
: >"$work/log"
BREVANIC_HOME=$home "$emulator" -singlestep -cpu arm926 "$runtime" -snapshot "$work/shot.png" \
  -run 1 >"$work/log" 2>&1 &
pid=$!
await 120 snapshots_above 0 || fail "no snapshot at start"
seen=0 deadline=$((SECONDS + 240))
while ! logged '^\[JAVA\]shown 112 200$'; do
  gone && fail "the runtime ended before its MIDlet was shown"
  ((SECONDS < deadline)) || fail "the MIDlet was not shown within 240 s"
  snapshot 60
  differ=$(pixels_differing launch-compile -fill black -draw 'rectangle 4,101 161,114')
  [ "$differ" = 0 ] && seen=$((seen + 1))
done
[ "$seen" -gt 0 ] || fail "the compile's progress form was never on screen"
cmp -s "$store" "$work/store" && fail "the store of another build was not replaced"
kill -TERM "$pid"
ended_with 0
echo PASS
