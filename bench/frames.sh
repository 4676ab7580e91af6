#!/usr/bin/env bash
# Frame cost, start-up and memory of the program under Xvfb on 100,000-call lists.
#   bench/frames.sh [BUILD_DIR] [RUNS] [FRAMES]
# Writes the benchmark's 100,000-call replies into a temporary demo folder, then, RUNS
# times each, draws FRAMES frames back to back (ORVANTA_FRAME_STATS) on the answered list,
# the direct and the outgoing page with the list scrolled to its middle, and on the small
# demo's dashboard. Prints each run's start-up time, the CPU time of a frame and the
# program's peak resident memory. Compare figures of one run: the machine may be shared.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
frames=${3:-200}
bin="$build/orvanta"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null || true' EXIT

mkdir -p "$tmp/demo"
cp demo/*.json "$tmp/demo/"
"$build/bench/list_pages_bench" --write-demo="$tmp/demo"

disp=":$((90 + RANDOM % 100))"
Xvfb "$disp" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do xdpyinfo -display "$disp" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$disp APPDATA="$tmp/appdata"

measure() {  # measure LABEL DEMO_DIR [VAR=VALUE ...]
  local label=$1 dir=$2
  shift 2
  for i in $(seq "$runs"); do
    echo "$label, run $i:"
    env ORVANTA_DEMO="$dir" ORVANTA_FRAME_STATS="$frames" "$@" \
      /usr/bin/time -f "  peak resident memory %M KB" "$bin" 2>&1 | sed 's/^\([^ ]\)/  \1/'
  done
}

# 50,000 rows of 22 points: the middle of the list.
measure "answered list, 100,000 calls" "$tmp/demo" ORVANTA_PAGE=answered_list ORVANTA_LIST_SCROLL=1100000
measure "direct page, 100,000 calls" "$tmp/demo" ORVANTA_PAGE=direct ORVANTA_SCROLL=400 ORVANTA_LIST_SCROLL=1100000
measure "outgoing page, 100,000 calls" "$tmp/demo" ORVANTA_PAGE=outgoing ORVANTA_SCROLL=400 ORVANTA_LIST_SCROLL=1100000
measure "small demo, dashboard" "$PWD/demo"
