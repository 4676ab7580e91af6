#!/usr/bin/env bash
# Start-up to the first frame with a big demo folder against the bare window, in one run:
#   bench/startup.sh [BUILD_DIR] [RUNS] [CALLS]
# The bare window is the answered list on an empty demo folder (nothing to read); the big
# one the same page with CALLS calls (default 1,000,000, written by million_bench), which
# loads behind the spinner. Prints each run's first frame and the time the page was loaded
# (ORVANTA_FRAME_STATS), then the medians and the first frame's difference to the bare one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
calls=${3:-1000000}
bin="$build/orvanta"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null || true' EXIT
mkdir -p "$tmp/bare" "$tmp/big"
cp demo/meta.json "$tmp/bare/" && cp demo/meta.json "$tmp/big/"
"$build/bench/million_bench" --write-demo="$tmp/big" --calls="$calls"

disp=":$((90 + RANDOM % 100))"
Xvfb "$disp" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do xdpyinfo -display "$disp" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$disp APPDATA="$tmp/appdata"

run() {  # run DIR: prints "first loaded"
  env ORVANTA_DEMO="$1" ORVANTA_PAGE=answered_list ORVANTA_FRAME_STATS=3 "$bin" |
    awk '/first frame shown/ {f=$5} /page loaded/ {l=$4} END {print f, l}'
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
: >"$tmp/bare.txt"
: >"$tmp/big.txt"
for i in $(seq "$runs"); do  # interleaved, so that both see the same machine
  run "$tmp/bare" | tee -a "$tmp/bare.txt" | sed "s/^/bare window, run $i: first frame, loaded (ms): /"
  run "$tmp/big" | tee -a "$tmp/big.txt" | sed "s/^/$calls calls, run $i: first frame, loaded (ms): /"
done
bare=$(cut -d' ' -f1 "$tmp/bare.txt" | median)
big=$(cut -d' ' -f1 "$tmp/big.txt" | median)
loaded=$(cut -d' ' -f2 "$tmp/big.txt" | median)
echo "| start-up to the first frame | $calls calls: $big ms | bare window: $bare ms | difference $(awk "BEGIN {print $big - $bare}") ms (goal ≤ 100) | page loaded after $loaded ms |"
