#!/usr/bin/env bash
# A user session driven with xdotool against the stand-in companion server, aimed from the
# program's layout record: type the server, user name and password, connect, accept the
# unknown certificate, type the password again and reach the logged-in screen.
set -euo pipefail
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
python3 "$SOURCE_DIR/tests/companion_server.py" --demo "$SOURCE_DIR/demo" >"$OUT/server.txt" &
spid=$!
wait_until grep -q '^FINGERPRINT ' "$OUT/server.txt"
port=$(sed -n 's/^PORT //p' "$OUT/server.txt")
export LAYOUT="$OUT/layout.jsonl"
start_window APPDATA="$OUT/appdata" ORVANTA_LAYOUT="$LAYOUT"
win=$XWIN
# Waits until a screenshot of the window passes the png_check checks given.
wait_shot() {
  local name=$1
  shift
  wait_window_shot "$OUT/$name.png" "$win" "$@"
}
wait_shot start --pixel 680 300 255 255 255  # the login card is drawn
type_into "##url" "127.0.0.1:$port/"
wait_shot hover --pixel 700 202 140 140 140  # the hovered field's border darkens
type_into "##user" maria
type_into "##password" secret
click "Σύνδεση" --kind button
wait_shot prompt --count-color 179 58 15 40 200  # the red line of the certificate prompt
click "Αποδοχή και σύνδεση"
wait_shot accepted --pixel 500 318 235 235 235 8  # the prompt gave way to "Σύνδεση" again
type_into "##password" secret
sleep 0.3
press Return  # Enter in the password field connects
titled() { [ "$(xdotool getwindowname "$win")" != "Ορβάντα" ]; }
wait_until titled || { echo "timed out waiting for the title" >&2; exit 1; }
xdotool getwindowname "$win" >"$OUT/title.txt"
wait_shot after --pixel 5 5 28 92 171  # the logged-in screen's top bar
kill "$pid" "$spid"
DRIVE
env OUT="$out" SOURCE_DIR="$SOURCE_DIR" PNG_CHECK="$PNG_CHECK" X11_SHOT="$X11_SHOT" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh" 2>"$out/drive.err" || { cat "$out/drive.err" >&2; exit 1; }

company=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["company"])' "$SOURCE_DIR/demo/meta.json")
fingerprint=$(sed -n 's/^FINGERPRINT //p' "$out/server.txt")
port=$(sed -n 's/^PORT //p' "$out/server.txt")
test "$(cat "$out/title.txt")" = "$company · Ορβάντα"
# The prompt: the fingerprint line in red over the white card.
"$PNG_CHECK" "$out/prompt.png" --size 1360x860 --count-color 179 58 15 40 200
# Logged in: the blue top bar, and not the login card any more.
"$PNG_CHECK" "$out/after.png" --size 1360x860 --pixel 5 5 28 92 171 --differs "$out/prompt.png"
python3 - "$out/appdata/Orvanta/config.json" "$fingerprint" "$port" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))
assert c["extra_pins"] == [sys.argv[2]], c["extra_pins"]
assert c["url"] == "https://127.0.0.1:%s/orvanta-api" % sys.argv[3], c["url"]
assert c["username"] == "maria", c["username"]
PY
echo "login session ok"
