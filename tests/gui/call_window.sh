#!/usr/bin/env bash
# The call window in demo mode under Xvfb (ORVANTA_DETAIL with demo/detail.json): its title
# bar, the recording row and the events table over the dashboard; whole inside the main
# window at the smallest size and others; the same window with server texts that look like
# widget ids and format strings; and its close button.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
shot dashboard
shot full ORVANTA_DETAIL=1710407642.57
# The window (first placed at 280,90 of the work area, 900 x 560): title bar, body fill,
# the recording row's text and the 17 event rows drawn as text.
window="282 112 1178 646"
"$PNG_CHECK" "$out/full.png" --size 1360x860 --differs "$out/dashboard.png" --pixel 700 101 209 209 209 6 \
  --color-in $window 248 248 248 2 150000 --ink 288 122 600 140 150 --ink 288 200 1105 585 8000
! "$PNG_CHECK" "$out/dashboard.png" --pixel 700 101 209 209 209 6 2>/dev/null

# Whole inside the main window, close button and resize grip too: 900 x 560 where that
# fits, at its own place (280, 90) where that fits too, else moved in.
for size in 980x600:"80 40 980 600" 1360x768:"280 90 1180 650" 1180x650:"280 90 1180 650"; do
  shot "call_$size" ORVANTA_DETAIL=1710407642.57 ORVANTA_SIZE="${size%%:*}" ORVANTA_LAYOUT="$out/call.jsonl"
  got=$(LAYOUT="$out/call.jsonl" WAIT_LIMIT=2 python3 "$SOURCE_DIR/tests/gui/click.py" inside "Λεπτομέρειες κλήσης")
  [ "$got" = "${size#*:}" ] || { echo "at ${size%%:*} the call window stands at $got, not ${size#*:}" >&2; exit 1; }
done

# Texts from the server are drawn as they are, never read as ids or formats.
mkdir "$out/demo"
cp "$SOURCE_DIR"/demo/*.json "$out/demo/"
python3 - "$out/demo/detail.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    d = json.load(f)
for i, e in enumerate(d["events"]):
    e["queue"] = ["Πωλήσεις ##2", "###Τεχνική", "%s%n%d", "%%"][i % 4]
    e["agent"] = "SIP/10%d##x" % i
for leg in d["legs"]:
    leg["dstchannel"] = "SIP/%s###y"
with open(path, "w", encoding="utf-8") as f:
    json.dump(d, f, ensure_ascii=False)
PY
env APPDATA="$out/appdata" ORVANTA_DEMO="$out/demo" ORVANTA_SHOT="$out/hostile.png" ORVANTA_DETAIL="%s##1" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$ORVANTA_BIN"
"$PNG_CHECK" "$out/hostile.png" --size 1360x860 --differs "$out/full.png" --pixel 700 101 209 209 209 6 \
  --ink 288 200 1105 585 8000

# The close button takes the window away (clicked where the program's layout record has it).
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
start_window
wait_window_shot "$OUT_PNG" "$XWIN" --pixel 700 101 209 209 209 6
close_window "Λεπτομέρειες κλήσης"
clickpy away
wait_until bash -c '"$X11_SHOT" "$1" "$2" && ! "$PNG_CHECK" "$1" --pixel 700 101 209 209 209 6' _ "$OUT_PNG" "$XWIN"
kill "$pid"
DRIVE
env APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" ORVANTA_DETAIL=1710407642.57 OUT_PNG="$out/closed.png" \
  ORVANTA_LAYOUT="$out/drive.jsonl" LAYOUT="$out/drive.jsonl" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"
"$PNG_CHECK" "$out/closed.png" --size 1360x860 --differs "$out/full.png"
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "call window ok"
