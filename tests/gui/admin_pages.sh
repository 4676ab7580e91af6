#!/usr/bin/env bash
# The administration pages in demo mode under Xvfb: each page and its open forms from the
# demo replies, names holding "##", "###" and "%s" drawn as they are, and, driven by the
# pointer aimed from the program's layout record, a shift opened for editing, its deletion
# asked and declined, the activity log searched and a password typed into its hidden field.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
red="179 58 15 40"
green="0 99 0 40"
tick="66 150 250 40"

shot saved ORVANTA_PAGE=saved
shot shifts ORVANTA_PAGE=shifts
shot shift_form ORVANTA_PAGE=shifts ORVANTA_FORM=shifts:2
shot shift_new ORVANTA_PAGE=shifts ORVANTA_FORM=shifts:new
shot users ORVANTA_PAGE=users
shot user_new ORVANTA_PAGE=users ORVANTA_FORM=users:new
shot user_edit ORVANTA_PAGE=users ORVANTA_FORM=users:1
shot activity ORVANTA_PAGE=activity

# Saved reports: five rows with their buttons, then the wizard's button below the list.
"$PNG_CHECK" "$out/saved.png" --size 1360x860 --not-blank --pixel 5 5 28 92 171 --ink 258 140 480 275 300 \
  --ink 950 140 1060 275 300 --ink 258 290 445 312 100
# Shifts: the list without a form; the stored shift's form (Σαβ, Κυρ ticked, a red
# «Διαγραφή»); a new shift's form (Δευ to Παρ ticked, nothing to delete).
"$PNG_CHECK" "$out/shifts.png" --ink 258 138 740 212 600 --color-max 258 250 1350 420 $tick 0
"$PNG_CHECK" "$out/shift_form.png" --differs "$out/shifts.png" --color-in 640 350 760 372 $tick 30 \
  --color-max 369 350 630 372 $tick 0 --color-in 437 383 516 404 $red 20
"$PNG_CHECK" "$out/shift_new.png" --color-in 369 350 630 372 $tick 100 --color-max 640 350 760 372 $tick 0 \
  --color-max 258 380 1350 410 $red 0
# Users: "Ενεργός" green, "Ανενεργός" red; a new account's form with an editable name and
# "enabled" ticked, a stored one's with its name as text; neither has a delete button.
"$PNG_CHECK" "$out/users.png" --color-in 487 135 560 215 $green 30 --color-in 487 220 560 240 $red 20
"$PNG_CHECK" "$out/user_new.png" --color-in 403 348 425 370 $tick 20 --color-max 403 378 425 400 $tick 0 \
  --color-max 258 280 1350 470 $red 0 --ink 258 410 490 432 200
"$PNG_CHECK" "$out/user_edit.png" --differs "$out/user_new.png" --ink 403 290 470 310 100 --color-max 258 280 1350 470 $red 0
# The activity log: the failed login alone in red.
"$PNG_CHECK" "$out/activity.png" --ink 258 140 1350 320 2000 --color-in 640 210 800 225 $red 20 \
  --color-max 640 140 800 205 $red 0

# Names that ImGui would read as ids or formats are drawn as they are.
mkdir "$out/demo"
cp "$SOURCE_DIR"/demo/*.json "$out/demo/"
python3 - "$out/demo/admin_shifts.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path, encoding="utf-8"))
for item, name in zip(data["items"], ["##κρυφό", "###id", "%s %d %n"]):
    item["name"] = name
json.dump(data, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
DEMO="$out/demo" shot odd_names ORVANTA_PAGE=shifts ORVANTA_FORM=shifts:1
"$PNG_CHECK" "$out/odd_names.png" --ink 258 138 330 156 40 --ink 258 166 330 184 40 --ink 258 194 330 212 40 \
  --ink 375 262 460 282 40

# Driven by the pointer, aimed from the layout the program records.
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
red="179 58 15 40"
tick="66 150 250 40"
case "$DRIVE_PAGE" in
shifts)
  wait_shot list --pixel 5 5 28 92 171 --ink 258 138 740 212 600
  click "Επεξεργασία" --table shift_grid --row 2  # of the third shift
  wait_shot edit --color-in 640 350 760 372 $tick 30 --color-in 437 383 516 404 $red 20
  click "Διαγραφή" --kind button --window central  # the form's: the question first
  # The question over the page, which is faded until it is answered.
  wait_shot question --ink 545 412 815 436 200 --color-in 547 444 626 465 $red 20 --color-max 437 383 516 404 $red 0
  click "Άκυρο" --kind button --window "Επιβεβαίωση"
  wait_shot declined --color-max 539 387 821 473 $red 0 --color-in 437 383 516 404 $red 20
  ;;
activity)
  wait_shot log --color-in 640 210 800 225 $red 20
  type_into "##admin_search" unknown
  # One row left, the failed login, now first.
  wait_shot searched --color-in 640 145 800 160 $red 20 --color-max 258 165 1350 320 0 0 0 60 0
  ;;
users)
  wait_shot form --ink 258 410 490 432 200
  type_into "##password" secret12
  wait_shot typed --ink 500 412 690 430 40
  ;;
esac
DRIVE
drive() {  # drive PAGE [VAR=VALUE ...]
  local page=$1
  shift
  env APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" ORVANTA_PAGE="$page" DRIVE_PAGE="$page" OUT="$out/$page" \
    ORVANTA_LAYOUT="$out/$page/layout.jsonl" LAYOUT="$out/$page/layout.jsonl" \
    "$@" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"
}
mkdir "$out/shifts" "$out/activity" "$out/users"
drive shifts
drive activity
drive users ORVANTA_FORM=users:new
cp -r "$out"/*.png "$out"/shifts "$out"/activity "$out"/users "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "admin pages ok"
