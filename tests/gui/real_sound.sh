#!/usr/bin/env bash
# Sounds one after another, as a supervisor hears them, with the real program against the
# companion server and real clicks aimed from its layout record, on SDL's dummy driver (which
# opens one output at a time, as some sound cards do): a call's recording plays to its end
# and the window is closed; on the wallboard "🔔 Ήχος" is switched off and on, and the chime
# plays; back on the list the same call's recording plays again, with no error. Each sound
# that has ended gives its output back: its device thread ("SDLAudio…") is gone.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"

demo_with_recorded_call "$out/demo"
start_server "$out" --demo "$out/demo"
start_program "$out" SDL_AUDIODRIVER=dummy
login_real maria secret

# The program's sound device threads, one a line (none while nothing holds an output).
audio_threads() { grep -l '^SDLAudio' /proc/"$APP_PID"/task/*/comm 2>/dev/null || true; }
no_audio_thread() { test -z "$(audio_threads)"; }
an_audio_thread() { test -n "$(audio_threads)"; }
config_says() { grep -q "\"wb_chime\": $1" "$out/appdata/Orvanta/config.json"; }
recordings() { grep -c '"/orvanta-api/recording/' "$REQUEST_LOG" || true; }
more_recordings_than() { test "$(recordings)" -gt "$1"; }
# slider_at LOW: the player's slider (seconds of the one-second recording) is at LOW or on.
slider_at() {
  python3 - "$LAYOUT" "$1" <<'PY'
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    c = json.loads(line)
    if c.get("name") == "##rec_seek" and c.get("kind") == "slider":
        sys.exit(0 if float(c["text"]) >= float(sys.argv[2]) else 1)
sys.exit(1)
PY
}
# Plays the first answered call's recording from its window and waits for it to end.
play_recording() {
  local before
  before=$(recordings)
  click_cell ans_list Ημερομηνία 0
  wait_window "Λεπτομέρειες κλήσης"
  click "▶ Αναπαραγωγή" --window "Λεπτομέρειες κλήσης"
  wait_until more_recordings_than "$before" || { echo "the recording was not fetched" >&2; exit 1; }
  # A player that did not start leaves the play button and the reason in the error line.
  wait_control "###rec_pause" --window "Λεπτομέρειες κλήσης" || {
    echo "the recording did not play: $(WAIT_LIMIT=0 control_text call_error 2>/dev/null)" >&2
    exit 1
  }
  if WAIT_LIMIT=0 control_text call_error >/dev/null 2>&1; then
    echo "the call window shows an error: $(control_text call_error)" >&2
    exit 1
  fi
  wait_until slider_at 0.01 || { echo "the recording's position does not move" >&2; exit 1; }
  wait_until slider_at 1 || { echo "the recording did not play to its end" >&2; exit 1; }
}

click "✔  Απαντημένες κλήσεις"
cell_text ans_list Ημερομηνία 0 >/dev/null
play_recording
wait_until no_audio_thread || { echo "the ended recording still holds its output: $(audio_threads)" >&2; exit 1; }
close_window "Λεπτομέρειες κλήσης"
wait_no_window "Λεπτομέρειες κλήσης"

# The wallboard: the sound switched off and on again chimes once.
click "▣  Πίνακας τμημάτων"
click "🔔 Ήχος" --kind check
wait_until config_says false || { echo "the sound did not switch off" >&2; exit 1; }
click "🔔 Ήχος" --kind check
wait_until config_says true || { echo "the sound did not switch on" >&2; exit 1; }
wait_until an_audio_thread || { echo "no chime" >&2; exit 1; }
wait_until no_audio_thread || { echo "the ended chime still holds its output: $(audio_threads)" >&2; exit 1; }

# Back on the list, the recording plays again.
click "✔  Απαντημένες κλήσεις"
cell_text ans_list Ημερομηνία 0 >/dev/null
play_recording
wait_until no_audio_thread || { echo "the ended recording still holds its output: $(audio_threads)" >&2; exit 1; }

stop_program
echo "real sound ok"
