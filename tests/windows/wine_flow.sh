#!/usr/bin/env bash
# The Windows program under Wine in one session, chained as a supervisor uses it, with real
# pointer and key events aimed from its own layout record, against the companion server on
# 127.0.0.1: log in through the certificate prompt; run the answered calls; save their
# workbook through the system's save dialog, which is owned by the program's window, lies
# over it and proposes the file's name (what Windows says of it is read by dialog_probe),
# the workbook then read by openpyxl; open a call from its date link; then the live page,
# polled with nothing on the wire but well-formed requests.
set -euo pipefail
: "${ORVANTA_EXE:?}" "${DIALOG_PROBE_EXE:?}" "${SOURCE_DIR:?}" "${BUILD_DIR:?}"
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
# Debian's python3 first: the click driver runs for every step, and a version manager's shim
# costs most of a second each time.
export PATH="/usr/bin:$PATH"
wine_run=$SOURCE_DIR/scripts/windows/wine-run
prefix=$BUILD_DIR/wine-gui
out=$(mktemp -d)
stop_wine() { "$wine_run" --prefix "$prefix" --server stop >/dev/null 2>&1 || true; }
trap 'stop_wine; kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"
win() { local p=$1; echo "Z:${p//\//\\}"; }  # the build machine's files as Wine's drive Z: shows them

demo_with_recorded_call "$out/demo"
start_server "$out" --demo "$out/demo"

# The program, its layout written where click.py reads it.
export LAYOUT="$out/layout.jsonl" CLICK_DIR="$out"
env APPDATA="$(win "$out/appdata")" ORVANTA_LAYOUT="$(win "$LAYOUT")" SDL_AUDIODRIVER=dummy \
  "$wine_run" --prefix "$prefix" --wait "$ORVANTA_EXE" >"$out/wine.txt" 2>&1 &
APP_PID=$!
wait_until test -s "$LAYOUT" || fail "the program wrote no layout: $(cat "$out/wine.txt")"
XWIN=$(xdotool search --sync --onlyvisible --name '^Ορβάντα$' | head -n 1)
export XWIN
clickpy focus
login_real maria secret

# The answered calls, drawn.
click "✔  Απαντημένες κλήσεις"
wait_request POST /orvanta-api/report --body '"type": "answered_list"' >/dev/null
cell_text ans_list Ημερομηνία 0 >/dev/null

# The workbook through the save dialog. What Windows has of the dialogs open, by dialog_probe.
dialogs() { "$wine_run" --prefix "$prefix" "$DIALOG_PROBE_EXE" 2>/dev/null | tr -d '\r'; }
dialog_open() { [ -n "$(dialogs)" ]; }
click "⬇ Excel" --kind button
wait_until dialog_open || fail "no save dialog"
# The dialog as Windows has it once it is laid out (it may be open a moment before its name
# box is filled or it is placed); prints the middle of its name box.
dialog_laid_out() {
  dialogs >"$out/dialog.json"
  python3 - "$out/dialog.json" "$(xdotool getwindowname "$XWIN")" <<'PY'
import json, re, sys
found = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
assert len(found) == 1, found
d = found[0]
owner = d["owner"]
# Owned by the program's window: modal to it and kept above it.
assert owner and owner["class"] == "SDL_app" and owner["title"] == sys.argv[2], d
# Over it: its middle lies inside the window.
l, t, r, b = d["rect"]
ol, ot, orr, ob = owner["rect"]
cx, cy = (l + r) / 2, (t + b) / 2
assert ol <= cx <= orr and ot <= cy <= ob, d
# The proposed name in its file name box.
named = [e for e in d["edits"] if re.fullmatch(r"answered_list_\d{4}-\d\d-\d\d\.xlsx", e["text"])]
assert len(named) == 1, d["edits"]
e = named[0]["rect"]
print((e[0] + e[2]) // 2, (e[1] + e[3]) // 2)
PY
}
field=$(wait_until_print dialog_laid_out) || fail "the save dialog: $(dialog_laid_out 2>&1)"
read -r field_x field_y <<<"$field"
# The name typed over the proposed one, in the box where Windows says it is; Return saves.
xdotool mousemove "$field_x" "$field_y" click 1
xdotool key --delay 60 End shift+Home BackSpace
xdotool type --delay 25 "$(win "$out/book.xlsx")"
xdotool key --delay 60 Return
wait_until test -s "$out/book.xlsx" ||
  fail "no workbook was written; the status line: $(WAIT_LIMIT=0 control_text status --kind label 2>&1)"
# The workbook is written on a worker: the line follows the file by a frame or so.
saved="Αποθηκεύτηκε $(win "$out/book.xlsx")"
# A report reply that lands after the save (one asked for before it, slow on a busy machine)
# writes its own "Ενημέρωση {time}" over the line; only that may stand in its place.
if ! control_text status --kind label --text "$saved" >/dev/null 2>&1; then
  now=$(WAIT_LIMIT=0 control_text status --kind label 2>&1 || true)
  case "$now" in
    "Ενημέρωση "*) echo "the saved line was replaced by a later reply's: $now" ;;
    *) fail "status shows '$now', not '$saved'" ;;
  esac
fi
/usr/bin/python3 "$SOURCE_DIR/tests/peers/xlsx_read.py" "$out/book.xlsx" >"$out/xlsx.json"
python3 - "$out/xlsx.json" "$out/demo/answered_list.json" <<'PY'
import json, sys
sheet = json.load(open(sys.argv[1], encoding="utf-8"))["sheets"][0]
calls = json.load(open(sys.argv[2], encoding="utf-8"))["calls"]
rows = {}
for c in sheet["cells"]:
    rows.setdefault(c["r"], {})[c["c"]] = c["v"]
head = next(r for r in sorted(rows) if "Καλών" in rows[r].values())
col = {v: k for k, v in rows[head].items()}
body = [rows[r] for r in sorted(rows) if r > head]
# Every call is a row, with its talk time as a duration and a named caller with the name.
talks = sorted(r.get(col["Διάρκεια"], {}).get("seconds") for r in body)
assert talks == sorted(float(c["talk"]) for c in calls), (len(body), len(calls), talks[:5])
shown = {str(r.get(col["Καλών"])) for r in body}
# (Plain numbers with plain names: others are shown as the program normalises them.)
named = {c["caller"] + " · " + c["caller_name"] for c in calls
         if c["caller"].isdigit() and not c["caller"].startswith("0") and c["caller_name"][:1].isalpha()}
assert named and named <= shown, sorted(named - shown)[:5]
PY

# A call from its date link: the server is asked for it, its window opens.
click_cell ans_list Ημερομηνία 0
wait_request GET '/orvanta-api/call/1710407642\.57' >/dev/null
wait_window "Λεπτομέρειες κλήσης"
close_window "Λεπτομέρειες κλήσης"

# The live page, polled again and again; every request on the wire since the login is whole
# (a path the server knows, a body that is JSON where there is one) and none was refused.
click "◉  Ζωντανή εικόνα"
wait_control "⏸ Παύση##pause"
polls() { grep -c '"/orvanta-api/live"' "$REQUEST_LOG" || true; }
before=$(polls)
polled() { test "$(polls)" -ge "$((before + 3))"; }
wait_until polled || fail "the live page was not polled: $(polls) requests"
python3 - "$REQUEST_LOG" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
bad = [l for l in lines if not l["path"].startswith("/orvanta-api/")
       or (l["method"] == "POST" and l["body"] is None and not l["path"].endswith("/logout"))]
assert not bad, bad
lives = [l for l in lines if l["path"] == "/orvanta-api/live"]
assert all(l["method"] == "GET" and l["body"] is None for l in lives), lives
# One login: no answer on the way sent the program back to it.
assert sum(1 for l in lines if l["path"] == "/orvanta-api/login") == 1, [l["path"] for l in lines]
PY
WAIT_LIMIT=0 wait_control "Σύνδεση" --kind button 2>/dev/null && fail "back at the login screen"

# Closed as a user closes it, it ends well, and Wine with it.
press alt+F4
ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
wait_until ended || fail "the program did not end on alt+F4"
wait "$APP_PID" || fail "the program ended with $?: $(cat "$out/wine.txt")"
echo "wine flow ok"
