#!/usr/bin/env bash
# Loads the interface tests' keyboard map (orvanta-tests.xkb: Xvfb's own with the characters
# of symbols/orvanta added) into the X server on DISPLAY, unless it holds it already.
# Without it, xdotool types a character the map lacks by remapping a spare key for it, one
# character after another, and a program that reads its key events late reads them with a
# later mapping (garbled Greek). tests/gui/display.sh loads it when its server starts (with
# -noreset, so the server keeps it); start_window and start_program in click.sh load it
# again once the program's window is there where the display does not hold it (an X server
# started without -noreset goes back to its own map whenever its last client has gone).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# (grep reads the whole map: one that stopped early would fail the pipe.)
loaded() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null | grep -c Greek_alpha >/dev/null; }
loaded && exit 0
xkbcomp -w 0 -I"$here" "$here/orvanta-tests.xkb" "$DISPLAY" 2>/dev/null
loaded || {
  echo "xkb/load.sh: the keyboard map did not load on $DISPLAY" >&2
  exit 1
}
