#!/usr/bin/env bash
# Failures the user must see where they are, with the real program against the companion
# server and real clicks aimed from the layout record, at 1360 x 768 and at the smallest
# window (980 x 600):
# - the server refuses a member's pause (409, then 401): the refusal is still on the live
#   page once the poll its result forces has answered, and the 401 ends no session;
# - a recording saved where it cannot be written: the call window it was saved from says so,
#   the full window and the recording-only one alike.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

demo_with_recorded_call "$out/demo"
start_server "$out" --demo "$out/demo"
start_program "$out"
login_real maria secret

# control PATH [JSON]: a test control of the companion server (POST, or GET without JSON), as
# another user; prints the answer.
control() { companion_call nikos "$@"; }
# snapshot_with EXT: the demo snapshot with a new extension EXT drawn first in the grid.
snapshot_with() {
  python3 - "$SOURCE_DIR/demo/live.json" "$1" <<'PY'
import json, sys
snap = json.load(open(sys.argv[1], encoding="utf-8"))
snap["extensions"].insert(0, {"ext": sys.argv[2], "name": "Νέο", "state": "idle", "calls": []})
print(json.dumps(snap, ensure_ascii=False))
PY
}
answered_polls() { control /_test/live/polls | python3 -c 'import json,sys; print(json.load(sys.stdin)["count"])'; }
actions() { grep -c '"/orvanta-api/live/action"' "$REQUEST_LOG" || true; }
# label_rect NAME WINDOW: the last frame's rectangle of a label, "x0 y0 x1 y1".
label_rect() {
  python3 - "$LAYOUT" "$1" "$2" <<'PY'
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    c = json.loads(line)
    if c.get("kind") == "label" and c.get("name", "").startswith(sys.argv[2]) and c.get("root", "").startswith(sys.argv[3]):
        print(" ".join(str(int(round(v))) for v in c["visible"]))
        sys.exit(0)
sys.exit(1)
PY
}
# red_in_shot FILE LABEL WINDOW W H: a screenshot in which that label's text is drawn in
# the error colour, where the frame of the shot has the label.
_red_label_shot() {
  local rect
  rect=$(label_rect "$2" "$3") || return 1
  # shellcheck disable=SC2086
  _shot_passes "$out/$1.png" "$XWIN" --size "$4x$5" --color-in $rect 179 58 15 40 30
}
red_in_shot() {
  wait_until _red_label_shot "$@" && return 0
  fail "$1: the error is not drawn red at $(label_rect "$2" "$3" || echo "no label $2 in $3"): $("$PNG_CHECK" "$out/$1.png" --size "$4x$5" 2>&1)"
}
# The server refuses the next pause; the poll the refusal forces is held until the page has
# shown the refusal, then answers a snapshot with the tile MARKER: once that tile is drawn,
# the poll has been taken over, and the refusal must still be on screen.
refused_pause() {  # NAME W H STATUS ERROR MARKER
  local name=$1 w=$2 h=$3 status=$4 error=$5 marker=$6 sent before
  control /_test/live/refuse "{\"status\": $status, \"error\": \"$error\"}" >/dev/null
  control /_test/live/hold '{}' >/dev/null
  sent=$(actions)
  click "⏸ Παύση##pause"
  wait_request POST /orvanta-api/live/action --count $((sent + 1)) >/dev/null
  clickpy seen "live_*" --kind label --text "$error" || fail "$name: the refusal was never shown"
  before=$(answered_polls)
  control /_test/live "$(snapshot_with "$marker")" >/dev/null
  control /_test/live/release '{}' >/dev/null
  answered() { test "$(answered_polls)" -gt "$before"; }
  wait_until answered || fail "$name: the forced poll never answered"
  wait_control "$marker" --kind tile
  WAIT_LIMIT=0 clickpy seen "live_*" --kind label --text "$error" || fail "$name: the poll took the refusal away"
  WAIT_LIMIT=0 wait_gone "##password" || fail "$name: the refusal ended the session"
  red_in_shot "$name" live_action_error central "$w" "$h"
}

# The save dialog answers a path in a folder that is not there.
refused_save() {  # NAME WINDOW W H
  local name=$1 win=$2 w=$3 h=$4
  answer_file_dialog "$out/no/such/folder.wav"
  wait_control "💾 Αποθήκευση" --window "$win"
  click "💾 Αποθήκευση" --window "$win"
  clickpy seen call_error --kind label --window "$win" --text "Αποθήκευση: " || fail "$name: the window does not say the save failed"
  test ! -e "$out/no" || fail "$name: something was written"
  red_in_shot "$name" call_error "$win" "$w" "$h"
}

calls_page() {
  click "✔  Απαντημένες κλήσεις"
  cell_text ans_list Ημερομηνία 0 >/dev/null
  wait_gone spinner --kind spinner
}
refused_saves() {  # SIZE W H
  calls_page
  # The recording alone, from the first call's 🔊 (it plays at once).
  click_cell ans_list Ηχογρ. 0
  wait_window "Ηχογράφηση"
  refused_save "save_recording_$1" "Ηχογράφηση" "$2" "$3"
  # The whole window, from the same call's date below it, in the recording-only one's place.
  click_cell ans_list Ημερομηνία 0
  wait_window "Λεπτομέρειες κλήσης"
  wait_no_window "Ηχογράφηση"
  click "▶ Αναπαραγωγή" --window "Λεπτομέρειες κλήσης"
  refused_save "save_full_$1" "Λεπτομέρειες κλήσης" "$2" "$3"
}

resize_window 1360 768
click "◉  Ζωντανή εικόνα"
wait_control "⏸ Παύση##pause"
refused_pause live_1360 1360 768 409 "Ο χρήστης είναι ήδη σε παύση" 9999
refused_saves 1360 1360 768
close_window "Λεπτομέρειες κλήσης"
wait_no_window "Λεπτομέρειες κλήσης"

resize_window 980 600
click "◉  Ζωντανή εικόνα"
wait_control "⏸ Παύση##pause"
refused_pause live_980 980 600 401 "Δεν επιτρέπεται" 9998
refused_saves 980 980 600

stop_program
echo "real errors ok"
