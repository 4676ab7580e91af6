#!/usr/bin/env bash
# A supervisor's day in the smallest window (980 x 600, resized as a user drags it), with the
# real program against the companion server and real clicks aimed from the layout record:
# the summary scrolled down with the wheel keeps its place when run again, and the page
# opened next from the navigation starts at its top; a workbook saved under a name with "_"
# shows that underscore in the status line at the foot of the navigation; the wallboard's
# header keeps the age whole, the heading cut, the toolbar whole at the right end.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
# The saved file's folder: a short path, which a line of the status holds whole.
files=$(mktemp -d /tmp/ovXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
  rm -rf "$out" "$files"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

# The saved workbook is opened with its program: here one that does nothing.
mkdir -p "$out/bin"
printf '#!/bin/sh\nexit 0\n' >"$out/bin/xdg-open"
chmod +x "$out/bin/xdg-open"

start_server "$out"
start_program "$out"
login_real maria secret
resize_window 980 600

# The report pages' scroll area in the last frame: "scroll scroll_max x0 y0 x1 y1".
report_scroll() {
  python3 - "$LAYOUT" <<'PY'
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    c = json.loads(line)
    if c.get("kind") == "window" and c["name"].startswith("central/report_scroll"):
        print(c["scroll"][1], c["scroll_max"][1], *(int(v) for v in c["rect"]))
        sys.exit(0)
sys.exit(1)
PY
}
scrolled_to() { [ "$(report_scroll | cut -d' ' -f1)" = "$1" ]; }
# at_top: at the start of a page taller than its area.
at_top() { python3 -c 'import sys; s = sys.argv[1].split(); sys.exit(not (float(s[0]) == 0 and float(s[1]) > 0))' "$(report_scroll)"; }
# The status line's text in the last frame ("" when none).
status_text() {
  python3 - "$LAYOUT" <<'PY'
import json, sys
print(next((c.get("text", "") for c in map(json.loads, open(sys.argv[1], encoding="utf-8"))
            if c.get("kind") == "label" and c.get("name") == "status"), ""))
PY
}
# run_and_wait CLICK...: clicks, then waits until a report that arrived after the click is
# drawn: the status line names a later update than before it, and nothing is being made.
# The click waits for a new second of the clock first, so the two updates' times differ.
later_second() { [ "Ενημέρωση $(date +%H:%M:%S)" != "$1" ]; }
report_drawn() {
  python3 - "$LAYOUT" "$1" <<'PY'
import json, sys
layout = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
status = next((c.get("text", "") for c in layout if c.get("kind") == "label" and c.get("name") == "status"), "")
busy = any(c.get("kind") == "spinner" for c in layout)
sys.exit(not (status.startswith("Ενημέρωση ") and status != sys.argv[2] and not busy))
PY
}
run_and_wait() {
  local prev
  prev=$(status_text)
  wait_until later_second "$prev"
  "$@"
  wait_until report_drawn "$prev" || fail "no new report drawn after $*: the status line says '$(status_text)'"
}

# The dashboard, the first page after the login, drawn.
wait_until report_drawn "" || fail "the dashboard was not drawn: the status line says '$(status_text)'"

# --- The summary scrolled to its end with the wheel over its area, as a user does. ---
run_and_wait nav "Σύνοψη"
read -r _ most x0 y0 x1 y1 < <(report_scroll)
python3 -c 'import sys; sys.exit(float(sys.argv[1]) < 600)' "$most" || fail "the summary is only $most taller than its area"
at_end() { python3 -c 'import sys; s = sys.argv[1].split(); sys.exit(float(s[0]) != float(s[1]))' "$(report_scroll)"; }
xdotool mousemove --window "$XWIN" $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) click --repeat 80 --delay 20 5
wait_until at_end || fail "the wheel did not bring the summary to its end: $(report_scroll)"
before=$(report_scroll | cut -d' ' -f1)

# Run again on the same page: the new reply is drawn where the page was.
run_and_wait click "Εμφάνιση" --kind button
scrolled_to "$before" || fail "run again, the summary moved from $before: $(report_scroll)"

# --- Another page from the navigation: at its top, its cards and chart in view. ---
run_and_wait nav "Ανά τμήμα"
at_top || fail "«Ανά τμήμα» opened scrolled: $(report_scroll)"

# --- The workbook saved under a name with "_": the status line shows the underscore. ---
# The name ends the status and holds no full stop, after which the toolkit may break a line:
# its underscore stands on the status's last line, the one cut at its foot.
answer_file_dialog "$files/by_queue"
click "⬇ Excel" --kind button
wait_until test -s "$files/by_queue" || fail "no workbook was written"
saved() { [ "$(status_text)" = "Αποθηκεύτηκε $files/by_queue" ]; }
wait_until saved || fail "the status line says '$(status_text)'"
read -r sx0 sy0 sx1 sy1 < <(python3 - "$LAYOUT" <<'PY'
import json, sys
status = next(c for c in map(json.loads, open(sys.argv[1], encoding="utf-8"))
              if c.get("kind") == "label" and c.get("name") == "status")
print(*(int(round(v)) for v in status["rect"]))
PY
)
# The underscore: a stroke of the status's grey in the two rows under its lines' box, where
# otherwise only the tips of descenders reach, a pixel or two wide.
wait_window_shot "$out/saved.png" "$XWIN" --run "$sx0" "$sy1" "$sx1" $((sy1 + 2)) 137 135 129 40 5 ||
  fail "the status line shows no underscore"

# --- The wallboard's header: the age whole, the heading cut, the toolbar whole at the end. ---
nav "Πίνακας τμημάτων"
wait_request GET /orvanta-api/live >/dev/null
header_ok() {
  python3 - "$LAYOUT" <<'PY'
import json, sys
layout = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
frame = next(c for c in layout if c["kind"] == "frame")
def one(kind, name):
    found = [c for c in layout if c["kind"] == kind and c.get("name", "").startswith(name)]
    if len(found) != 1:
        sys.exit("%d × %s '%s'" % (len(found), kind, name))
    return found[0]
age, heading = one("label", "σήμερα · ενημέρωση πριν"), one("label", "Πίνακας τμημάτων")
toolbar = [one("combo", "##wb_queues"), one("check", "Μέλη"), one("check", "Αναλυτικά"), one("check", "🔔 Ήχος"),
           one("button", "⛶ Πλήρης οθόνη")]
page = next(c for c in layout if c["kind"] == "window" and c["name"] == age["window"])
right = min(page["rect"][2], frame["w"])
def whole_inside(c):
    r = c["rect"]
    return c["visible"] == r and page["rect"][0] <= r[0] and r[2] <= right and 0 <= r[1] and r[3] <= frame["h"]
if age["text"] != age["name"] or not whole_inside(age):
    sys.exit("the age is shown as '%s' at %s, seen %s" % (age["text"], age["rect"], age["visible"]))
if not heading["text"].endswith("…"):
    sys.exit("the heading is '%s' at 980" % heading["text"])
for c in toolbar:
    if not whole_inside(c):
        sys.exit("%s drawn at %s, seen %s" % (c["name"], c["rect"], c["visible"]))
for a, b in zip(toolbar, toolbar[1:]):
    if a["rect"][2] > b["rect"][0]:
        sys.exit("%s is not left of %s" % (a["name"], b["name"]))
if right - toolbar[-1]["rect"][2] > 20:
    sys.exit("the toolbar ends at %s, the page at %s" % (toolbar[-1]["rect"][2], right))
for t in (age, heading):
    r = t["rect"]
    if any(r[0] < c["rect"][2] and c["rect"][0] < r[2] and r[1] < c["rect"][3] and c["rect"][1] < r[3] for c in toolbar):
        sys.exit("'%s' at %s lies under the toolbar" % (t["text"], r))
PY
}
wait_until header_ok || fail "the wallboard's header at 980 x 600: $(header_ok 2>&1)"
"$X11_SHOT" "$out/wallboard.png" "$XWIN"
stop_program
echo "small window ok"
