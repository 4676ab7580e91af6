#!/usr/bin/env bash
# Report definitions and files used as a supervisor uses them, with real pointer and key
# events in the real program against the companion server: the criteria saved as a named
# definition, that definition applied from the toolbar's chooser on another page, one built
# with the wizard, then the workbook, the PDF and a mail with both. The file dialog and the
# mail opener are the system's: here they are stand-ins on PATH that answer with a path and
# keep what they were given. Each step checks the window and what the server received.
# The names are typed in Greek (the test display's keyboard map holds it: tests/gui/xkb).
set -euo pipefail
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT

mkdir -p "$out/bin" "$out/files"
# The mail program: keeps the message it was asked to open (click.sh puts its bin/ first on PATH).
cat >"$out/bin/xdg-open" <<'SH'
#!/bin/sh
cp "$1" "$OUT/files/mail.eml"
SH
chmod +x "$out/bin/xdg-open"

cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

start_server "$OUT"
start_program "$OUT" XDG_RUNTIME_DIR="$OUT/runtime"
login_real maria secret

# --- The summary's criteria saved as a definition. ---
nav "Σύνοψη"
wait_request POST /orvanta-api/report --body '"type": "summary"' >/dev/null
click "💾 Αποθήκευση" --kind button
clickpy window "Αποθήκευση αναφοράς"
type_into "##save_name" "Μηνιαία σύνοψη" --replace
click "Αποθήκευση" --window "Αποθήκευση αναφοράς"
body=$(wait_request POST /orvanta-api/saved --body '"name": "Μηνιαία σύνοψη"')
body_has "$body" type '"summary"'
python3 -c 'import json,sys; sys.exit("id" in json.loads(sys.argv[1]))' "$body" || fail "a new definition carries no id"
clickpy gone-window "Αποθήκευση αναφοράς"

# --- Applied from the chooser on another page: the summary again, under its name. ---
nav "Ανά τμήμα"
wait_request POST /orvanta-api/report --body '"type": "by_queue"' >/dev/null
click "##saved" --kind combo
click "$(control_named select starts "Μηνιαία σύνοψη  ·  ")" --kind select
wait_request POST /orvanta-api/report --body '"type": "summary"' --count 2 >/dev/null
# Its name is the one the save window offers now, and saving would update it.
click "💾 Αποθήκευση" --kind button
field_is "##save_name" "Μηνιαία σύνοψη"
wait_control "Αποθήκευση ως νέα αναφορά (αλλιώς ενημερώνεται η υπάρχουσα)" --kind check
clickpy close "Αποθήκευση αναφοράς"

# --- One built with the wizard, opened after saving. ---
click "+ Νέα αναφορά" --kind button
clickpy window "Νέα αναφορά"
click "Ανά τμήμα" --kind radio --window "Νέα αναφορά"
# Each step as it comes, known by a control of its own: the period (the kinds are gone), the
# departments, the extensions, the options, the name.
click "Επόμενο ▶" --window "Νέα αναφορά"
wait_gone "Ανά τμήμα" --kind radio
click "Επόμενο ▶" --window "Νέα αναφορά"
wait_control "Όλα" --kind button --window "Νέα αναφορά"
click "Επόμενο ▶" --window "Νέα αναφορά"
wait_control "Όλες οι κλήσεις των τμημάτων (όλα τα εσωτερικά)" --kind radio
click "Επόμενο ▶" --window "Νέα αναφορά"
wait_control "##wz_shift"
click "Επόμενο ▶" --window "Νέα αναφορά"
type_into "##wz_name" "Τμήματα από τον οδηγό" --replace
click "Αποθήκευση" --window "Νέα αναφορά"
body=$(wait_request POST /orvanta-api/saved --body '"name": "Τμήματα από τον οδηγό"')
body_has "$body" type '"by_queue"'
clickpy gone-window "Νέα αναφορά"
wait_request POST /orvanta-api/report --body '"type": "by_queue"' --count 2 >/dev/null

# --- The workbook, through the save dialog. ---
answer_file_dialog "$OUT/files/book.xlsx"
click "⬇ Excel" --kind button
wait_until test -s "$OUT/files/book.xlsx" || fail "no workbook was written"
grep -q -- '--save.*--filename=by_queue_[0-9-]*\.xlsx' "$OUT/dialogs.txt" ||
  fail "the save dialog was asked for: $(cat "$OUT/dialogs.txt")"

# --- The PDF: the server makes it for the criteria on screen. ---
answer_file_dialog "$OUT/files/report.pdf"
click "⬇ PDF" --kind button
pdf_body=$(wait_request POST /orvanta-api/report/pdf)
body_has "$pdf_body" type '"by_queue"'
wait_until test -s "$OUT/files/report.pdf" || fail "no PDF was saved"
grep -q -- '--filename=by_queue_[0-9-]*\.pdf' "$OUT/dialogs.txt" ||
  fail "the PDF dialog was asked for: $(cat "$OUT/dialogs.txt")"

# --- A mail with both attached. ---
click "✉ Outlook ▾" --kind button
click "PDF + Excel" --kind button
wait_until test -s "$OUT/files/mail.eml" || fail "no mail was handed to the mail program"
wait_request POST /orvanta-api/report/pdf --count 2 >/dev/null
"$X11_SHOT" "$OUT/end.png" "$XWIN"
stop_program
kill "$SERVER_PID"
DRIVE
mkdir -p "$out/runtime"
chmod 700 "$out/runtime"
env OUT="$out" SOURCE_DIR="$SOURCE_DIR" PNG_CHECK="$PNG_CHECK" X11_SHOT="$X11_SHOT" ORVANTA_BIN="$ORVANTA_BIN" \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh" 2>"$out/drive.err" || {
  cat "$out/drive.err" >&2
  cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
  exit 1
}
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
"$PNG_CHECK" "$out/end.png" --size 1360x860 --not-blank

# What was written, read by readers nobody here wrote: openpyxl and Python's email package.
xlsx="$out/files/book.xlsx"
pdf="$out/files/report.pdf"
/usr/bin/python3 "$SOURCE_DIR/tests/peers/xlsx_read.py" "$xlsx" >"$out/xlsx.json"
/usr/bin/python3 "$SOURCE_DIR/tests/peers/eml_read.py" "$out/files/mail.eml" >"$out/eml.json"
python3 - "$out/xlsx.json" "$pdf" "$out/eml.json" <<'PY'
import base64, json, sys
book = json.load(open(sys.argv[1], encoding="utf-8"))
assert book["sheets"] and any(c["v"] not in (None, "") for c in book["sheets"][0]["cells"]), book["sheets"][:1]
pdf = open(sys.argv[2], "rb").read()
assert pdf.startswith(b"%PDF-"), pdf[:20]
assert b'"type":"by_queue"' in pdf.split(b"\n")[1], pdf.split(b"\n")[1]
mail = json.load(open(sys.argv[3], encoding="utf-8"))
assert not mail["defects"], mail["defects"]
names = sorted(p["filename"] or "" for p in mail["parts"] if p["disposition"] == "attachment")
assert [n.rsplit(".", 1)[-1] for n in names] == ["pdf", "xlsx"], names
for p in mail["parts"]:
    if (p["filename"] or "").endswith(".xlsx"):
        assert base64.b64decode(p["base64"]).startswith(b"PK"), "the attached workbook is a zip"
PY
echo "report clicks ok"
