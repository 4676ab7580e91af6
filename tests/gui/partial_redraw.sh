#!/usr/bin/env bash
# Frames that change in a few places without input, drawn in parts and copied onto the
# window, show exactly what the same frames drawn whole show (redraw_check).
set -euo pipefail
xvfb-run -a -s "-screen 0 1024x768x24" "$REDRAW_CHECK"
