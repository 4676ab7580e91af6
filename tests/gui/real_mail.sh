#!/usr/bin/env bash
# A report mailed where there is no Outlook, with the real program against the companion
# server and real clicks aimed from its layout record: the unsent message goes to the
# system's opener, here a stand-in xdg-open on PATH.
# - No mail program is set (the opener ends with 4 at once): the report's error line says
#   the message did not open and where it lies, that file is there, and the status line
#   does not say it opened.
# - The opener hands the message on and stays (as xdg-open does while it waits for the mail
#   program): the status line says it opened while the opener still runs, and the opener is
#   reaped once it ends.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'touch "$out/opener-release"; kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

opened_text="Το Outlook (κλασικό) δεν βρέθηκε· άνοιξε πρόχειρο μήνυμα (.eml) με το προεπιλεγμένο πρόγραμμα email."
not_opened_text="Outlook: το πρόχειρο μήνυμα (.eml) δεν άνοιξε με το προεπιλεγμένο πρόγραμμα email· ανοίξτε το χειροκίνητα: "

# The opener: notes what it was given and its process id, then does what opener-mode says
# (start_program puts this bin/ first on the program's PATH).
mkdir -p "$out/bin" "$out/runtime"
chmod 700 "$out/runtime"
cat >"$out/bin/xdg-open" <<'SH'
#!/bin/sh
dir=$(dirname "$(dirname "$0")")
printf '%s\n' "$1" >>"$dir/opened.txt"
echo $$ >"$dir/opener.pid"
case $(cat "$dir/opener-mode") in
fail)
  echo "xdg-open: no method available for opening '$1'" >&2
  exit 4
  ;;
stay) until [ -e "$dir/opener-release" ]; do sleep 0.1; done ;;
esac
exit 0
SH
chmod +x "$out/bin/xdg-open"
opened_count() { if [ -e "$out/opened.txt" ]; then wc -l <"$out/opened.txt"; else echo 0; fi; }
opened_at_least() { [ "$(opened_count)" -ge "$1" ]; }

start_server "$out"
start_program "$out" XDG_RUNTIME_DIR="$out/runtime"
login_real maria secret
nav "Σύνοψη"
wait_request POST /orvanta-api/report --body '"type": "summary"' >/dev/null
wait_gone spinner --kind spinner

# mail_workbook N: the report mailed with its workbook, the N-th message handed to the opener;
# prints the message's path as the opener got it.
mail_workbook() {
  click "✉ Outlook ▾" --kind button >/dev/null
  click "Excel" --kind button >/dev/null
  wait_until opened_at_least "$1" || fail "no message was handed to the opener"
  sed -n "$1p" "$out/opened.txt"
}

# --- No mail program: the opener fails at once. ---
echo fail >"$out/opener-mode"
eml=$(mail_workbook 1)
case $eml in
"$out/runtime/orvanta/"*.eml) ;;
*) fail "the opener was given $eml" ;;
esac
clickpy seen report_error --kind label --text "$not_opened_text$eml" ||
  fail "the error line does not say where the message lies: $(WAIT_LIMIT=0 control_text report_error --kind label 2>&1)"
test "$(control_text report_error --kind label)" = "$not_opened_text$eml" ||
  fail "the error line says: $(control_text report_error --kind label)"
test -s "$eml" || fail "the message is not at $eml"
# The mail's outcome is in: the status line tells nothing of an opened message.
status=$(WAIT_LIMIT=0 control_text status --kind label 2>/dev/null || true)
test "$status" != "$opened_text" || fail "the status line says the message opened"

# --- The opener hands the message on and stays. ---
echo stay >"$out/opener-mode"
mail_workbook 2 >/dev/null
clickpy seen status --kind label --text "$opened_text" || fail "the status line never said the message opened"
wait_gone report_error --kind label
pid=$(cat "$out/opener.pid")
kill -0 "$pid" 2>/dev/null || fail "the opener ended before the mail was taken as opened"
touch "$out/opener-release"
# A child that ended stays under /proc as a zombie until its parent reaps it.
reaped() { ! test -e "/proc/$pid"; }
wait_until reaped || fail "the opener was never reaped: $(cat "/proc/$pid/status" 2>&1 | head -n 3)"

stop_program
echo "real mail ok"
