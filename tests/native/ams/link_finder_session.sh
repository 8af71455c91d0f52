#!/usr/bin/env bash
# The JAD link finder in a window under Xvfb, driven by keys, against nginx on 127.0.0.1.
# "-ginstall" of a URL that answers an HTML page (text/html where a descriptor was
# expected) opens the page's link list instead of failing; the second of its two suite
# links is chosen and installed through the install task screen. Then the manager's menu
# opens the download locations: a new location naming the page, its links, a page link
# followed and Cancel back to the page before (the history), Cancel to the locations, the
# location removed after its question.
# Each screen is compared with a golden <name>.png of the folder given; a screen that differs
# is kept as <name>.actual.png in the working directory.
#
#   link_finder_session.sh <emulator> <runtime> <golden dir> <canvas.jad> <canvas.jar>
#                          <demo.jad> <demo.jar>
set -uo pipefail
emulator=$1 runtime=$2 golden=$3
shift 3
source "$(dirname "$0")/../session_helpers.sh"

home=$work/home
appdb=$home/root/Windows/appdb
www=$work/www
mkdir -p "$home/root" "$www/more"
cp "$1" "$2" "$3" "$4" "$www/"
cat >"$www/index.html" <<'PAGE'
<html><head><title>Suites</title></head><body>
<p><a href="canvas.jad">Canvas &#38; keys</a></p>
<p><a href="notes.txt">Notes</a></p>
<p><A HREF = "demo.jad">Brevanic&#32;Demo</A></p>
<p><a href="more/index.html">More suites</a></p>
</body></html>
PAGE
cat >"$www/more/index.html" <<'PAGE'
<html><body><a href="../demo.jar">The demo's archive</a></body></html>
PAGE

start_nginx "$www" 'location = /apps.jad { types { } default_type text/html; try_files /index.html =404; }'

key_pause=0.4
suites() { ls "$appdb" 2>/dev/null | grep -o '^s[0-9]*_' | sort -u; }
end_by_end_key() {
  keys F4
  ended
}

start_xvfb
# A descriptor URL that answers the page: its links, the suites' two and the page link.
start_window -ginstall "http://127.0.0.1:$port/apps.jad"
screen_becomes finder-links 120
# The second suite link, Brevanic Demo, installed through the task screen.
keys Down F1
screen_becomes finder-confirm 60
keys F1
screen_becomes task-folder 60
keys F1
screen_becomes finder-unsigned 60
keys F1
screen_becomes finder-installed 120
keys F2
ended
[ "$(suites | wc -l)" = 1 ] || fail "not one suite's files: $(suites)"
grep -q "Brevanic Demo" "$appdb/$(suites)suite.utf" || fail "the wrong suite was installed"

# The manager's menu, Locations: the location kept in the base folder's inst_loc.utf (one
# writeUTF string), its page's links, the page link followed and Cancel back to the page
# before, Cancel to the manager's list.
python3 - "$appdb/inst_loc.utf" "http://127.0.0.1:$port/index.html" <<'PY'
import struct, sys
text = ("name=Test page, url=%s\n" % sys.argv[2]).encode()
open(sys.argv[1], "wb").write(struct.pack(">H", len(text)) + text)
PY
start_window
screen_becomes finder-manager 60
keys F2 Return
screen_becomes finder-locations 60
keys Return
screen_becomes finder-links 120
keys Down Down Return
screen_becomes finder-more 120
keys F2
screen_becomes finder-links 120
keys F2
screen_becomes finder-manager 60

# The location removed after its question: the list is empty, and so is the file's text.
keys F2 Return
screen_becomes finder-locations 60
keys F2
screen_becomes finder-locations-menu 60

keys Down Down Down Return
# (The question names the page's address, whose port changes from run to run.)
screen_becomes finder-remove-question 60 -fill black -draw "rectangle 0,24 239,100"
keys F1
screen_becomes finder-locations-empty 60
[ "$(od -An -tx1 "$appdb/inst_loc.utf" | tr -d ' \n')" = 0000 ] ||
  fail "the removed location stayed in the file: $(od -c "$appdb/inst_loc.utf")"
keys F2
screen_becomes finder-manager 60
end_by_end_key
echo PASS
