#!/usr/bin/env bash
# Installs from files of this computer on the command line: two suites whose files have the
# same names (game.jad and game.jar, read-only) each get copies of their own in the device,
# are listed with them, update from them and take them along when removed; a source given
# again is copied again; installs that fail or are refused (no descriptor, a JAR that does
# not open, a folder, a JAR URL that leaves the JAD's folder, a JAR that is a symbolic link
# out of it) leave nothing in the device.
#
#   host_session.sh <emulator> <runtime> <fixtures>
set -uo pipefail
emulator=$1 runtime=$2 fixtures=$3
source "$(dirname "$0")/../../native/session_helpers.sh"
unset DISPLAY BREVANIC_TEST_EXIT
home=$work/home host=$home/root/Host
mkdir -p "$home/root"
# The fixture suite $1 as $2/game.jad and $2/game.jar, read-only.
game() {
  mkdir -p "$2"
  sed 's/^MIDlet-Jar-URL: .*/MIDlet-Jar-URL: game.jar/' "$fixtures/$1.jad" >"$2/game.jad"
  cp "$fixtures/$1.jar" "$2/game.jar"
  chmod 444 "$2/game.jad" "$2/game.jar"
}
copies() { (cd "$host" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' '); }
game alpha "$work/one"
game beta "$work/two"

brevanic -install "$work/one/game.jad" || fail "the first install ended with $?"
brevanic -install "$work/two/game.jad" || fail "the second install ended with $?"
[ "$(copies)" = "./1 ./1/game.jad ./1/game.jar ./2 ./2/game.jad ./2/game.jar " ] ||
  fail "copies: $(copies)"
cmp -s "$host/1/game.jar" "$work/one/game.jar" && cmp -s "$host/2/game.jar" "$work/two/game.jar" ||
  fail "the second install changed the first one's copy"
brevanic -list || fail "-list ended with $?"
logged "Installed From: file:////Host/1/game.jad" && logged "Installed From: file:////Host/2/game.jad" ||
  fail "the suites are not listed with their own sources"

# An update from a suite's own copy stays that suite's; the same read-only source given again
# is copied again, and the copy it replaces goes.
brevanic -install file:////Host/1/game.jad -force || fail "the update from the copy ended with $?"
brevanic -list && [ "$(count "Name: Alpha")" = 1 ] && [ "$(count "Name: Beta")" = 1 ] ||
  fail "the update from Alpha's copy did not update Alpha"
brevanic -install "$work/one/game.jad" -force || fail "the source given again: status $?"
[ "$(copies)" = "./2 ./2/game.jad ./2/game.jar ./3 ./3/game.jad ./3/game.jar " ] ||
  fail "copies after the update: $(copies)"

# Removing a suite removes its copies and only those.
brevanic -list && sed -n '/\[1\]/,/MIDlets/p' "$work/log" | grep -q "Name: Alpha" ||
  fail "suite 1 is not Alpha"
brevanic -remove 1 || fail "-remove 1 ended with $?"
[ "$(copies)" = "./2 ./2/game.jad ./2/game.jar " ] || fail "copies after -remove: $(copies)"
brevanic -remove all || fail "-remove all ended with $?"
[ -z "$(copies)" ] || fail "copies after -remove all: $(copies)"

# Refused or failed installs leave nothing behind.
mkdir -p "$work/bad" "$work/out"
printf 'not a descriptor\n' >"$work/bad/plain.jad"
head -c 4000 /dev/urandom >"$work/bad/broken.jar"
printf 'MIDlet-Jar-URL: ../one/game.jar\n' >"$work/bad/up.jad"
cp "$work/one/game.jad" "$work/out/game.jad"
ln -s "$work/one/game.jar" "$work/out/game.jar"
for case in "$work/bad/plain.jad:" "$work/bad/broken.jar:" "$work/bad:is a folder, not a file" \
            "$work/bad/up.jad:its MIDlet-Jar-URL ../one/game.jar leaves the JAD's folder" \
            "$work/out/game.jad:$work/out/game.jar is a symbolic link that leads out of its folder"; do
  file=${case%%:*} text=${case#*:}
  brevanic -install "$file" && fail "$file installed"
  [ -z "$text" ] || logged "$text" || fail "$file: no \"$text\""
  [ -z "$(copies)" ] || fail "$file left $(copies)"
done
echo PASS
