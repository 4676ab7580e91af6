#!/usr/bin/env bash
# Idle cost and start-up time of the window, under Xvfb on the demo dashboard.
#   bench/idle.sh [BUILD_DIR] [SECONDS]
# Prints the CPU used while the program sits idle (percent of one core) on the dashboard
# and on the live page with no snapshot yet (its spinner on screen), and the time from
# start to the screenshot of the 13th frame (an upper bound for the first frame).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
secs=${2:-20}
bin="$build/orvanta"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null || true' EXIT

# A private X server for the whole run.
disp=":$((90 + RANDOM % 100))"
Xvfb "$disp" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xpid=$!
sleep 1
export DISPLAY=$disp APPDATA="$tmp/appdata" ORVANTA_DEMO="$PWD/demo"

echo "start-up (start to the 13th frame written), 5 runs:"
for i in 1 2 3 4 5; do
  t0=$(date +%s.%N)
  ORVANTA_SHOT="$tmp/s$i.png" "$bin"
  t1=$(date +%s.%N)
  printf '  %.3f s\n' "$(echo "$t1 - $t0" | bc)"
done

hz=$(getconf CLK_TCK)
idle() {  # idle LABEL [VAR=VALUE ...]
  local label=$1
  shift
  env "$@" "$bin" &
  local pid=$!
  sleep 3  # past start-up and the first frames
  local t0 t1
  t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
  sleep "$secs"
  t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "idle CPU over ${secs} s, $label: $(echo "scale=3; 100 * ($t1 - $t0) / $hz / $secs" | bc) % of one core"
}

idle "dashboard"
# A demo folder without the live snapshot: the live page waits for it with a spinner.
mkdir -p "$tmp/nolive"
cp demo/*.json "$tmp/nolive/"
rm "$tmp/nolive/live.json"
idle "live page, spinner" ORVANTA_DEMO="$tmp/nolive" ORVANTA_PAGE=live
