#!/usr/bin/env bash
# Report pages in demo mode under Xvfb: the full toolbar (summary, ring-group calls), the
# heat-map ramp of the by-department page, and, driven by the pointer, the custom period
# with both pickers and one of them open, the department and extension windows opened
# side by side, and a 100,000-row call list scrolled to its middle.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
show_fill="222 235 251 0"

# The toolbar on two rows: period, departments, extensions, shift, wizard, saved
# definitions, "Εμφάνιση" in its fill; then save, Excel, Outlook and PDF.
shot summary ORVANTA_PAGE=summary
"$PNG_CHECK" "$out/summary.png" --size 1360x860 --not-blank \
  --color-in 1200 76 1292 99 $show_fill 1000 \
  --ink 258 76 1292 99 1500 --ink 258 104 610 127 450 --ink 548 104 610 127 60 \
  --color-in 258 140 1340 215 252 252 251 0 50000
# The ring-group calls page: the ring-group chooser where the departments button was, no
# PDF, and the search row.
shot rgcalls ORVANTA_PAGE=ringgroups ORVANTA_RGPAGE=calls
"$PNG_CHECK" "$out/rgcalls.png" --differs "$out/summary.png" --ink 456 76 676 99 150 \
  --color-max 548 104 610 127 0 0 0 120 0 --ink 258 132 580 155 120

# The heat map "Κλήσεις ανά τμήμα και ημέρα": the largest count (44) in the darkest shade
# with white text, small counts in light shades with black text.
shot heat ORVANTA_PAGE=by_queue
heat="460 688 916 798"
"$PNG_CHECK" "$out/heat.png" --pixel 650 699 16 66 129 2 --color-in 643 689 731 709 255 255 255 30 10 \
  --pixel 750 790 183 211 246 2 --color-in 735 780 822 800 0 0 0 60 5 \
  --color-in $heat 16 66 129 2 500 --color-in $heat 28 92 171 2 1000 --color-in $heat 134 182 239 2 1000 --color-in $heat 183 211 246 2 300

# A call list of 100,000 calls: only those in view are laid out. The calls 45,000 to
# 54,999 went unanswered (red), every other was answered; the list starts at the top and a
# click in the middle of its scroll bar brings the middle calls into view.
mkdir -p "$out/demo"
cp "$SOURCE_DIR"/demo/*.json "$out/demo/"
python3 - "$out/demo/direct.json" <<'PY'
import json, sys
calls = []
for i in range(100000):
    c = {"t": "2026-12-%02dT%02d:%02d:%02d" % (14 + i // 20000, 8 + (i // 2000) % 10, (i // 34) % 60, i % 60),
         "linkedid": "1765%06d.%d" % (i, i), "caller": "69%08d" % i, "caller_name": "", "did": "2104567890",
         "rang": ["105"], "wait": 5 + i % 30, "talk": 60 + i % 200, "trunk": "SIP/cosmote-01", "rec": False}
    if 45000 <= i < 55000:
        c.update({"disposition": "NO ANSWER", "answered_by": "", "answered_by_name": ""})
    else:
        c.update({"disposition": "ANSWERED", "answered_by": "105", "answered_by_name": "Κατερίνα Ιωάννου"})
    calls.append(c)
json.dump({"sl": 20, "calls": calls}, open(sys.argv[1], "w"), ensure_ascii=False)
PY

# Driven by the pointer, aimed from the layout the program records; after each click has
# been taken (what it opens or closes is drawn) the pointer leaves the window.
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
start_window
trap 'kill "$pid" 2>/dev/null || true' EXIT
wait_shot() {  # wait_shot NAME CHECKS...
  local file="$OUT/$1.png"
  shift
  wait_window_shot "$file" "$XWIN" "$@"
}
park() { clickpy away; }
red="179 58 15 30"
link="28 92 171 30"
case "$MODE" in
period)
  park
  wait_shot start --pixel 5 5 28 92 171 --ink 258 76 450 99 300
  # The period chooser, then "Προσαρμοσμένη": "από", the two date fields and "έως" appear.
  click "##period" --kind combo
  # The list open, the current preset ("Προηγούμενη εβδομάδα", the fourth) drawn selected.
  wait_shot periods --color-in 262 165 444 182 196 222 253 2 1500 --ink 260 100 446 285 1500
  click "Προσαρμοσμένη" --kind select
  wait_control from --kind date
  park
  wait_shot custom --ink 452 76 484 99 30 --ink 486 76 578 99 120 --ink 584 76 616 99 25 --ink 618 76 710 99 120 \
    --color-max 262 165 444 182 196 222 253 2 0
  # The "from" field opens its month under it, today's day picked in blue.
  click from --kind date
  wait_shot calendar --ink 488 100 788 295 1000 --color-in 488 100 788 295 42 120 214 0 400
  # A day picked (the first of the month, or the second when the field holds the first): the
  # calendar closes and the heading's period follows at once.
  day=1
  [ "$(control_text from --kind date | cut -d/ -f1)" != 01 ] || day=2
  click "$day" --kind button --window "##Popup"
  wait_no_window "##Popup"
  park
  wait_shot picked --color-max 488 130 788 255 42 120 214 0 0 --differs "$OUT/custom.png"
  ;;
windows)
  park
  tick="66 150 250 10"
  left="14 210 330 350"
  right="1030 210 1345 550"
  wait_shot no_windows --pixel 5 5 28 92 171 --color-max $left $tick 0 --color-max $right $tick 0
  # "Τμήματα" opens at the left, "Εσωτερικά" at the right: both in view together, apart
  # from each other and from the middle where the save window opens.
  click "Τμήματα:*" --kind button
  wait_window "Τμήματα"
  park
  wait_shot queues_window --color-in $left $tick 150 --color-max $right $tick 0
  click "Εσωτερικά:*" --kind button
  wait_window "Εσωτερικά"
  park
  wait_shot both_windows --color-in $left $tick 150 --color-in $right $tick 400 --color-max 340 150 1020 600 $tick 0
  # The toolbar's button toggles its window.
  click "Τμήματα:*" --kind button
  wait_no_window "Τμήματα"
  park
  wait_shot agents_window --color-max $left $tick 0 --color-in $right $tick 400
  ;;
list)
  park
  # The top of the list: answered calls only.
  wait_shot list_top --color-in 258 440 1330 850 $link 800 --color-max 258 440 1330 850 $red 0
  # The middle of its scroll bar: the unanswered calls of the middle are in view.
  click dir_list --kind scrollbar --middle
  find_row dir_list Απάντησε "Δεν απαντήθηκε" >/dev/null
  park
  wait_shot list_middle --color-in 730 440 940 850 $red 500 --color-in 258 440 1330 850 $link 800
  ;;
esac
DRIVE
drive() {  # drive MODE DEMO PAGE
  env APPDATA="$out/appdata" ORVANTA_DEMO="$2" ORVANTA_PAGE="$3" OUT="$out" MODE="$1" \
    ORVANTA_LAYOUT="$out/$1.jsonl" LAYOUT="$out/$1.jsonl" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"
}
drive period "$SOURCE_DIR/demo" summary
"$PNG_CHECK" "$out/picked.png" --differs "$out/calendar.png"
drive windows "$SOURCE_DIR/demo" summary
drive list "$out/demo" direct
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "report pages ok"
