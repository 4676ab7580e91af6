#!/usr/bin/env bash
# The wallboard in demo mode under Xvfb: the tiles alone (cards and members switched off in
# the settings file), with the detail cards and the members panel, and full screen: the page
# alone on the whole screen, left with Escape and entered again with its button. Then the
# header row at the smallest window, at 1360 x 768 and full screen, and a cut heading hovered.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
demo="$SOURCE_DIR/tests/fixtures/wallboard_demo"
shot() {  # shot NAME APPDATA [VAR=VALUE ...]
  local name=$1 appdata=$2
  shift 2
  env APPDATA="$appdata" ORVANTA_DEMO="$demo" ORVANTA_PAGE=wallboard ORVANTA_SHOT="$out/$name.png" "$@" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$ORVANTA_BIN"
}
tile="75 85 106 0"
card="62 71 90 0"
top_blue="28 92 171 0"

mkdir -p "$out/tiles_only/Orvanta"
printf '%s' '{"url": "", "username": "", "extra_pins": [], "my_ext": "", "company": "", "wb_hidden": ["605"],
  "wb_detail": false, "wb_members": false, "wb_chime": true, "nav_closed": []}' >"$out/tiles_only/Orvanta/config.json"
shot tiles "$out/tiles_only"
shot detail "$out/defaults"
shot members "$out/defaults" ORVANTA_SCROLL=1500

# Tiles only: the top bar, four tiles and one (the sixth department is hidden), nothing below.
"$PNG_CHECK" "$out/tiles.png" --size 1360x860 --not-blank --pixel 5 5 28 92 171 \
  --color-in 258 80 1340 320 $tile 150000 --color-in 258 330 520 570 $tile 45000 \
  --color-max 530 330 1360 860 $tile 0 --color-max 0 580 1360 860 $card 0 \
  --ink 255 40 450 75 300
# The waiting counts in their colours: white, red (three waiting for over a minute), orange.
"$PNG_CHECK" "$out/tiles.png" --color-in 258 80 1340 320 255 107 107 8 300 \
  --color-in 258 80 1340 320 255 176 74 8 300 --color-in 258 330 520 570 255 107 107 8 300
# Cards and members: the cards' dark bodies under the tiles, then the members table with its
# state dots (available green, in a call red, paused yellow, offline grey) and the footnote.
"$PNG_CHECK" "$out/detail.png" --size 1360x860 --pixel 5 5 28 92 171 --color-in 250 580 1360 860 $card 100000 \
  --differs "$out/tiles.png"
"$PNG_CHECK" "$out/members.png" --size 1360x860 --color-in 250 80 1360 860 12 163 12 4 100 \
  --color-in 250 80 1360 860 208 59 59 4 200 --color-in 250 80 1360 860 250 178 25 4 100 \
  --color-in 250 80 1360 860 184 183 175 4 100 --differs "$out/detail.png"

# Full screen, driven like a user: the window fills the screen with no top bar; Escape
# brings the ordinary window back; the button (where the program's layout record has it)
# makes it full screen again. A window manager runs, as on a desktop: full screen is its work.
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
start_wm || { echo "openbox did not start" >&2; exit 1; }
start_window
win=$XWIN
full_checks=(--size 1920x1080 --color-max 0 0 1920 40 $TOP_BLUE 0 --color-in 0 60 1920 400 $TILE 200000)
wait_window_shot "$OUT/full.png" "$win" "${full_checks[@]}"
xdotool windowfocus --sync "$win" key Escape
wait_window_shot "$OUT/window.png" "$win" --size 1360x860 --pixel 5 5 28 92 171
# The full-screen button stands at the right end of the header row.
click "⛶ Πλήρης οθόνη" --kind button
wait_window_shot "$OUT/again.png" "$win" "${full_checks[@]}"
kill "$pid" "$wm"
wait "$pid" "$wm" 2>/dev/null || true
DRIVE
env APPDATA="$out/fullscreen" ORVANTA_DEMO="$demo" ORVANTA_PAGE=wallboard ORVANTA_FULLSCREEN=1 OUT="$out" \
  TOP_BLUE="$top_blue" TILE="$tile" ORVANTA_LAYOUT="$out/drive.jsonl" LAYOUT="$out/drive.jsonl" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"
# Full screen: no top bar and no navigation, the wallboard's heading at the top left.
"$PNG_CHECK" "$out/full.png" --not-blank --color-max 0 0 1920 40 $top_blue 0 --color-max 0 0 250 1080 244 246 249 0 0 \
  --ink 5 5 250 40 300
# The header row at the smallest window, at 1360 x 768 and on the whole screen, from the
# layout the program records: the toolbar whole inside the page at the right end of the row,
# seen from the left the drop-down, "Μέλη", "Αναλυτικά", the sound and the full-screen button;
# the heading and the age before it (at the smallest window the age under the heading), the
# age always whole, the heading cut with "…" where it does not fit; nothing of the page past
# its right edge (no sideways scroll, which no scroll bar would show).
header_row() {  # header_row LAYOUT WIDTH HEIGHT cut|whole
  python3 - "$@" <<'PY'
import json, sys
path, w, h, texts = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
layout = [json.loads(line) for line in open(path, encoding="utf-8")]
def fail(message):
    sys.exit("%s at %dx%d: %s" % (path, w, h, message))
frame = next(c for c in layout if c["kind"] == "frame")
if (frame["w"], frame["h"]) != (w, h):
    fail("the frame is %sx%s" % (frame["w"], frame["h"]))
def one(kind, name):
    found = [c for c in layout if c["kind"] == kind and c.get("name", "").startswith(name)]
    if len(found) != 1:
        fail("%d × %s '%s'" % (len(found), kind, name))
    return found[0]
toolbar = [one("combo", "##wb_queues"), one("check", "Μέλη"), one("check", "Αναλυτικά"), one("check", "🔔 Ήχος"),
           one("button", "✕ Έξοδος (Esc)" if w == 1920 else "⛶ Πλήρης οθόνη")]
page = next(c for c in layout if c["kind"] == "window" and c["name"] == toolbar[0]["window"])
right = min(page["rect"][2], frame["w"])
for c in toolbar:
    r = c["rect"]
    if c["visible"] != r or r[0] < page["rect"][0] or r[2] > right:
        fail("%s drawn at %s, shown %s, in %s" % (c["name"], r, c["visible"], page["rect"]))
for a, b in zip(toolbar, toolbar[1:]):
    if a["rect"][2] > b["rect"][0]:
        fail("%s at %s is not left of %s at %s" % (a["name"], a["rect"], b["name"], b["rect"]))
if right - toolbar[-1]["rect"][2] > 20:
    fail("the full-screen button ends at %s, the page at %s" % (toolbar[-1]["rect"][2], right))
heading, age = one("label", "Πίνακας τμημάτων"), one("label", "σήμερα · ενημέρωση πριν")
def meets(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
for c in (heading, age):
    for t in toolbar:
        if meets(c["rect"], t["rect"]):
            fail("the text '%s' at %s reaches %s at %s" % (c["text"], c["rect"], t["name"], t["rect"]))
# The age always whole; the heading cut where it does not fit ("cut"), whole otherwise.
if age["text"] != age["name"] or age["visible"] != age["rect"] or age["rect"][2] > right:
    fail("the age is shown as '%s' at %s, seen %s" % (age["text"], age["rect"], age["visible"]))
if (texts == "cut") != heading["text"].endswith("…") or (texts == "whole" and heading["text"] != heading["name"]):
    fail("the heading is shown as '%s'" % heading["text"])
if page["scroll_max"][0] > 0:
    fail("the page scrolls %s sideways" % page["scroll_max"][0])
PY
}
shot small "$out/defaults" ORVANTA_SIZE=980x600 ORVANTA_LAYOUT="$out/small.jsonl"
shot mid "$out/defaults" ORVANTA_SIZE=1360x768 ORVANTA_LAYOUT="$out/mid.jsonl"
shot whole "$out/fullscreen" ORVANTA_FULLSCREEN=1 ORVANTA_LAYOUT="$out/whole.jsonl"
header_row "$out/small.jsonl" 980 600 cut
header_row "$out/mid.jsonl" 1360 768 whole
header_row "$out/whole.jsonl" 1920 1080 whole

# A cut heading is shown whole under the pointer.
cat >"$out/hover.sh" <<'HOVER'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
start_window
wait_until test -s "$LAYOUT"
# The focus from a click (no window manager here), on the heading itself: at the smallest
# window the header leaves no empty spot.
click "Πίνακας τμημάτων" --kind label
clickpy hover "Πίνακας τμημάτων" --kind label
wait_control "Πίνακας τμημάτων" --kind label --window "##Tooltip"
kill "$pid"
HOVER
env APPDATA="$out/defaults" ORVANTA_DEMO="$demo" ORVANTA_PAGE=wallboard ORVANTA_SIZE=980x600 \
  ORVANTA_LAYOUT="$out/hover.jsonl" LAYOUT="$out/hover.jsonl" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/hover.sh"

cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "wallboard ok"
