#!/usr/bin/env bash
# The administration pages used as a supervisor uses them, with real pointer and key events
# in the real program against the companion server: a shift created, edited and deleted; a
# user created, then renamed and switched off; the settings saved twice in a row; a schedule
# created, sent at once and deleted; a stored logo the decoder refuses (a file that once
# crashed the old one), which the form shows it cannot draw, keeps through a save, and
# removes; a session that expires while a form is being filled, and one that expires with a
# form open before another user logs in.
# Each step checks what the window shows and what the server received. What is typed is
# Greek as a supervisor types it (the test display's keyboard map holds it: tests/gui/xkb).
set -euo pipefail
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

# The server's settings hold a logo that is refused: a JPEG on which the old decoder read
# wild memory.
mkdir -p "$OUT/demo"
cp "$SOURCE_DIR"/demo/*.json "$OUT/demo/"
python3 - "$OUT/demo/admin_settings.json" "$SOURCE_DIR/tests/fixtures/images/logo-wild-read.jpg" <<'PY'
import base64, json, sys
path, image = sys.argv[1:3]
d = json.load(open(path, encoding="utf-8"))
d["items"]["logo"] = "data:image/jpeg;base64," + base64.b64encode(open(image, "rb").read()).decode()
json.dump(d, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
refused_logo=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["items"]["logo"])' "$OUT/demo/admin_settings.json")
# stored_logo: the logo the server keeps now.
stored_logo() {
  companion_call maria /_test/admin/settings | python3 -c 'import json, sys; print(json.load(sys.stdin)["items"].get("logo"))'
}
# stored_records RESOURCE: how many records of it the server keeps (each with its id, so
# with its own buttons in the list).
stored_records() {
  companion_call maria "/_test/admin/$1" |
    python3 -c 'import json, sys; print(sum(1 for i in json.load(sys.stdin)["items"] if isinstance(i.get("id"), int)))'
}

# under_logo_row: the rectangle under the logo's buttons, where its preview or its line goes
# (for png_check), with the row in view.
under_logo_row() {
  local xy
  xy=$(clickpy wait "Επιλογή εικόνας…") || return 1
  set -- $xy
  echo "255 $(($2 + 20)) 560 $(($2 + 70))"
}
# logo_row_shot FILE CHECK R G B TOLERANCE COUNT: until a screenshot passes the png_check
# CHECK (--color-in or --color-max) under the logo's buttons, where they are drawn then.
_logo_row_passes() {
  local file=$1 check=$2 region
  shift 2
  region=$(WAIT_LIMIT=5 under_logo_row) || return 1
  # shellcheck disable=SC2086
  _shot_passes "$file" "$XWIN" "$check" $region "$@"
}
logo_row_shot() {
  wait_until _logo_row_passes "$@" && return 0
  fail "$1: under the logo's buttons ($(under_logo_row)) the window does not pass $2 ${*:3}"
}

start_server "$OUT" --demo "$OUT/demo"
start_program "$OUT"
login_real maria secret

# --- A shift: created, edited, deleted. ---
nav "Βάρδιες"
wait_control "+ Νέα βάρδια"
shifts=$(stored_records shifts)
wait_count "Επεξεργασία" "$shifts"
click "+ Νέα βάρδια"
type_into "##name" "Νυχτερινή"
type_into "##start" "22:00" --replace
type_into "##end" "06:00" --replace
click "Σαβ" --kind check
click "Αποθήκευση" --kind button
body=$(wait_request POST /orvanta-api/shifts --body '"name": "Νυχτερινή"')
body_has "$body" start_time '"22:00"'
body_has "$body" end_time '"06:00"'
body_has "$body" weekdays '[0, 1, 2, 3, 4, 5]'
# The form closes and the list, read again, holds one more row: its form shows what was saved.
wait_gone "##start"
wait_count "Επεξεργασία" $((shifts + 1))
click "Επεξεργασία" --nth "$shifts"
field_is "##name" "Νυχτερινή"
field_is "##start" "22:00"
type_into "##name" "Νυχτερινή «Β»" --replace
click "Αποθήκευση" --kind button
body=$(wait_request POST /orvanta-api/shifts --body '"name": "Νυχτερινή «Β»"')
id=$(json_get "$body" id)
wait_gone "##start"
click "Επεξεργασία" --nth "$shifts"
field_is "##name" "Νυχτερινή «Β»"
click "Διαγραφή" --kind button
# The question names the shift; its yes deletes it.
click "Διαγραφή" --window "Επιβεβαίωση"
wait_request POST /orvanta-api/shifts/delete --body "\"id\": $id" >/dev/null
wait_count "Επεξεργασία" "$shifts"

# --- A user: created with a password, then renamed and switched off (accounts are not deleted). ---
nav "Χρήστες"
wait_control "+ Νέος χρήστης"
users=$(stored_records users)
wait_count "Επεξεργασία" "$users"
click "+ Νέος χρήστης"
type_into "##username" "eleni.k"
type_into "##name" "Ελένη Κ."
type_into "##password" "kalimera-2026"
click "Αποθήκευση" --kind button
body=$(wait_request POST /orvanta-api/users --body '"username": "eleni.k"')
body_has "$body" name '"Ελένη Κ."'
body_has "$body" password '"***"'  # sent (the log hides its text)
wait_count "Επεξεργασία" $((users + 1))
wait_gone "##password"
click "Επεξεργασία" --nth "$users"
field_is "##name" "Ελένη Κ."
type_into "##name" "Ελένη Καλογήρου" --replace
click "##enabled" --kind check
click "Αποθήκευση" --kind button
body=$(wait_request POST /orvanta-api/users --body '"name": "Ελένη Καλογήρου"')
body_has "$body" enabled false
python3 -c 'import json,sys; b=json.loads(sys.argv[1]); sys.exit("password" in b or "id" not in b)' "$body" ||
  fail "an edit without a new password sends none and names the account: $body"
wait_gone "##password"
click "Επεξεργασία" --nth "$users"
field_is "##name" "Ελένη Καλογήρου"
click "Άκυρο" --kind button
wait_gone "##password"

# --- The settings, saved twice in a row: the second save keeps the first one's change. ---
# The form opens on the refused logo and says it cannot be shown; the logo is kept as it is.
nav "Ρυθμίσεις"
field_is "logo_preview" "Το λογότυπο δεν μπορεί να εμφανιστεί"
logo_row_shot "$OUT/settings_refused_logo.png" --color-in 179 58 15 40 50
type_into "##company" "Δοκιμαστικό Κέντρο Α.Ε." --replace
click "Αποθήκευση" --kind button
body=$(wait_request POST /orvanta-api/settings --body '"company": "Δοκιμαστικό Κέντρο Α.Ε."')
body_has "$body" logo "$(python3 -c 'import json,sys; print(json.dumps(sys.argv[1]))' "$refused_logo")"
wait_title "Δοκιμαστικό Κέντρο Α.Ε. · Ορβάντα" || fail "the saved company is not in the title"
field_is "##company" "Δοκιμαστικό Κέντρο Α.Ε."
type_into "##mail_from" "anafores@test.gr" --replace
click "Αποθήκευση" --kind button
body=$(wait_request POST /orvanta-api/settings --body '"mail_from": "anafores@test.gr"')
body_has "$body" company '"Δοκιμαστικό Κέντρο Α.Ε."'
field_is "##company" "Δοκιμαστικό Κέντρο Α.Ε."
field_is "##mail_from" "anafores@test.gr"
title_is "Δοκιμαστικό Κέντρο Α.Ε. · Ορβάντα" || fail "the window title went back to '$(xdotool getwindowname "$XWIN")'"
"$X11_SHOT" "$OUT/settings.png" "$XWIN"
# «Αφαίρεση» clears the refused logo, and the save stores none.
field_is "logo_preview" "Το λογότυπο δεν μπορεί να εμφανιστεί"
click "Αφαίρεση" --kind button
wait_gone "logo_preview"
wait_gone "Αφαίρεση"
logo_row_shot "$OUT/settings_logo_removed.png" --color-max 179 58 15 40 0
click "Αποθήκευση" --kind button
body=$(wait_request POST /orvanta-api/settings --body '"logo": ""')
body_has "$body" company '"Δοκιμαστικό Κέντρο Α.Ε."'
logo_cleared() { [ "$(stored_logo)" = "" ]; }
wait_until logo_cleared || fail "the server keeps the logo '$(stored_logo | cut -c1-40)…'"

# --- A schedule: created, sent at once after the question, deleted. ---
nav "Αποστολές email"
wait_control "+ Νέο πρόγραμμα"
schedules=$(stored_records schedules)
wait_count "✉ Αποστολή τώρα" "$schedules"
click "+ Νέο πρόγραμμα"
type_into "##sched_name" "Πρωινή αναφορά · προϋπολογισμός €"
click "##report" --kind check
type_into "##recipients" "ops@example.gr, ceo@example.gr"
click "Αποθήκευση" --kind button
body=$(wait_request POST /orvanta-api/schedules --body '"name": "Πρωινή αναφορά · προϋπολογισμός €"')
body_has "$body" recipients '["ops@example.gr", "ceo@example.gr"]'
wait_count "✉ Αποστολή τώρα" $((schedules + 1))
click "✉ Αποστολή τώρα" --nth "$schedules"
clickpy window "Επιβεβαίωση"
"$X11_SHOT" "$OUT/send_question.png" "$XWIN"
click "✉ Αποστολή τώρα" --window "Επιβεβαίωση"
body=$(wait_request POST /orvanta-api/schedules/send)
sid=$(json_get "$body" id)
clickpy gone-window "Επιβεβαίωση"
click "Επεξεργασία" --nth "$schedules"
field_is "##sched_name" "Πρωινή αναφορά · προϋπολογισμός €"
click "Διαγραφή" --kind button
click "Διαγραφή" --window "Επιβεβαίωση"
wait_request POST /orvanta-api/schedules/delete --body "\"id\": $sid" >/dev/null
wait_count "✉ Αποστολή τώρα" "$schedules"

# --- The session expires while a new shift is being filled in: what was typed survives. ---
nav "Βάρδιες"
click "+ Νέα βάρδια"
type_into "##name" "Σαββατοκύριακο"
type_into "##start" "09:00" --replace
expire_next
click "Αποθήκευση" --kind button
wait_request POST /orvanta-api/shifts --body '"name": "Σαββατοκύριακο"' >/dev/null
# A refused write ends no session: the form stays with its values.
field_is "##name" "Σαββατοκύριακο"
field_is "##start" "09:00"
"$X11_SHOT" "$OUT/expired_write.png" "$XWIN"
expire_next
click "⟳ Ανανέωση" --kind button
# A refused read does: the login screen, then back to the same form as it was.
wait_control "##password"
"$X11_SHOT" "$OUT/expired_login.png" "$XWIN"
type_into "##password" "secret"
press Return
wait_gone "##password"
field_is "##name" "Σαββατοκύριακο"
field_is "##start" "09:00"
click "Αποθήκευση" --kind button
wait_request POST /orvanta-api/shifts --body '"name": "Σαββατοκύριακο"' --count 2 >/dev/null
wait_gone "##start"
wait_count "Επεξεργασία" $((shifts + 1))

# --- Expired again with a form open, and someone else logs in: that form is not theirs. ---
click "+ Νέα βάρδια"
type_into "##name" "Πρόχειρο της Μαρίας"
expire_next
click "⟳ Ανανέωση" --kind button
wait_control "##password"
reads=$(grep -c '"GET", "path": "/orvanta-api/shifts"' "$REQUEST_LOG" || true)
type_into "##user" "nikos" --replace
type_into "##password" "viewer"
press Return
wait_gone "##password"
wait_request GET /orvanta-api/shifts --count $((reads + 1)) >/dev/null
wait_count "Επεξεργασία" $((shifts + 1))
count_is "##name" 0 || fail "the previous user's form is still open: $(control_text "##name")"
"$X11_SHOT" "$OUT/end.png" "$XWIN"
stop_program
kill "$SERVER_PID"
DRIVE
env OUT="$out" SOURCE_DIR="$SOURCE_DIR" PNG_CHECK="$PNG_CHECK" X11_SHOT="$X11_SHOT" ORVANTA_BIN="$ORVANTA_BIN" \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh" 2>"$out/drive.err" || {
  cat "$out/drive.err" >&2
  cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
  exit 1
}
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
for f in "$out"/*.png; do "$PNG_CHECK" "$f" --size 1360x860 --not-blank; done
echo "admin clicks ok"
