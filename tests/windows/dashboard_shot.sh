#!/usr/bin/env bash
# The Windows program in demo mode under Wine and Xvfb: the dashboard frame is written as a
# PNG of the window's size, not blank, with the top bar's blue, checked by png_check built
# for Windows; a screenshot that cannot be written ends the program with a failure.
set -euo pipefail
: "${ORVANTA_EXE:?}" "${PNG_CHECK_EXE:?}" "${SOURCE_DIR:?}" "${BUILD_DIR:?}"
wine_run=$SOURCE_DIR/scripts/windows/wine-run
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
win() { local p=$1; echo "Z:${p//\//\\}"; }  # the build machine's files as Wine's drive Z: shows them
# Windowed runs have a prefix of their own: a wineserver started without this X display (by
# the console tests) cannot open windows.
run() {  # run SHOT [VAR=VALUE ...]
  local shot=$1
  shift
  env APPDATA="$(win "$out/appdata")" ORVANTA_DEMO="$(win "$SOURCE_DIR/demo")" ORVANTA_SHOT="$shot" \
    SDL_AUDIODRIVER=dummy "$@" timeout 600 xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$wine_run" --prefix "$BUILD_DIR/wine-gui" --wait "$ORVANTA_EXE"
}
run "$(win "$out/dashboard.png")"
"$wine_run" --prefix "$BUILD_DIR/wine-gui" "$PNG_CHECK_EXE" "$(win "$out/dashboard.png")" --size 1360x860 --not-blank \
  --pixel 5 5 28 92 171 --pixel 1300 5 28 92 171 --ink 10 50 240 400 1500
cp "$out/dashboard.png" "$BUILD_DIR/windows_dashboard.png"
# A screenshot path that cannot be written is a failure, not a success.
if run "$(win "$out/missing/dir/x.png")" 2>"$out/err.txt"; then
  echo "expected a non-zero exit for an unwritable screenshot" >&2
  exit 1
fi
grep -q "could not be written" "$out/err.txt"
echo "windows dashboard ok"
