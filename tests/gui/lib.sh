# Shared by the interface tests (sourced): waiting for what a test checks, with a generous
# limit, so a busy machine makes a test slower, never red. Needs X11_SHOT and PNG_CHECK.
WAIT_LIMIT=${WAIT_LIMIT:-120}

# wait_until CMD...: runs CMD every 0.2 s until it succeeds; fails after WAIT_LIMIT seconds.
wait_until() {
  local end=$((SECONDS + WAIT_LIMIT))
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

# start_wm: openbox on the display, as a desktop has its window manager; waits until it has
# taken the screen, and starts it again when it ended before that (now and then its first
# connection is refused right after another program's closed); sets wm to its process id.
# (The server is not reset between programs, so the root's mark may outlive a window manager
# that has gone: its window must still be there.)
wm_ready() {
  local id
  id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-fA-F]*' | head -n 1)
  [ -n "$id" ] && xwininfo -id "$id" >/dev/null 2>&1
}
start_wm() {
  local end=$((SECONDS + WAIT_LIMIT)) log
  log=$(mktemp)
  while :; do
    openbox --sm-disable >"$log" 2>&1 &
    wm=$!
    until wm_ready; do
      kill -0 "$wm" 2>/dev/null || break
      [ "$SECONDS" -lt "$end" ] || break
      sleep 0.2
    done
    if wm_ready; then
      rm -f "$log"
      return 0
    fi
    echo "start_wm: openbox ended before it took the screen ($(tr '\n' ' ' <"$log"))" >&2
    if [ "$SECONDS" -ge "$end" ]; then
      rm -f "$log"
      return 1
    fi
    sleep 0.2
  done
}

_shot_passes() {  # FILE WINDOW CHECKS...
  local file=$1 window=$2
  shift 2
  "$X11_SHOT" "$file" "$window" && "$PNG_CHECK" "$file" "$@"
}

# wait_window_shot FILE WINDOW CHECKS...: until a screenshot of the window passes the checks.
wait_window_shot() {
  local file=$1 window=$2
  shift 2
  wait_until _shot_passes "$file" "$window" "$@" && return 0
  echo "timed out waiting for $file: $("$PNG_CHECK" "$file" "$@" 2>&1)" >&2
  return 1
}

# shot NAME [VAR=VALUE ...]: the program in demo mode under Xvfb (the script's one server when
# run through tests/gui/display.sh, as ctest does), its 13th frame
# written to $out/NAME.png. DEMO (default: the demo replies) and APPDATA_DIR (default:
# $out/appdata) may be set.
shot() {
  local name=$1
  shift
  env APPDATA="${APPDATA_DIR:-$out/appdata}" ORVANTA_DEMO="${DEMO:-$SOURCE_DIR/demo}" ORVANTA_SHOT="$out/$name.png" \
    "$@" xvfb-run -a -s "-screen 0 1920x1080x24" "$ORVANTA_BIN"
}
