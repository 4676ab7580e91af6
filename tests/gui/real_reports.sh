#!/usr/bin/env bash
# The real program against the companion server, driven with real pointer and key events
# aimed from its own layout record: log in through the certificate prompt; run the
# answered calls with a preset and with a custom period; pick departments and extensions;
# search the list. Each step checks what the server received and what the window shows.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"

demo_with_recorded_call "$out/demo"
first_caller=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["calls"][0]["caller"])' \
  "$out/demo/answered_list.json")
company=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["company"])' "$out/demo/meta.json")

start_server "$out" --demo "$out/demo"
start_program "$out"
login_real maria secret
wait_request GET /orvanta-api/me >/dev/null
wait_title "$company · Ορβάντα"

# Reports body of the n-th /report request of a type (1-based), as JSON.
report_body() { wait_request POST /orvanta-api/report --body "\"type\": \"$1\"" --count "$2"; }
body_field() { python3 -c 'import json,sys; v=json.loads(sys.argv[1]); print(json.dumps(v.get(sys.argv[2]), ensure_ascii=False, sort_keys=True))' "$1" "$2"; }

# A preset period runs at once.
click "✔  Απαντημένες κλήσεις"
click "##period" --kind combo
click "Χθες" --kind select
body=$(report_body answered_list 1)
yesterday=$(date -d yesterday +%F)
test "$(body_field "$body" from)" = "\"$yesterday\"" || { echo "preset period: $body" >&2; exit 1; }
cell_text ans_list Ημερομηνία 0 >/dev/null  # the list is drawn

# A custom period: the 1st to the 2nd of the shown month, then "Εμφάνιση".
click "##period" --kind combo
click "Προσαρμοσμένη" --kind select
click from --kind date
click 1 --kind button --window "##Popup"
click to --kind date
click 2 --kind button --window "##Popup"
wait_text to "02/*" --kind date
wait_text from "01/*" --kind date
month=$(control_text from --kind date | awk -F/ '{print $3 "-" $2}')
click Εμφάνιση --kind button
body=$(report_body answered_list 2)
test "$(body_field "$body" from)" = "\"$month-01\"" || { echo "custom period: $body" >&2; exit 1; }
test "$(body_field "$body" to)" = "\"$month-02\"" || { echo "custom period: $body" >&2; exit 1; }

# Departments: none, then "Πωλήσεις" (601) alone; extensions: "Ελένη Γεωργίου" (103) alone.
click "Τμήματα:*" --kind button
wait_window Τμήματα
click Κανένα --window Τμήματα
click "##on" --text Πωλήσεις --window Τμήματα
close_window Τμήματα
click "Εσωτερικά:*" --kind button
wait_window Εσωτερικά
click Κανένα --window Εσωτερικά
click "##on" --text "Ελένη Γεωργίου" --window Εσωτερικά
close_window Εσωτερικά
click Εμφάνιση --kind button
body=$(report_body answered_list 3)
test "$(body_field "$body" queues)" = '["601"]' || { echo "departments: $body" >&2; exit 1; }
test "$(body_field "$body" agents)" = '["103"]' || { echo "extensions: $body" >&2; exit 1; }
queues=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["queues"]))' "$out/demo/meta.json")
wait_text "Τμήματα:*" "Τμήματα: 1/$queues" --kind button

# Search: only the first call's number stays; cleared, every row is back.
type_into "##search" "$first_caller"
until_one_row() {
  clickpy cell ans_list Καλών 0 --contains "$first_caller" >/dev/null &&
    ! WAIT_LIMIT=0 clickpy cell ans_list Καλών 1 >/dev/null 2>&1
}
wait_until until_one_row
type_into "##search" "" --replace
cell_text ans_list Καλών 5 >/dev/null

wait_window_shot "$out/end.png" "$XWIN" --size 1360x860 --not-blank
stop_program
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "real reports ok"
