#!/usr/bin/env bash
# The live page in demo mode under Xvfb, at 1360 and 1920 wide: every state colour of the
# tiles and of the department cards is on screen, the grid has as many columns as fit,
# a click on a tile opens the extension window, its hang-up asks for confirmation, and
# typing the own extension rewrites the settings file (clicks aimed from the program's
# layout record).
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
shot narrow ORVANTA_PAGE=live
shot wide ORVANTA_PAGE=live ORVANTA_SIZE=1920x1080

# State colours (R G B): the tiles' bars in the grid, the member dots and the tint of a
# department with waiting callers in the right panel.
states="12 163 12|208 59 59|42 120 214|235 104 52|98 80 214|184 183 175"
check_states() {  # FILE WIDTH HEIGHT
  local file=$1 w=$2 h=$3 grid_right=$(($2 - 400)) args=()
  IFS='|' read -ra colours <<<"$states"
  for c in "${colours[@]}"; do
    read -r r g b <<<"$c"
    args+=(--color-in 250 95 "$grid_right" "$h" "$r" "$g" "$b" 3 150)
  done
  "$PNG_CHECK" "$file" --size "${w}x$h" --not-blank "${args[@]}" \
    --color-in "$grid_right" 95 "$w" "$h" 250 178 25 3 40 \
    --color-in "$grid_right" 95 "$w" "$h" 253 240 233 2 5000 \
    --color-in "$grid_right" 95 "$w" "$h" 179 58 15 40 200 \
    --ink 255 40 700 70 400
}
check_states "$out/narrow.png" 1360 860
check_states "$out/wide.png" 1920 1080
# Columns: three at 1360 (the third holds 103, in a call), five at 1920 (the fifth holds
# 105, on hold); none beyond.
"$PNG_CHECK" "$out/narrow.png" --color-in 700 100 720 160 208 59 59 3 150 \
  --color-max 915 95 960 860 12 163 12 3 0
"$PNG_CHECK" "$out/wide.png" --color-in 1140 100 1160 160 42 120 214 3 150 \
  --color-max 1360 95 1500 1080 12 163 12 3 0

# Clicks, aimed from the layout the program records: the tile of 101 (in a call), its
# hang-up, the confirmation's "yes"; then a digit added at the end of the own extension
# ("102" in the demo) reaches the settings file.
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
start_window
wait_shot() {  # wait_shot FILE CHECKS...
  local file=$1
  shift
  wait_window_shot "$file" "$XWIN" "$@"
}
title=(209 209 209 3)  # the title bar of the window in front
wait_shot "$OUT/page.png" --pixel 5 5 28 92 171 --color-max 450 122 910 140 "${title[@]}" 100
click 101 --kind tile
wait_shot "$OUT/window.png" --color-in 450 122 910 140 "${title[@]}" 3000 --color-in 458 172 594 190 179 58 15 40 40
click "✖ Κλείσιμο κλήσης##hangup" --nth 0
wait_shot "$OUT/confirm.png" --color-in 560 322 1015 340 "${title[@]}" 3000 --color-in 568 372 668 390 179 58 15 40 40
click "Ναι, κλείσιμο##yes"
wait_shot "$OUT/confirmed.png" --color-max 568 372 668 390 179 58 15 40 0 --color-in 450 122 910 140 "${title[@]}" 3000
type_into "##my_ext" 5 --end
wait_until grep -q '"my_ext": "1025"' "$APPDATA/Orvanta/config.json"
kill "$pid"
DRIVE
env APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" ORVANTA_PAGE=live OUT="$out" \
  ORVANTA_LAYOUT="$out/drive.jsonl" LAYOUT="$out/drive.jsonl" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"
"$PNG_CHECK" "$out/window.png" --size 1360x860 --differs "$out/page.png" --ink 455 150 900 270 1500
"$PNG_CHECK" "$out/confirm.png" --ink 565 345 1010 395 800
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "live page ok"
