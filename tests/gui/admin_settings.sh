#!/usr/bin/env bash
# The settings page and the e-mail page under Xvfb: every tab and form from the demo
# replies, a stored logo and a broken one, the caller-name status lines, names holding
# "##", "###" and "%s", and, driven by clicks aimed from the program's layout record, the
# new-schedule form and the questions asked before a schedule is sent now or a template
# deleted.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Demo folders of our own: the shipped one with other settings, or with hostile names.
make_demo() {  # make_demo DIR KIND
  cp -r "$SOURCE_DIR/demo" "$1"
  python3 - "$1" "$2" <<'PY'
import base64, json, os, struct, sys, zlib
folder, kind = sys.argv[1], sys.argv[2]

def png(w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(w)) for y in range(h))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

def write(name, items):
    with open(os.path.join(folder, "admin_%s.json" % name), "w", encoding="utf-8") as f:
        json.dump({"items": items}, f, ensure_ascii=False)

settings = json.load(open(os.path.join(folder, "admin_settings.json"), encoding="utf-8"))["items"]
if kind == "logo":
    blue, orange = b"\x1c\x5c\xab", b"\xf0\x8c\x1e"
    logo = png(600, 200, lambda x, y: blue if x < 300 else orange)
    settings.update({"logo": "data:image/png;base64," + base64.b64encode(logo).decode(), "pb_type": "mysql",
                     "pb_port": "3306", "pb_status": "ok|16/12 03:00|1200|1850|3 αριθμοί σε δύο επαφές",
                     "pb2_share": "\\\\nas\\tel", "pb2_path": "content.csv", "pb2_on": "1", "pb2_tested_ok": "1",
                     "pb2_password_set": "1", "pb_refresh": "night"})
    del settings["mail_from"]
    write("settings", settings)
elif kind == "broken":
    settings.update({"logo": "data:image/png;base64,iVBORw0KGgo=", "pb_status": "error|16/12 03:00|Login failed",
                     "pb_on": "", "pb_tested_ok": ""})
    del settings["pb_type"]
    write("settings", settings)
elif kind == "hostile":
    write("saved", [{"id": 1, "name": "Σ##x", "type": "summary"}, {"id": 2, "name": "%s%n", "type": "traffic"}])
    write("templates", [{"id": 1, "name": "%s##t", "subject": "###θ %d"}, {"id": 2, "name": "###", "subject": "β"}])
    write("schedules", [{"id": 1, "name": "Α##β", "report_ids": [1, 2], "recipients": ["a@x.gr"], "mode": "daily",
                         "at_time": "07:00", "template_id": 1, "enabled": True},
                        {"id": 2, "name": "###γ %s", "report_ids": [9], "recipients": ["%s@x.gr"], "mode": "weekly",
                         "weekdays": [1, 3], "at_time": "08:00", "template_id": 2, "enabled": True},
                        {"name": "χωρίς id", "mode": "monthly", "monthday": 3, "at_time": "09:00"}])
    write("sendlog", [{"ts": "2026-12-15 18:30:02", "name": "Α##β", "recipients": "a@x.gr", "reports": "Σ##x",
                       "status": "ok", "detail": "%s"},
                      {"ts": "2026-12-14 07:00:04", "name": "###γ %s", "recipients": "b@x", "reports": "%n",
                       "status": "error", "detail": "SMTP 451"}])
PY
}
make_demo "$out/demo_logo" logo
make_demo "$out/demo_broken" broken
make_demo "$out/demo_hostile" hostile

shot() {  # shot NAME DEMO [VAR=VALUE ...]
  local name=$1 demo=$2
  shift 2
  env APPDATA="$out/appdata" ORVANTA_DEMO="$demo" ORVANTA_SHOT="$out/$name.png" "$@" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$ORVANTA_BIN"
}
shot settings "$SOURCE_DIR/demo" ORVANTA_PAGE=settings
shot settings_lower "$SOURCE_DIR/demo" ORVANTA_PAGE=settings ORVANTA_SCROLL=600
shot settings_logo "$out/demo_logo" ORVANTA_PAGE=settings
shot settings_logo_lower "$out/demo_logo" ORVANTA_PAGE=settings ORVANTA_SCROLL=600
shot settings_broken "$out/demo_broken" ORVANTA_PAGE=settings
shot schedules "$SOURCE_DIR/demo" ORVANTA_PAGE=schedules
shot schedule_form "$SOURCE_DIR/demo" ORVANTA_PAGE=schedules ORVANTA_FORM=schedules:2
shot templates "$SOURCE_DIR/demo" ORVANTA_PAGE=schedules ORVANTA_TAB=1
shot template_form "$SOURCE_DIR/demo" ORVANTA_PAGE=schedules ORVANTA_TAB=1 ORVANTA_FORM=templates:0
shot sendlog "$SOURCE_DIR/demo" ORVANTA_PAGE=schedules ORVANTA_TAB=2
shot sendlog_other "$SOURCE_DIR/demo" ORVANTA_PAGE=schedules ORVANTA_TAB=5
shot hostile_schedules "$out/demo_hostile" ORVANTA_PAGE=schedules ORVANTA_FORM=schedules:1
shot hostile_templates "$out/demo_hostile" ORVANTA_PAGE=schedules ORVANTA_TAB=1 ORVANTA_FORM=templates:0
shot hostile_sendlog "$out/demo_hostile" ORVANTA_PAGE=schedules ORVANTA_TAB=2

# Clicks, aimed from the layout the program records: "+ Νέο πρόγραμμα", then "✉ Αποστολή
# τώρα" of the first row, and «Διαγραφή» of a template: each question dims the page behind
# it. After each click has been taken the pointer leaves the window.
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
start() {  # start NAME VAR=VALUE...: the program on a page, its layout in $OUT/NAME.jsonl; sets pid and XWIN
  export LAYOUT="$OUT/$1.jsonl"
  shift
  start_window ORVANTA_LAYOUT="$LAYOUT" "$@"
}
start schedules ORVANTA_PAGE=schedules
wait_window_shot "$OUT/drive_schedules.png" "$XWIN" --pixel 5 5 28 92 171 --pixel 1000 700 255 255 255 8
click "+ Νέο πρόγραμμα" --kind button
wait_control "##sched_name"
clickpy away
wait_window_shot "$OUT/new_schedule.png" "$XWIN" --ink 258 300 700 700 2000
kill "$pid"
wait "$pid" || true
ORVANTA_DEMO="$HOSTILE" start hostile ORVANTA_PAGE=schedules
wait_window_shot "$OUT/drive_hostile.png" "$XWIN" --pixel 5 5 28 92 171 --pixel 1000 700 255 255 255 8
click "✉ Αποστολή τώρα" --table sched_grid --row 0  # of the first schedule
wait_window "Επιβεβαίωση"
clickpy away
# The question's window (its title bar's grey) over the page.
wait_window_shot "$OUT/confirm_send.png" "$XWIN" --color-in 300 150 1100 700 209 209 209 0 2000
kill "$pid"
wait "$pid" || true
ORVANTA_DEMO="$HOSTILE" start template ORVANTA_PAGE=schedules ORVANTA_TAB=1 ORVANTA_FORM=templates:0
wait_window_shot "$OUT/drive_template.png" "$XWIN" --pixel 5 5 28 92 171 --pixel 1000 700 255 255 255 8
click "Διαγραφή" --kind button  # the form's
wait_window "Επιβεβαίωση"
clickpy away
wait_window_shot "$OUT/confirm_delete.png" "$XWIN" --color-in 300 150 1100 700 209 209 209 0 2000
kill "$pid"
wait "$pid" || true
DRIVE
env APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" HOSTILE="$out/demo_hostile" OUT="$out" \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"

cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
for f in "$out"/*.png; do "$PNG_CHECK" "$f" --size 1360x860 --not-blank; done
# Settings: the database source tested and in use (green), the CSV one not tested (red).
"$PNG_CHECK" "$out/settings.png" --color-in 320 390 470 410 0 99 0 40 20 --color-in 320 778 940 794 179 58 15 40 50
"$PNG_CHECK" "$out/settings_lower.png" --differs "$out/settings.png" --ink 258 780 400 860 300
# The stored logo at 138 × 46 in its frame: its blue and orange halves.
"$PNG_CHECK" "$out/settings_logo.png" --color-in 258 258 410 316 28 92 171 10 2500 \
  --color-in 258 258 410 316 240 140 30 10 2500 --color-max 258 330 1300 345 28 92 171 10 0
# The status line with its warning in red beside it.
"$PNG_CHECK" "$out/settings_logo_lower.png" --color-in 970 790 1110 806 179 58 15 40 40
# A stored logo that cannot be shown says so in red; no image is drawn.
"$PNG_CHECK" "$out/settings_broken.png" --color-in 255 285 500 310 179 58 15 40 50 \
  --color-max 258 258 410 316 28 92 171 10 0
# Schedules: the inactive one in grey; the forms below the list.
"$PNG_CHECK" "$out/schedules.png" --color-in 255 195 455 212 152 150 145 30 60
"$PNG_CHECK" "$out/schedule_form.png" --differs "$out/schedules.png" --ink 258 300 700 760 3000
"$PNG_CHECK" "$out/template_form.png" --differs "$out/templates.png" --ink 258 200 800 420 2000
# The send log: its tab selected; any other tab value draws it with none selected.
"$PNG_CHECK" "$out/sendlog.png" --color-in 456 80 590 97 196 222 253 6 500
"$PNG_CHECK" "$out/sendlog_other.png" --color-max 250 80 600 97 196 222 253 6 0 --ink 258 140 600 210 300
# Outcomes in green and red.
"$PNG_CHECK" "$out/hostile_sendlog.png" --color-in 684 148 792 164 0 99 0 40 20 --color-in 684 170 792 186 179 58 15 40 20
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "admin settings ok"
