#!/usr/bin/env bash
# The logged-in frame under Xvfb: collapsed navigation groups, the wizard window, and the
# save-report window opened with a click on the toolbar.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
shot open
shot closed ORVANTA_NAVCLOSED="Ζωντανά,Κίνηση"
shot blank_title ORVANTA_NAVCLOSED="Ζωντανά, Κίνηση"
shot wizard ORVANTA_WIZARD=0

# The first group's marker: "−" when open, "+" (with its upright stroke) when collapsed.
! "$PNG_CHECK" "$out/open.png" --ink 14 65 15 69 2 2>/dev/null
"$PNG_CHECK" "$out/closed.png" --size 1360x860 --ink 14 65 15 69 2 --differs "$out/open.png"
"$PNG_CHECK" "$out/blank_title.png" --ink 14 65 15 69 2 --differs "$out/closed.png"  # " Κίνηση" matches nothing
# The wizard window covers part of the page with its title bar and its list of kinds.
"$PNG_CHECK" "$out/wizard.png" --size 1360x860 --differs "$out/open.png" --ink 60 90 680 500 3000

# The save-report window: start the program, click "💾 Αποθήκευση" where the program's
# layout record has it, read the window back.
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
start_window
wait_shot() {  # wait_shot FILE CHECKS...: until a screenshot passes the checks
  local file=$1
  shift
  wait_window_shot "$file" "$XWIN" "$@"
}
wait_shot "$OUT_PNG" --pixel 5 5 28 92 171  # the logged-in frame is drawn
click "💾 Αποθήκευση" --kind button
wait_window "Αποθήκευση αναφοράς"
clickpy away
wait_shot "$OUT_PNG" --ink 615 262 995 282 300  # the note of the window, centred over the page
kill "$pid"
DRIVE
env APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" OUT_PNG="$out/save.png" \
  ORVANTA_LAYOUT="$out/drive.jsonl" LAYOUT="$out/drive.jsonl" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"
"$PNG_CHECK" "$out/save.png" --size 1360x860 --differs "$out/open.png" --ink 615 262 995 282 300
! "$PNG_CHECK" "$out/open.png" --ink 615 262 995 282 300 2>/dev/null
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "shell windows ok"
