#!/usr/bin/env bash
# Runs one interface test script on one Xvfb of its own: every screenshot and driven run in
# it that asks xvfb-run for this screen goes to that server (tests/gui/bin/xvfb-run) instead
# of starting one each. Usage: display.sh SCRIPT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
real=$(command -v xvfb-run)
screen=1920x1080x24
# Debian's python3 first: the peers need its openpyxl, and a version manager's shim costs
# seconds on every call of the click driver.
export ORVANTA_XVFB_SCREEN=$screen ORVANTA_XVFB_RUN=$real PATH="$here/bin:/usr/bin:$PATH"
exec "$real" -a -s "-screen 0 $screen" bash "$@"
