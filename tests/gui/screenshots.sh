#!/usr/bin/env bash
# The program in demo mode under Xvfb: the login screen and the dashboard frame are
# written as PNGs of the window's size, differ, are not blank, and show drawn text.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
shot login ORVANTA_LOGIN=1
shot dashboard
"$PNG_CHECK" "$out/login.png" --size 1360x860 --not-blank --differs "$out/dashboard.png" \
  --pixel 680 300 255 255 255 --ink 460 140 900 260 300
# The top bar's blue, and the navigation group headings and entries drawn as text.
"$PNG_CHECK" "$out/dashboard.png" --size 1360x860 --not-blank --pixel 5 5 28 92 171 --pixel 1300 5 28 92 171 \
  --ink 10 50 240 400 1500
# A screenshot path that cannot be written is a failure, not a success.
if env APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" ORVANTA_SHOT="$out/missing/dir/x.png" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$ORVANTA_BIN" 2>"$out/err.txt"; then
  echo "expected a non-zero exit for an unwritable screenshot" >&2
  exit 1
fi
grep -q "could not be written" "$out/err.txt"
# Without a display the window cannot start: "Error: ..." on stderr and status 1.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 APPDATA="$out/appdata" "$ORVANTA_BIN" 2>"$out/nodisplay.txt"
status=$?
set -e
test "$status" -eq 1
grep -q '^Error: ' "$out/nodisplay.txt"
echo "screenshots ok"
