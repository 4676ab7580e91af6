#!/usr/bin/env bash
# The wallboard in demo mode under Xvfb: the tiles alone (cards and members switched off in
# the settings file), with the detail cards and the members panel, and full screen: the page
# alone on the whole screen, left with Escape and entered again with its button.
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
# brings the ordinary window back; the button makes it full screen again. A window manager
# runs, as on a desktop: full screen is its work.
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
start_wm || { echo "openbox did not start" >&2; exit 1; }
"$ORVANTA_BIN" &
pid=$!
win=$(xdotool search --sync --pid "$pid" | head -n 1)
full_checks=(--size 1920x1080 --color-max 0 0 1920 40 $TOP_BLUE 0 --color-in 0 60 1920 400 $TILE 200000)
wait_window_shot "$OUT/full.png" "$win" "${full_checks[@]}"
xdotool windowfocus --sync "$win" key Escape
wait_window_shot "$OUT/window.png" "$win" --size 1360x860 --pixel 5 5 28 92 171
# The full-screen button stands at the right end of the header row.
xdotool mousemove --window "$win" 1300 57 click 1
wait_window_shot "$OUT/again.png" "$win" "${full_checks[@]}"
kill "$pid" "$wm"
wait "$pid" "$wm" 2>/dev/null || true
DRIVE
env APPDATA="$out/fullscreen" ORVANTA_DEMO="$demo" ORVANTA_PAGE=wallboard ORVANTA_FULLSCREEN=1 OUT="$out" \
  TOP_BLUE="$top_blue" TILE="$tile" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"
# Full screen: no top bar and no navigation, the wallboard's heading at the top left.
"$PNG_CHECK" "$out/full.png" --not-blank --color-max 0 0 1920 40 $top_blue 0 --color-max 0 0 250 1080 244 246 249 0 0 \
  --ink 5 5 250 40 300
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "wallboard ok"
