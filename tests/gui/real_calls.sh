#!/usr/bin/env bash
# The real program against the companion server, driven with real pointer events aimed from
# its own layout record: open a call from the answered list by clicking its date link (the
# server receives GET /call/{id}, the call window appears), play, pause, seek and save its
# recording through the file dialog (the file holds the bytes the server served); open its
# recording alone from the list's 🔊 (it plays at once) and the details from there; then sort
# the list by clicking a column's header.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"

demo_with_recorded_call "$out/demo"

start_server "$out" --demo "$out/demo"
start_program "$out"
login_real maria secret
click "✔  Απαντημένες κλήσεις"
cell_text ans_list Ημερομηνία 0 >/dev/null

# The first call's date link opens it.
click_cell ans_list Ημερομηνία 0
wait_request GET '/orvanta-api/call/1710407642\.57' >/dev/null
wait_window "Λεπτομέρειες κλήσης"

# Play: the recording is fetched, then the player's controls are drawn.
click "▶ Αναπαραγωγή" --window "Λεπτομέρειες κλήσης"
wait_request GET '/orvanta-api/recording/1710407642\.57' >/dev/null
wait_control "###rec_pause" --window "Λεπτομέρειες κλήσης"
# Pause (or resume, when the short recording has already ended): the button's label flips.
before=$(control_text "###rec_pause" --window "Λεπτομέρειες κλήσης")
click "###rec_pause" --window "Λεπτομέρειες κλήσης"
flipped() { test "$(WAIT_LIMIT=0 control_text "###rec_pause" --window "Λεπτομέρειες κλήσης")" != "$before"; }
wait_until flipped || { echo "the pause button did not change: $before" >&2; exit 1; }
# Paused, a click on the seek bar's middle moves the position there.
if [ "$(control_text "###rec_pause" --window "Λεπτομέρειες κλήσης")" != "▶ Συνέχεια" ]; then
  click "###rec_pause" --window "Λεπτομέρειες κλήσης"
  wait_control "▶ Συνέχεια" --window "Λεπτομέρειες κλήσης"
fi
click "##rec_seek" --kind slider --window "Λεπτομέρειες κλήσης"
mid_seek() {
  python3 - "$LAYOUT" <<'PY'
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    c = json.loads(line)
    if c.get("name") == "##rec_seek" and c.get("kind") == "slider":
        sys.exit(0 if 0.3 <= float(c["text"]) <= 0.7 else 1)
sys.exit(1)
PY
}
wait_until mid_seek || { echo "the seek bar did not move to its middle" >&2; exit 1; }

# Save: the file dialog answers a path; the file holds what the server served.
answer_file_dialog "$out/saved.wav"
click "💾 Αποθήκευση" --window "Λεπτομέρειες κλήσης"
wait_until test -s "$out/saved.wav" || { echo "the recording was not saved" >&2; exit 1; }
same_bytes() {
  python3 - "$SOURCE_DIR/tests" "$out/saved.wav" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from companion.calls import recording_wav
sys.exit(0 if open(sys.argv[2], "rb").read() == recording_wav() else 1)
PY
}
wait_until same_bytes || { echo "the saved recording differs from the served one" >&2; exit 1; }
close_window "Λεπτομέρειες κλήσης"
wait_no_window "Λεπτομέρειες κλήσης"

# The first call's 🔊 opens the recording alone: the call's details are asked for, then its
# recording at once, which plays; "Λεπτομέρειες κλήσης…" opens the whole window.
cell_text ans_list Ηχογρ. 0 --contains "🔊" >/dev/null
click_cell ans_list Ηχογρ. 0
wait_request GET '/orvanta-api/call/1710407642\.57' --count 2 >/dev/null
wait_window "Ηχογράφηση"
wait_request GET '/orvanta-api/recording/1710407642\.57' --count 2 >/dev/null
wait_control "###rec_pause" --window "Ηχογράφηση"
count_recordings() { grep -c '"/orvanta-api/recording/' "$REQUEST_LOG" || true; }
click "Λεπτομέρειες κλήσης…" --window "Ηχογράφηση"
wait_window "Λεπτομέρειες κλήσης"
wait_no_window "Ηχογράφηση"
test "$(count_recordings)" = 2 || { echo "showing the details fetched the recording again" >&2; exit 1; }
close_window "Λεπτομέρειες κλήσης"
wait_no_window "Λεπτομέρειες κλήσης"

# Sort by the callers' column with a click on its header: the shown rows follow the
# direction the header's arrow shows.
click_cell ans_list Καλών -1
sorted_rows() {
  python3 - "$LAYOUT" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
head = [c for c in lines if c.get("kind") == "header" and c.get("table") == "ans_list" and c.get("column") == "Καλών"]
if not head or not head[0]["text"].endswith(("▲", "▼")):
    sys.exit(1)
col = head[0]["col"]
rows = sorted((c["row"], c["text"]) for c in lines
              if c.get("kind") == "cell" and c.get("table") == "ans_list" and c["col"] == col)
texts = [t for _, t in rows]
if len(texts) < 3:
    sys.exit(1)
want = sorted(texts, reverse=head[0]["text"].endswith("▼"))
sys.exit(0 if texts == want else 1)
PY
}
wait_until sorted_rows || { echo "the list is not sorted by its callers" >&2; exit 1; }
before=$(cell_text ans_list Καλών -1)
click_cell ans_list Καλών -1
reversed_arrow() { test "$(WAIT_LIMIT=0 cell_text ans_list Καλών -1)" != "$before"; }
wait_until reversed_arrow || { echo "a second click on the header did not turn the order" >&2; exit 1; }
wait_until sorted_rows || { echo "the list is not sorted the other way" >&2; exit 1; }

stop_program
echo "real calls ok"
