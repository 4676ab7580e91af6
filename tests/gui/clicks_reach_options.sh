#!/usr/bin/env bash
# Every control within reach at the smallest window with each option that changes a page's
# layout, as clicks_reach.sh walks the pages as they open: the real program against the
# companion server, its window 980 x 600, each chart kind chosen in every chart's chooser on
# every page with one, «Κίνηση» at each grouping with each kind, and the wallboard with its
# detail cards and members shown. Each walk brings every control and table header whole into
# view with the wheels through windows that draw a bar that way, and fails where a page holds
# content past its right edge with no sideways bar.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

start_server "$out"
start_program "$out"
login_real maria secret
resize_window 980 600
reach() { clickpy reach-all central >/dev/null || fail "on the page '$page'"; }
# open_page TITLE [CONTROL]: the page by its navigation entry, once it shows CONTROL (a report
# page: its heading, as every one has the same toolbar) and no spinner.
open_page() {
  page=$1
  nav "$page"
  if [ $# -gt 1 ]; then
    wait_control "$2"
  else
    wait_text page_title "$page" --kind label || fail "the page '$page' did not open"
  fi
  wait_gone spinner --kind spinner
}

# offered LABEL...: the first of the labels the open kind chooser's list offers.
offered() {
  python3 - "$LAYOUT" "$@" <<'PY'
import json, sys
entries = {c["name"] for c in map(json.loads, open(sys.argv[1], encoding="utf-8"))
           if c.get("kind") == "select" and c.get("root", "").startswith("##Combo")}
print(next((l for l in sys.argv[2:] if l in entries), ""))
PY
}
# choose_kind LABEL...: in each kind chooser of the page, the first of the labels it offers
# (a single series calls its line "Γραμμή", a horizontal chart offers no lines); prints in
# how many it chose.
choose_kind() {
  local n i chosen=0 label
  n=$(count "##chart_kind_cb")
  for ((i = 0; i < n; i++)); do
    click "##chart_kind_cb" --kind combo --nth "$i"
    wait_control "Στήλες*" --kind select --window "##Combo" >&2
    label=$(offered "$@")
    if [ -n "$label" ]; then
      click "$label" --kind select --window "##Combo" >&2
      chosen=$((chosen + 1))
    else
      press Escape >&2
    fi
    wait_gone "Στήλες*" --kind select --window "##Combo" >&2
  done
  echo "$chosen"
}
# walk_kinds: the page walked with its charts side by side, then as lines (each kind where a
# chart offers it; the kind a page opens with is walked by clicks_reach.sh).
walk_kinds() {
  local base=$page
  [ "$(choose_kind "Στήλες δίπλα-δίπλα")" -gt 0 ] && { page="$base, side by side"; reach; }
  [ "$(choose_kind "Γραμμές" "Γραμμή")" -gt 0 ] && { page="$base, lines"; reach; }
  page=$base
}

for p in "Πίνακας ελέγχου" "Σύνοψη" "Ανά τμήμα" "Επίπεδο εξυπηρέτησης" "Σύνοψη ομάδων"; do
  open_page "$p"
  [ "$(count "##chart_kind_cb")" -gt 0 ] || fail "no chart on the page '$p'"
  walk_kinds
done

# «Κίνηση» at each grouping: as it opens (the hourly one as clicks_reach.sh walks it), then
# with each kind; each grouping's chart has its own choice.
open_page "Κίνηση"
for g in "Ανά ώρα|Κίνηση ανά ώρα –" "Ανά ημέρα|Κίνηση ανά ημέρα –" \
  "Ανά ημέρα εβδομάδας|Κίνηση ανά ημέρα της εβδομάδας –" "Ανά μήνα|Κίνηση ανά μήνα –"; do
  page="Κίνηση, ${g%%|*}"
  click "${g%%|*}" --kind radio
  control_named label starts "${g#*|}" >/dev/null || fail "«Κίνηση» was not grouped «${g%%|*}»"
  [ "${g%%|*}" = "Ανά ώρα" ] || reach
  walk_kinds
done
# As lines the monthly chart's title gives way to the legend and the chooser; under the
# pointer it is whole.
title="Κίνηση ανά μήνα – κλήσεις τμημάτων"
wait_text "$title" "Κίνηση ανά μήνα*" --kind label
[ "$(control_text "$title" --kind label)" != "$title" ] || fail "the chart's title is not cut at 980 x 600"
clickpy hover "$title" --kind label
wait_control "$title" --kind label --window "##Tooltip"

# The wallboard with its detail cards and members shown (as a new user has them): each
# figure's box, and the members table's headers, reached sideways through its own bar.
open_page "Πίνακας τμημάτων" "⛶ Πλήρης οθόνη"
has_cards() { [ "$(count wb_card_cell)" -gt 0 ]; }
wait_until has_cards || fail "the wallboard shows no detail cards"
reach
cell_text wb_members Μέλος -1 >/dev/null || fail "the wallboard's members table was not reached"
"$X11_SHOT" "$out/wallboard.png" "$XWIN"
echo "reach with options ok"
