#!/usr/bin/env bash
# The report wizard driven with xdotool against the stand-in companion server, aimed from the
# program's layout record: log in, open "+ Νέα αναφορά", walk the six steps (a kind, a custom
# period with a day picked in the calendar, one department after "Κανένα", two extensions, a
# shift, a name), save, and read back what the server stored. The server's names hold "##",
# "###" and "%s", which must show as they are.
set -euo pipefail
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT

# The demo data, with names that a widget would take for ids or formats.
cp -r "$SOURCE_DIR/demo" "$out/demo"
python3 - "$out/demo/meta.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1], encoding="utf-8"))
m["queues"][1]["name"] = "Πωλήσεις ##κρυφό ###id %s%n"
m["agents"][2]["name"] = "Ελένη ##x %d"
m["shifts"][0]["name"] = "Πρωινή ##1"
json.dump(m, open(sys.argv[1], "w", encoding="utf-8"), ensure_ascii=False)
PY

cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
python3 "$SOURCE_DIR/tests/companion_server.py" --demo "$OUT/demo" >"$OUT/server.txt" &
wait_until grep -q '^FINGERPRINT ' "$OUT/server.txt"
port=$(sed -n 's/^PORT //p' "$OUT/server.txt")
fingerprint=$(sed -n 's/^FINGERPRINT //p' "$OUT/server.txt")
# A known server: only the password is asked for.
mkdir -p "$OUT/appdata/Orvanta"
printf '{"url":"https://127.0.0.1:%s/orvanta-api","username":"maria","extra_pins":["%s"]}' "$port" "$fingerprint" \
  >"$OUT/appdata/Orvanta/config.json"
export LAYOUT="$OUT/layout.jsonl"
start_window APPDATA="$OUT/appdata" ORVANTA_LAYOUT="$LAYOUT"
shot() {  # shot NAME CHECKS...: until a screenshot of the window passes the checks
  local name=$1
  shift
  wait_window_shot "$OUT/$name.png" "$XWIN" "$@"
}
# The current step's label in the step row is blue: x range of label N (1..6).
step_x=(0 503 562 641 716 802 877)
step_w=(0 45 65 61 72 61 49)
at_step() {  # at_step N NAME [CHECKS...]
  local n=$1 name=$2
  shift 2
  shot "$name" --color-in "${step_x[$n]}" 200 $((step_x[$n] + step_w[$n])) 214 28 92 171 40 15 "$@"
}
red=(179 58 15 30)  # the validation text
# Clicks that follow each other wait for what the first one drew, so that two clicks never
# fall into one frame (one of them would be lost).
mark=(66 150 250 40 20)  # a ticked box or a chosen radio button
dark=(0 0 0 110 0)       # no text at all
wizard=(--window "Νέα αναφορά")
next_step() { click "Επόμενο ▶" "${wizard[@]}" "$@"; }

shot start --pixel 680 300 255 255 255
type_into "##password" secret
click "Σύνδεση" --kind button
shot dashboard --pixel 5 5 28 92 171
click "+ Νέα αναφορά" --kind button
at_step 1 step0
click "Ανά τμήμα" --kind radio
shot step0_kind --color-in 505 285 521 301 "${mark[@]}"
next_step
at_step 2 step1
click "Προσαρμοσμένη" --kind radio  # the two date pickers show
shot step1_custom --ink 503 512 760 530 150
click wz_from --kind date  # the calendar opens under it
shot calendar --ink 540 540 830 720 800
# The day in the third row and third column of the month the field shows, whatever the month
# (the check below works it out); the calendar opens under its field.
day=$(python3 -c 'import datetime, sys
d, m, y = (int(v) for v in sys.argv[1].split("/"))
print(17 - datetime.date(y, m, 1).weekday())' "$(control_text wz_from --kind date)")
click "$day" --kind button --window "##Popup"
shot step1_picked --color-max 700 560 880 620 "${dark[@]}"  # the calendar closed
next_step
at_step 3 step2
click "Κανένα" --kind button "${wizard[@]}"  # the validation text shows and blocks "Επόμενο ▶"
shot step2_none --color-in 503 620 800 660 "${red[@]}" 20
next_step --disabled
shot step2_blocked --color-in 503 620 800 660 "${red[@]}" 20 --color-in 641 200 702 214 28 92 171 40 15
click "##tick" --kind check --nth 0 "${wizard[@]}"  # the first department
shot step2_one --color-max 503 620 800 660 "${red[@]}" 0
next_step
at_step 4 step3
click "Μόνο κλήσεις που απάντησαν ή κουδούνισαν σε συγκεκριμένα εσωτερικά:" --kind radio  # the list of extensions
shot step3_filter --color-in 503 620 800 660 "${red[@]}" 20
click "##tick" --kind check --text "101 - " "${wizard[@]}"
shot step3_one --color-in 505 311 521 327 "${mark[@]}"
click "##tick" --kind check --text "103 - " "${wizard[@]}"
shot step3_two --color-max 503 620 800 660 "${red[@]}" 0 --color-in 505 367 521 383 "${mark[@]}"
next_step
at_step 5 step4
click "##wz_shift" --kind combo  # the shift chooser
shot step4_open --ink 555 250 815 330 300
click "Πρωινή ##1 (08:00–16:00)" --kind select
shot step4_shift --color-max 560 292 810 330 "${dark[@]}"  # the list closed
next_step
at_step 6 step5
shot step5_empty --color-in 503 620 800 660 "${red[@]}" 20  # "Δώστε όνομα."
type_into "##wz_name" "  Wizard %s ##1  "
shot step5_named --color-max 503 620 800 660 "${red[@]}" 0
click "Αποθήκευση" --kind button "${wizard[@]}"
# The wizard closes, the new definition opens: the by-department page's heading.
shot finished --color-max 495 170 1115 690 245 245 245 4 20000
# What the server stored, once it has it.
stored() {
  PORT=$port companion_call maria /_test/admin/saved >"$OUT/saved_now.json" || return 1
  python3 - "$OUT/saved_now.json" "$OUT/stored.json" "$OUT/demo/admin_saved.json" <<'PY'
import json, sys
items = json.load(open(sys.argv[1], encoding="utf-8"))["items"]
seeded = {i.get("id") for i in json.load(open(sys.argv[3], encoding="utf-8"))["items"]}
new = [i for i in items if i.get("id") not in seeded]
if not new:
    sys.exit(1)
json.dump({"new": new, "seeded": sorted(seeded)}, open(sys.argv[2], "w"), ensure_ascii=False)
PY
}
wait_until stored || { echo "timed out waiting for the stored definition" >&2; exit 1; }
kill "$pid"
DRIVE
env OUT="$out" SOURCE_DIR="$SOURCE_DIR" PNG_CHECK="$PNG_CHECK" X11_SHOT="$X11_SHOT" ORVANTA_BIN="$ORVANTA_BIN" \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh" 2>"$out/drive.err" || {
  cat "$out/drive.err" >&2
  cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
  exit 1
}
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true

# One new definition, byte for byte what the steps chose: the custom dates in order (the
# picked day of the month the "from" date was in, and today), the trimmed name, no "id"
# of ours (the server gave the next one), no "view", no "rgroup".
python3 - "$out/stored.json" <<'PY'
import datetime, json, sys
got = json.load(open(sys.argv[1], encoding="utf-8"))
stored = got["new"]
assert len(stored) == 1, stored
today = datetime.date.today()
shown = today - datetime.timedelta(days=7)  # the wizard starts with the criteria's custom dates
first = shown.replace(day=1)
picked = shown.replace(day=17 - first.weekday())  # third row, third column
lo, hi = sorted([picked, today])
expected = {
    "id": max(got["seeded"]) + 1, "name": "Wizard %s ##1", "type": "by_queue",
    "params": {"agents": ["101", "103"], "filter_agents": True, "from": lo.isoformat(), "initial_period": 10,
               "interval": 10, "max_period": 60, "min_talk": 0, "min_wait": 0, "period": "custom",
               "queues": ["600"], "shift_id": 1, "sl": 20, "to": hi.isoformat()},
}
assert stored[0] == expected, json.dumps(stored[0], ensure_ascii=False, sort_keys=True)
PY
echo "wizard session ok"
