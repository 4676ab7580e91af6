#!/usr/bin/env bash
# Runs one interface test script on one Xvfb of its own: every screenshot and driven run in
# it that asks xvfb-run for this screen goes to that server (tests/gui/bin/xvfb-run) instead
# of starting one each. Usage: display.sh SCRIPT
# The server picks a free display itself (-displayfd), so scripts can run side by side.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
real=$(command -v xvfb-run)
screen=1920x1080x24
# Debian's python3 first: the peers need its openpyxl, and a version manager's shim costs
# seconds on every call of the click driver.
export ORVANTA_XVFB_SCREEN=$screen ORVANTA_XVFB_RUN=$real PATH="$here/bin:/usr/bin:$PATH"
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$number"' EXIT
end=$((SECONDS + 120))
until [ -s "$number" ]; do
  kill -0 "$server" 2>/dev/null || { echo "display.sh: Xvfb did not start" >&2; exit 1; }
  [ "$SECONDS" -lt "$end" ] || { echo "display.sh: Xvfb gave no display within 120 s" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=:$(head -n 1 "$number")
bash "$@"
