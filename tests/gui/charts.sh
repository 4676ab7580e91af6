#!/usr/bin/env bash
# Report charts in demo mode under Xvfb: the three kinds of a vertical chart and the
# horizontal charts, started through VEXO_CHART_KIND, with the series colours where the
# bars and lines must be; then, driven by the pointer aimed from the program's layout record,
# the tooltip of a category's bar and a kind chosen in one chart's chooser, which leaves the
# chart of another id as it was.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
blue="42 120 214 0"
orange="235 104 52 0"
total="82 81 78 0"

# The summary's daily chart (five days): plot x 290..1320, y 265..457.
shot stacked ORVANTA_PAGE=summary
shot side ORVANTA_PAGE=summary VEXO_CHART_KIND=1
shot lines ORVANTA_PAGE=summary VEXO_CHART_KIND=2
shot plus_one ORVANTA_PAGE=summary VEXO_CHART_KIND=+1
shot not_a_kind ORVANTA_PAGE=summary VEXO_CHART_KIND=1.0
lower="290 405 1320 450"  # every day has at least 73 answered calls: only answered bars reach down here
upper="290 265 1320 325"  # the tops of the stacks, where the unanswered parts sit
plot="290 265 1320 457"
# Stacked: answered bars below, the unanswered parts on top of them, no line.
"$PNG_CHECK" "$out/stacked.png" --size 1360x860 --color-in $lower $blue 20000 --color-max $lower $orange 0 \
  --color-in $upper $orange 5000 --color-max $plot $total 0
# Side by side: unanswered bars of their own, standing on the axis next to the answered ones.
"$PNG_CHECK" "$out/side.png" --color-in $lower $blue 10000 --color-in $lower $orange 4000 \
  --color-max $upper $orange 0 --color-max $plot $total 0 --differs "$out/stacked.png"
# Lines: three thin lines with markers, the total's among them; "Σύνολο" joins the legend.
"$PNG_CHECK" "$out/lines.png" --color-in $plot $total 400 --color-in $plot $blue 400 --color-in $plot $orange 400 \
  --color-max $lower $blue 1000 --color-in 400 228 900 249 $total 90
"$PNG_CHECK" "$out/stacked.png" --color-max 400 228 900 249 $total 40
# "+1" reads as 1; "1.0" does not parse and gives stacked bars.
"$PNG_CHECK" "$out/plus_one.png" --color-in $lower $orange 4000 --color-max $upper $orange 0
"$PNG_CHECK" "$out/not_a_kind.png" --color-max $lower $orange 0 --color-in $upper $orange 5000

# Horizontal charts: the by-department chart (five departments, plot x 480..1320, y 263..391)
# and the by-agent chart (one series).
shot h_stacked ORVANTA_PAGE=by_queue
shot h_lines ORVANTA_PAGE=by_queue VEXO_CHART_KIND=2
shot h_single ORVANTA_PAGE=by_agent VEXO_CHART_KIND=2
hplot="480 263 1320 391"
hleft="480 263 620 391"  # every department has at least 35 answered calls: only answered bars start here
# Stacked: the unanswered parts continue the answered bars to the right.
"$PNG_CHECK" "$out/h_stacked.png" --color-in $hplot $blue 20000 --color-in $hplot $orange 3000 --color-max $hleft $orange 0
# Lines are not offered on a horizontal chart: 2 is clamped to bars side by side.
"$PNG_CHECK" "$out/h_lines.png" --color-in $hleft $orange 1500 --color-in $hplot $blue 10000 --color-max $hplot $total 0
# One series: answered bars only, whatever the kind asked for.
"$PNG_CHECK" "$out/h_single.png" --color-in 480 263 1320 545 $blue 30000 --color-max 480 263 1320 545 $orange 0 \
  --color-max 480 263 1320 545 $total 0

# Driven by the pointer, aimed from the layout the program records.
cat >"$out/drive.sh" <<'DRIVE'
set -euo pipefail
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
start_window
trap 'kill "$pid" 2>/dev/null || true' EXIT
wait_shot() {  # wait_shot NAME CHECKS...: until a screenshot passes the checks
  local file="$OUT/$1.png"
  shift
  wait_window_shot "$file" "$XWIN" "$@"
}
blue="42 120 214 0"
orange="235 104 52 0"
total="82 81 78 0"
clickpy away
wait_shot start --pixel 5 5 28 92 171 --color-in 290 265 1320 325 $orange 5000
# Over the first day's bar (its unanswered part, on top of the stack): its tooltip (bold
# date, the rows with their swatches) by the pointer, where the program drew it.
click "Δευ 14/12##Αναπάντητες" --kind bar --nth 0
# Where the tooltip is drawn in the frame of the shot (a window sizes itself a frame or two
# after it opens).
tooltip_shot() {
  tip=$(WAIT_LIMIT=0 window_rect "##Tooltip") &&
    _shot_passes "$OUT/tooltip.png" "$XWIN" --ink $tip 300 --color-in $tip $blue 60 --color-in $tip $orange 60
}
wait_until tooltip_shot || { echo "timed out waiting for the tooltip at $tip: $("$PNG_CHECK" "$OUT/tooltip.png" 2>&1)" >&2; exit 1; }
clickpy away
wait_shot no_tooltip --color-max $tip 0 0 0 40 0
# The hourly chart's chooser (below the daily table, the page's second): "Γραμμές".
click "##chart_kind_cb" --kind combo --nth 1
wait_shot chooser --ink 600 725 765 785 300
click "Γραμμές" --kind select
# The choice shows before the pointer leaves: a frame that saw the click and the move away
# together would take the click where the pointer went, outside the list.
wait_shot chosen --color-in 290 737 1320 860 $total 300
clickpy away
# Lines at once; the daily chart, another id, keeps its stacked bars.
wait_shot hourly_lines --color-in 290 737 1320 860 $total 300 --color-max 290 265 1320 457 $total 0 \
  --color-in 290 265 1320 325 $orange 5000
DRIVE
env APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" ORVANTA_PAGE=summary OUT="$out" \
  ORVANTA_LAYOUT="$out/layout.jsonl" LAYOUT="$out/layout.jsonl" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$out/drive.sh"
cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true
echo "charts ok"
