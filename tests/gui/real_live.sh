#!/usr/bin/env bash
# The live pages used as a supervisor uses them, with the real program against the
# companion server and real clicks aimed from the layout record: pause a department's
# member from its card; open an extension's window from its tile and hang its call up,
# nothing sent before "Ναι, κλείσιμο"; then on the wallboard a new waiting caller chimes
# (the sound goes to SDL's disk driver, whose file grows only while a sound plays).
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"

start_server "$out"
start_program "$out" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/audio.raw" SDL_DISKAUDIODELAY=5
login_real maria secret

# The first department's first member, from the snapshot the server serves.
read -r queue interface < <(python3 -c 'import json,sys; q=json.load(open(sys.argv[1]))["queues"][0]
print(q["queue"], q["members"][0]["interface"])' "$SOURCE_DIR/demo/live.json")
actions() { grep -c '"/orvanta-api/live/action"' "$REQUEST_LOG" || true; }

click "◉  Ζωντανή εικόνα"
wait_request GET /orvanta-api/live >/dev/null
click "⏸ Παύση##pause"
body=$(wait_request POST /orvanta-api/live/action --body '"pause"')
python3 - "$body" "$queue" "$interface" <<'PY'
import json, sys
b = json.loads(sys.argv[1])
assert b == {"action": "pause", "queue": sys.argv[2], "interface": sys.argv[3]}, b
PY

# A tile with a call: its window, the hang-up asks first.
ext=$(python3 -c 'import json,sys; print(next(e["ext"] for e in json.load(open(sys.argv[1]))["extensions"] if e.get("calls")))' \
  "$SOURCE_DIR/demo/live.json")
click "$ext" --kind tile
click "✖ Κλείσιμο κλήσης##hangup"
wait_control "Ναι, κλείσιμο##yes"
test "$(actions)" = 1 || { echo "a hang-up went out before its confirmation" >&2; exit 1; }
click "Ναι, κλείσιμο##yes"
body=$(wait_request POST /orvanta-api/live/action --body '"hangup"')
python3 -c 'import json,sys; b=json.loads(sys.argv[1]); assert b["action"] == "hangup" and b["channel"], b' "$body"
wait_gone "Ναι, κλείσιμο##yes"

# The wallboard: a caller starts waiting in the first department; the chime plays.
click "▣  Πίνακας τμημάτων"
polls() { grep -c '"/orvanta-api/live"' "$REQUEST_LOG" || true; }
before=$(polls)
polled_twice() { test "$(polls)" -ge "$((before + 2))"; }
wait_until polled_twice  # the wallboard has seen the queue as it is
size() { stat -c %s "$out/audio.raw" 2>/dev/null || echo 0; }
silent=$(size)
snapshot=$(python3 - "$SOURCE_DIR/demo/live.json" <<'PY'
import json, sys
snap = json.load(open(sys.argv[1], encoding="utf-8"))
q = snap["queues"][0]
q["callers"] = list(q.get("callers", [])) + [{"pos": len(q.get("callers", [])) + 1, "num": "2109999999",
                                               "name": "Νέος καλών", "wait": 1}]
q["waiting"] = len(q["callers"])
print(json.dumps(snap, ensure_ascii=False))
PY
)
companion_call nikos /_test/live "$snapshot" >/dev/null
chimed() { test "$(size)" -gt "$silent"; }
wait_until chimed || { echo "no chime for the new caller" >&2; exit 1; }
wait_window_shot "$out/wallboard.png" "$XWIN" --size 1360x860 --not-blank
stop_program
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "real live ok"
