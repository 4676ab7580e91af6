#!/usr/bin/env bash
# Input the program comes round to late, all at once (a busy machine, a long frame): the
# program is stopped while real keys and clicks are sent, then let go on. Against the
# companion server, aimed from the layout record:
# - ctrl+a and shift+Home, each released before their key as xdotool and quick typists do,
#   still select the search field's text, so the BackSpace after them empties it;
# - Greek typed by xdotool reaches the field whole: each of its letters is on a key of the
#   test display's map (tests/gui/xkb), so none is typed by remapping a spare key, which the
#   program would read with a later character's mapping;
# - a navigation entry clicked, the pointer moved off the window before the program runs on:
#   the click is taken where it was made, and the page changes.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill -CONT "${APP_PID:-0}" 2>/dev/null || true; kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

start_server "$out"
start_program "$out"
login_real maria secret

stopped() { [ "$(sed 's/.*) //' "/proc/$APP_PID/stat" | cut -d' ' -f1)" = T ]; }
# hold_program / go_on: the program stopped, so what is sent meanwhile waits in its queue.
hold_program() {
  kill -STOP "$APP_PID"
  wait_until stopped || fail "the program did not stop"
}
go_on() { kill -CONT "$APP_PID"; }
search_text() { control_text "##search" --kind input; }

nav "Απαντημένες κλήσεις"
wait_request POST /orvanta-api/report --body '"type": "answered_list"' >/dev/null
for keys in ctrl+a shift+Home; do
  type_into "##search" "abc" --replace
  hold_program
  # The caret stands after the c; the x typed last shows the keys have all been taken.
  press "$keys" BackSpace x
  go_on
  wait_until eval '[[ "$(search_text)" == *x* ]]' || fail "$keys: the keys never reached the field"
  got=$(search_text)
  [ "$got" = x ] || fail "$keys, BackSpace and x left '$got' in the search field, not 'x'"
done

# Letters with accents and diaeresis, capitals, «», € and ·, typed quickly while the program
# is stopped; the x typed last shows they have all been taken.
greek="Φωτίου Ώρα ΐΰϊϋ ΆΈΉΊΌΎΏΪΫ «ψ» €·"
type_into "##search" "" --replace
hold_program
xdotool type --delay 25 "${greek}x"
go_on
wait_until eval '[[ "$(search_text)" == *x ]]' || fail "the Greek typed never reached the field: '$(search_text)'"
got=$(search_text)
[ "$got" = "${greek}x" ] || fail "typed '${greek}x', the search field holds '$got'"

# The click: made on «Σύνοψη» (not opened before) while the program is stopped, the pointer
# off the window before it runs on.
entry=$(control_named button ends "  Σύνοψη")
hold_program
click "$entry" --kind button
read -r fx fy fw fh < <(clickpy frame)
xdotool mousemove $((fx + fw / 2)) $((fy + fh + 40))
go_on
wait_request POST /orvanta-api/report --body '"type": "summary"' >/dev/null ||
  fail "the click made before the pointer moved off did not open the summary"
clickpy away
stop_program
echo "late input ok"
