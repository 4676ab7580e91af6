#!/usr/bin/env bash
# Every control within reach at the smallest window: the real program against the companion
# server, its window made 980 x 600 as a user would drag it, then on every page (each report
# page, the ring groups, the call window and the recording alone, the live view with its
# extension window and confirmation, the wallboard, each administration page with its form
# open, the live view again as a user who may only watch) every control and table header the
# page drew is brought whole into view with the mouse wheels alone (sideways with the
# horizontal wheel), each only by scrolling a window that draws a scroll bar that way, and
# hovered by the pointer. The floating windows open whole inside the main window.
# On the wallboard, full screen by its own button and back, with no window manager and then
# with one: the picture fills the window each time, its foot at the bottom.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

demo_with_recorded_call "$out/demo"
start_server "$out" --demo "$out/demo"
start_program "$out"
login_real maria secret

# The window at its minimum, resized from outside as a window manager would.
resize_window 980 600
reach() { clickpy reach-all "$1" >/dev/null || fail "on the page '$page'"; }

page="top bar and navigation"
reach top
reach nav

# Each page once its content is drawn: no spinner left.
open_page() {
  page=$1
  nav "$page"
  wait_control "$2"
  wait_gone spinner --kind spinner
}
for page in "Πίνακας ελέγχου" "Σύνοψη" "Ανά τμήμα" "Ανά agent" "Επίπεδο εξυπηρέτησης" \
  "Σύνοψη ομάδων" "Κλήσεις ομάδων" "Ανά μέλος ομάδας" "Αναπάντητοι (ομάδες)" "Κίνηση" \
  "Απαντημένες κλήσεις" "Αναπάντητες κλήσεις" "Αναπάντητοι καλούντες" "Χαμένες ανά agent" \
  "Απευθείας εισερχόμενες" "Εξερχόμενες" "Παύσεις agents"; do
  open_page "$page" "Εμφάνιση"
  reach central
done

# The call window from the first answered call's date link, then its recording alone from
# its 🔊: each whole inside the main window, everything in it within reach.
open_page "Απαντημένες κλήσεις" "Εμφάνιση"
page="the call window"
click_cell ans_list Ημερομηνία 0
clickpy inside "Λεπτομέρειες κλήσης" >/dev/null
wait_gone spinner --kind spinner --window "Λεπτομέρειες κλήσης"
"$X11_SHOT" "$out/call_window.png" "$XWIN"
reach "Λεπτομέρειες κλήσης"
close_window "Λεπτομέρειες κλήσης"
wait_no_window "Λεπτομέρειες κλήσης"
page="the recording"
cell_text ans_list Ηχογρ. 0 --contains "🔊" >/dev/null
click_cell ans_list Ηχογρ. 0
wait_control "###rec_pause" --window "Ηχογράφηση"
clickpy inside "Ηχογράφηση" >/dev/null
"$X11_SHOT" "$out/recording.png" "$XWIN"
reach "Ηχογράφηση"
close_window "Ηχογράφηση"
wait_no_window "Ηχογράφηση"

# The live pages, with the snapshot drawn; on the live view a tile with a call opens its
# window, whose hang-up asks in one more: both whole inside the main window and within reach.
# (The windows first, while the grid shows its first tiles: it draws only those in view.)
open_page "Ζωντανή εικόνα" "⏸ Παύση##pause"
ext=$(python3 -c 'import json,sys; print(next(e["ext"] for e in json.load(open(sys.argv[1]))["extensions"] if e.get("calls")))' \
  "$SOURCE_DIR/demo/live.json")
page="the extension window"
click "$ext" --kind tile
clickpy inside "###live_extension" >/dev/null
reach "###live_extension"
page="the confirmation"
click "✖ Κλείσιμο κλήσης##hangup" --nth 0
clickpy inside "Επιβεβαίωση" >/dev/null
"$X11_SHOT" "$out/confirmation.png" "$XWIN"
reach "Επιβεβαίωση"
click "Άκυρο##no"
wait_no_window "Επιβεβαίωση"
close_window "###live_extension"
wait_no_window "###live_extension"
page="Ζωντανή εικόνα"
reach central
open_page "Πίνακας τμημάτων" "⛶ Πλήρης οθόνη"
reach central

# Full screen by the page's own button and back by Escape (no window manager), then by its
# button again and back by the other one under openbox: each time the window has the size it
# should and the picture fills it (no strip of nothing at its foot, the navigation's foot at
# the bottom of a window with its top bar).
fills() {  # fills NAME W H [PNG_CHECK ARGS...]
  local name=$1 w=$2 h=$3
  shift 3
  sized_as() {
    [ "$(xwininfo -id "$XWIN" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')" = "${w}x$h" ] &&
      [ "$(clickpy frame | cut -d' ' -f3-4)" = "$w $h" ]
  }
  wait_until sized_as || fail "$name: the window is $(xwininfo -id "$XWIN" | grep -E 'Width|Height' | tr -d ' \n'), the frame $(clickpy frame)"
  wait_window_shot "$out/$name.png" "$XWIN" --size "${w}x$h" --color-max 0 $((h - 30)) "$w" "$h" 0 0 0 12 0 "$@" ||
    fail "$name: the picture does not fill the window"
}
windowed_checks=(--pixel 5 5 28 92 171 --pixel 5 $((600 - 5)) 244 246 249 8)
full_checks=(--color-max 0 0 1920 40 28 92 171 0 0)
click "⛶ Πλήρης οθόνη" --until "✕ Έξοδος (Esc)"
wait_control "✕ Έξοδος (Esc)"
fills full_alone 1920 1080 "${full_checks[@]}"
press Escape
wait_control "⛶ Πλήρης οθόνη"
fills back_alone 980 600 "${windowed_checks[@]}"
start_wm || fail "openbox did not start"
click "⛶ Πλήρης οθόνη" --until "✕ Έξοδος (Esc)"
wait_control "✕ Έξοδος (Esc)"
fills full_wm 1920 1080 "${full_checks[@]}"
click "✕ Έξοδος (Esc)" --until "⛶ Πλήρης οθόνη"
wait_control "⛶ Πλήρης οθόνη"
fills back_wm 980 600 "${windowed_checks[@]}"

# The administration pages, each with its form open on its first record (so with the delete
# button) where it has one; the e-mail page on each of its tabs.
with_form() {  # with_form BUTTON: the page's form opened by its first BUTTON, reached, closed
  click "$1" --nth 0
  wait_control "Άκυρο" --kind button
  page="$page, its form"
  reach central
  click "Άκυρο" --kind button
  wait_gone "Άκυρο" --kind button
}
open_page "Αποθηκευμένες αναφορές" "+ Νέα αναφορά (οδηγός)"
reach central
open_page "Αποστολές email" "+ Νέο πρόγραμμα"
reach central
with_form "Επεξεργασία"
click "Πρότυπα email" --kind select
page="Πρότυπα email"
wait_control "+ Νέο πρότυπο"
reach central
with_form "Επεξεργασία"
click "Ιστορικό αποστολών" --kind select
page="Ιστορικό αποστολών"
wait_gone "+ Νέο πρότυπο"
reach central
open_page "Βάρδιες" "+ Νέα βάρδια"
reach central
with_form "Επεξεργασία"
open_page "Χρήστες" "+ Νέος χρήστης"
reach central
with_form "Επεξεργασία"
open_page "Αρχείο ενεργειών" "⟳ Ανανέωση"
reach central
open_page "Ρυθμίσεις" "Αποθήκευση"
reach central

# The live view as a user who may only watch: its note wrapped whole inside the page.
page="the live view as a viewer"
click "Αποσύνδεση" --kind button
type_into "##user" nikos --replace
type_into "##password" viewer
click "Σύνδεση" --kind button
wait_request GET /orvanta-api/meta --count 2 >/dev/null
wait_gone "##password"
open_page "Ζωντανή εικόνα" "##live_search"
clickpy seen "Μόνο προβολή*" --kind label || fail "the viewer's note is not whole inside the live view"
"$X11_SHOT" "$out/viewer.png" "$XWIN"
reach central
echo "reach ok"
