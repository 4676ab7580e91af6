# Real clicks for the interface tests (sourced after lib.sh, inside the script's Xvfb): the
# companion server with its request log, the real program (not demo mode) writing its
# layout, and pointer and key events aimed at the controls the program says it drew
# (tests/gui/click.py does the aiming; nothing here holds a coordinate).
#
#   . "$SOURCE_DIR/tests/gui/lib.sh"; . "$SOURCE_DIR/tests/gui/click.sh"
#   start_server "$OUT"             # sets PORT, FINGERPRINT, REQUEST_LOG, SERVER_PID
#   start_program "$OUT" [VAR=VALUE ...]   # sets APP_PID, XWIN, LAYOUT (APPDATA: $OUT/appdata)
#   login_real maria secret         # server, user, password, certificate prompt, logged in
#   click "▶ Εκτέλεση"              # a button by its text
#   type_into "##search" "6945"     # a field by its id
#   click_cell calls_answered "Ημερομηνία" 2   # a table's cell: column header, row (0-based)
#   wait_request GET '/orvanta-api/call/.*'    # what the server received (prints the body)
#   wait_control NAME, wait_gone NAME, control_text NAME, press KEY..., stop_program
#   wait_text "##name" "Night"      # until the control shows that text ("02/*": starts so);
#                                   # a check of what a control shows, never control_text once
#   wait_title "Ορβάντα"            # the same for the window's title
#   wait_window TITLE, wait_no_window TITLE, close_window TITLE   (ImGui windows by title start)
#   answer_file_dialog PATH         # the next file dialogs answer PATH ("" cancels); each
#                                   # question's arguments land in DIR/dialogs.txt
# Options of click.py (--kind, --window, --text, --nth) go after the name.
CLICK_PY="$SOURCE_DIR/tests/gui/click.py"

clickpy() { python3 "$CLICK_PY" "$@"; }
click() { clickpy click "$@"; }
type_into() { clickpy type "$@"; }
press() { clickpy key "$@"; }
wait_control() { clickpy wait "$@" >/dev/null; }
wait_gone() { clickpy gone "$@"; }
control_text() { clickpy text "$@"; }
click_cell() { clickpy cell "$@" --click >/dev/null; }
cell_text() { clickpy cell "$@"; }
# find_row TABLE COLUMN TEXT: prints the first shown row whose cell holds TEXT.
find_row() { clickpy find-cell "$@"; }
wait_request() { clickpy request "$@"; }
wait_window() { clickpy window "$@" >/dev/null; }
# window_rect TITLE: "x0 y0 x1 y1" of an ImGui window, for png_check.
window_rect() { clickpy window "$@"; }
# check_unique_ids: no two controls of one window share an id in the frame on screen.
check_unique_ids() { clickpy ids; }
wait_no_window() { clickpy gone-window "$@"; }
close_window() { clickpy close "$@"; }

# text_is GOT WANT: GOT is WANT, or starts with it when WANT ends in "*" (as NAME does).
text_is() {
  case $2 in
    *\*) [[ $1 == "${2%\*}"* ]] ;;
    *) [ "$1" = "$2" ] ;;
  esac
}
_control_shows() {  # WANT NAME [OPTIONS...]
  local want=$1 got
  shift
  got=$(WAIT_LIMIT=0 control_text "$@" 2>/dev/null) && text_is "$got" "$want"
}
# wait_text NAME TEXT [OPTIONS...]: until the control (named and narrowed as for click.py)
# shows TEXT (its start, for a TEXT ending in "*"); after WAIT_LIMIT fails, saying what it shows.
wait_text() {
  local name=$1 want=$2
  shift 2
  wait_until _control_shows "$want" "$name" "$@" && return 0
  echo "wait_text: $name shows '$(WAIT_LIMIT=0 control_text "$name" "$@" 2>&1)', not '$want'" >&2
  return 1
}
# title_is TEXT: the program's window (XWIN) has that title now (its start, for "…*"), for a
# title that must stay; wait_title TEXT: until it has it.
title_is() { text_is "$(xdotool getwindowname "$XWIN" 2>/dev/null)" "$1"; }
wait_title() {
  wait_until title_is "$1" && return 0
  echo "wait_title: the window's title is '$(xdotool getwindowname "$XWIN" 2>&1)', not '$1'" >&2
  return 1
}

# companion_call USER SUB [JSON]: the companion server's answer to SUB (a GET, or a POST of
# JSON), asked as USER (maria or nikos) through a login of its own, for the tests' own
# controls and checks (/_test/...); the server is the one on PORT.
companion_call() {
  python3 - "${PORT:?}" "$@" <<'PY'
import json, ssl, sys, urllib.request
port, user, sub = sys.argv[1], sys.argv[2], sys.argv[3]
body = sys.argv[4] if len(sys.argv) > 4 else None
passwords = {"maria": "secret", "nikos": "viewer"}
ctx = ssl._create_unverified_context()  # the test server's own certificate, on 127.0.0.1
def call(sub, body, token=None):
    req = urllib.request.Request("https://127.0.0.1:%s/orvanta-api%s" % (port, sub),
                                 data=None if body is None else body.encode(),
                                 headers={"Content-Type": "application/json"}, method="GET" if body is None else "POST")
    if token:
        req.add_header("Authorization", "Bearer " + token)
    return json.load(urllib.request.urlopen(req, context=ctx, timeout=10))
token = call("/login", json.dumps({"username": user, "password": passwords[user]}))["token"]
print(json.dumps(call(sub, body, token), ensure_ascii=False))
PY
}

# The program's file dialogs are zenity's; start_program puts this one first on its PATH.
answer_file_dialog() { printf '%s' "$1" >"$CLICK_DIR/dialog-answer"; }
_fake_zenity() {
  mkdir -p "$CLICK_DIR/bin"
  cat >"$CLICK_DIR/bin/zenity" <<'ZENITY'
#!/usr/bin/env bash
dir=$(dirname "$(dirname "$0")")
printf '%s\t' "$@" >>"$dir/dialogs.txt"
echo >>"$dir/dialogs.txt"
answer=$(cat "$dir/dialog-answer" 2>/dev/null) || exit 1
[ -n "$answer" ] || exit 1
printf '%s\n' "$answer"
ZENITY
  chmod +x "$CLICK_DIR/bin/zenity"
}

# demo_with_recorded_call DIR: the demo replies in DIR, with the first answered call one the
# companion server has a recording of.
demo_with_recorded_call() {
  mkdir -p "$1"
  cp "$SOURCE_DIR"/demo/*.json "$1/"
  python3 - "$1/answered_list.json" <<'PY'
import json, sys
path = sys.argv[1]
d = json.load(open(path, encoding="utf-8"))
d["calls"][0]["linkedid"] = "1710407642.57"
json.dump(d, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
}

# start_window [VAR=VALUE ...]: $ORVANTA_BIN, with the script's environment and VAR=VALUE, in
# the background; sets pid, and XWIN (exported, for click.py) once its window is there.
start_window() {
  env "$@" "$ORVANTA_BIN" &
  pid=$!
  XWIN=$(xdotool search --sync --pid "$pid" | head -n 1)
  export XWIN
  test_keymap
}

# test_keymap: the display's keyboard map holds every character the tests type
# (tests/gui/xkb), so xdotool never remaps a key while the program reads. display.sh loads
# it at the start; here, for a server that lost it (one that resets when its last client has
# gone), while the program is there to keep it.
test_keymap() { bash "$SOURCE_DIR/tests/gui/xkb/load.sh"; }

# start_server DIR [ARGS...]: the companion server on the demo replies (or ARGS), its
# output in DIR/server.txt and its request log in DIR/requests.jsonl.
start_server() {
  local dir=$1
  shift
  export REQUEST_LOG="$dir/requests.jsonl"
  if [ $# -eq 0 ]; then set -- --demo "$SOURCE_DIR/demo"; fi
  python3 "$SOURCE_DIR/tests/companion_server.py" "$@" --log "$REQUEST_LOG" >"$dir/server.txt" &
  SERVER_PID=$!
  wait_until grep -q '^FINGERPRINT ' "$dir/server.txt" || { echo "the companion server did not start" >&2; return 1; }
  PORT=$(sed -n 's/^PORT //p' "$dir/server.txt")
  FINGERPRINT=$(sed -n 's/^FINGERPRINT //p' "$dir/server.txt")
}

# start_program DIR [VAR=VALUE ...]: the program with its layout in DIR/layout.jsonl, its
# sound on SDL's dummy driver and its file dialogs answered by answer_file_dialog.
start_program() {
  local dir=$1
  shift
  export LAYOUT="$dir/layout.jsonl" CLICK_DIR="$dir"
  rm -f "$LAYOUT"
  _fake_zenity
  env APPDATA="$dir/appdata" ORVANTA_LAYOUT="$LAYOUT" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    PATH="$dir/bin:$PATH" "$@" "$ORVANTA_BIN" &
  APP_PID=$!
  XWIN=$(xdotool search --sync --pid "$APP_PID" | head -n 1)
  export XWIN
  test_keymap
  wait_until test -s "$LAYOUT" || { echo "the program wrote no layout" >&2; return 1; }
  # Without a window manager SDL gives the window the keyboard only from a click, and the
  # toolkit reads the pointer only over the window that has it.
  clickpy focus
}

stop_program() {
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
}

# login_real USER PASSWORD: from the login screen to the logged-in screen, through the
# prompt for the companion server's unknown certificate.
login_real() {
  type_into "##url" "127.0.0.1:$PORT/" --replace
  type_into "##user" "$1" --replace
  type_into "##password" "$2"
  click "Σύνδεση" --kind button
  click "Αποδοχή και σύνδεση"
  wait_control "Σύνδεση" --kind button
  type_into "##password" "$2"
  press Return
  wait_request GET /orvanta-api/meta >/dev/null
  wait_gone "##password"
}
