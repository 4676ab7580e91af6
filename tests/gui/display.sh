#!/usr/bin/env bash
# Runs one interface test script on one Xvfb of its own: every screenshot and driven run in
# it that asks xvfb-run for this screen goes to that server (tests/gui/bin/xvfb-run) instead
# of starting one each. Usage: display.sh SCRIPT
# Each server takes its display number with Xvfb's lock file, which a second server for the
# same number refuses, so scripts can run side by side. (-displayfd takes no lock, and where
# there is no abstract socket namespace, a second server binds over the first one's socket,
# which the first one's exit then removes.)
# The server runs with -noreset: an X server otherwise resets whenever its last client has
# gone, and on a busy machine it may come round to that only once the next program has
# connected, which it then cuts off ("XIO: fatal IO error"; xdotool "Can't open display").
# Its keyboard map is the tests' own (tests/gui/xkb), loaded once it answers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
real=$(command -v xvfb-run)
screen=1920x1080x24
# Debian's python3 first: the peers need its openpyxl, and a version manager's shim costs
# seconds on every call of the click driver.
export ORVANTA_XVFB_SCREEN=$screen ORVANTA_XVFB_RUN=$real PATH="$here/bin:/usr/bin:$PATH"
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi' EXIT
# Ours once the lock names our server and the server answers.
ours() {
  [ "$({ tr -d ' \n' <"/tmp/.X$1-lock"; } 2>/dev/null)" = "$server" ] && xdpyinfo -display ":$1" >/dev/null 2>&1
}
# Starts with a number from this script's process id, so scripts started together try
# different numbers first; xvfb-run -a counts up from 99, past these.
first=$((10 + $$ * 7 % 89))
end=$((SECONDS + 120))
display=
for n in $(seq "$first" 98) $(seq 10 $((first - 1))); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset 2>/dev/null &
  server=$!
  until ours "$n" || ! kill -0 "$server" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || { echo "display.sh: Xvfb gave no display within 120 s" >&2; exit 1; }
    sleep 0.1
  done
  if kill -0 "$server" 2>/dev/null; then
    display=$n
    break
  fi
  wait "$server" 2>/dev/null || true
  server=
done
[ -n "$display" ] || { echo "display.sh: no free display between 10 and 98" >&2; exit 1; }
export DISPLAY=:$display
bash "$here/xkb/load.sh"
rc=0
bash "$@" || rc=$?
if [ "$rc" -ne 0 ]; then
  # What the server looked like at the end, for a failure that was the display's.
  state=gone
  kill -0 "$server" 2>/dev/null && state=running
  xdpyinfo >/dev/null 2>&1 && state="$state, answering" || state="$state, not answering"
  [ -S "/tmp/.X11-unix/X$display" ] || state="$state, no socket file"
  echo "display.sh: the script failed (exit $rc); its X server on :$display: $state" >&2
fi
exit "$rc"
