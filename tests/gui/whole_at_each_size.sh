#!/usr/bin/env bash
# What the user came for lies whole inside its page at the smallest window and at 1360 x 768,
# in demo mode, read from the layout the program records (its own text widths included):
# - the wallboard's members table: every header and cell fits its column, and its area
#   scrolls sideways exactly as far as the table is wider than it, with its bar drawn;
# - every box of every detail card lies inside the wallboard's page;
# - each chart's kind chooser lies inside its area, on every page the demo shows a chart on,
#   at every grouping of «Κίνηση» and with every kind the charts start in;
# and on none of these does a page area hold content past its right edge with no bar drawn.
set -euo pipefail
if [ -z "${IN_XVFB:-}" ]; then
  exec env IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; cp "$out"/*.png "${KEEP_SHOTS:-/nonexistent}" 2>/dev/null || true; rm -rf "$out"' EXIT
. "$SOURCE_DIR/tests/gui/lib.sh"
. "$SOURCE_DIR/tests/gui/click.sh"
. "$SOURCE_DIR/tests/gui/clicks/common.sh"

# whole CHECK...: the checks (members, cards, charts) on the last frame recorded; prints what
# is wrong and fails.
whole() {
  python3 - "$LAYOUT" "$@" <<'PY'
import json, sys
layout = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
checks = sys.argv[2:]
windows = [w for w in layout if w.get("kind") == "window" and w.get("root") == "central" and not w.get("tooltip")]
def window(part):
    return next((w for w in windows if part in w["name"]), None)
def fail(message):
    print(message)
    sys.exit(1)
def width(r):
    return r[2] - r[0]
# No page area holds more than it shows sideways without a bar that says so.
for w in windows:
    if w["scroll_max"][0] > 0.5 and not w["scrollbar"][0]:
        fail("%s holds %.0f px past its right edge with no scroll bar" % (w["name"], w["scroll_max"][0]))
if "members" in checks:
    heads = sorted((c for c in layout if c.get("kind") == "header" and c.get("table") == "wb_members"),
                   key=lambda c: c["col"])
    cells = [c for c in layout if c.get("kind") == "cell" and c.get("table") == "wb_members"]
    if len(heads) != 11 or not cells:
        fail("the members table is not drawn: %d headers, %d cells" % (len(heads), len(cells)))
    for c in heads + cells:
        if c["text_w"] > width(c["rect"]) + 0.5:
            fail("column %d («%s») is %.1f wide, its %s «%s» %.1f" % (
                c["col"], heads[c["col"]]["text"], width(c["rect"]), c["kind"], c["text"], c["text_w"]))
    for a, b in zip(heads, heads[1:]):
        if b["rect"][0] < a["rect"][2]:
            fail("the columns «%s» and «%s» overlap" % (a["text"], b["text"]))
    area = window("/wb_members_h")
    if area is None:
        fail("no members area")
    table_w = heads[-1]["rect"][2] - heads[0]["rect"][0]
    wider = max(0.0, table_w - width(area["rect"]))
    if abs(area["scroll_max"][0] - wider) > 1:
        fail("the members area (%.0f wide) scrolls %.0f sideways; the table is %.0f wide" % (
            width(area["rect"]), area["scroll_max"][0], table_w))
    if area["scrollbar"][0] != (wider > 0.5):
        fail("the members area's sideways bar: %s, the table %.0f wider than it" % (area["scrollbar"][0], wider))
if "cards" in checks:
    page = window("/wb_scroll")
    boxes = [c for c in layout if c.get("kind") == "label" and c.get("name") == "wb_card_cell"]
    if page is None or not boxes or len(boxes) % 8:
        fail("the detail cards are not drawn: %d boxes" % len(boxes))
    for b in boxes:
        if b["rect"][0] < page["rect"][0] or b["rect"][2] > page["rect"][2]:
            fail("the card box «%s» spans x %.0f-%.0f, the page %.0f-%.0f" % (
                b["text"], b["rect"][0], b["rect"][2], page["rect"][0], page["rect"][2]))
if "charts" in checks:
    choosers = [c for c in layout if c.get("kind") == "combo" and c.get("name") == "##chart_kind_cb"]
    if not choosers:
        fail("no kind chooser drawn")
    for c in choosers:
        area = next(w for w in windows if w["name"] == c["window"])
        if c["rect"][0] < area["rect"][0] or c["rect"][2] > area["rect"][2]:
            fail("a kind chooser spans x %.0f-%.0f, its area %.0f-%.0f" % (
                c["rect"][0], c["rect"][2], area["rect"][0], area["rect"][2]))
PY
}
holds() { wait_until whole "$@" >/dev/null || fail "at $size, ${where:-}: $(whole "$@")"; }

# The pages with a chart in the demo but «Κίνηση», and what to check there («Ανά agent» has
# one chart, of one series lying on its side, which offers no other kind: only its page).
chart_pages=(dashboard:charts summary:charts by_queue:charts by_agent:page service_level:charts ringgroups:charts)
# «Κίνηση»'s other groupings, each with the start of its chart's title.
groupings=("Ανά ημέρα|Κίνηση ανά ημέρα –" "Ανά ημέρα εβδομάδας|Κίνηση ανά ημέρα της εβδομάδας –" "Ανά μήνα|Κίνηση ανά μήνα –")
for size in 980x600 1360x768; do
  export LAYOUT="$out/layout-$size.jsonl"
  rm -f "$LAYOUT"
  # The page scrolled to its foot: the members table is drawn only where its area is in view.
  start_window APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" ORVANTA_PAGE=wallboard ORVANTA_SIZE="$size" \
    ORVANTA_LAYOUT="$LAYOUT" ORVANTA_SCROLL=100000
  wait_until test -s "$LAYOUT" || fail "the program wrote no layout"
  holds members cards
  "$X11_SHOT" "$out/wallboard-$size.png" "$XWIN"
  kill "$pid"
  wait "$pid" 2>/dev/null || true

  # Every kind a chart can start in; a kind a chart does not offer becomes one it does. Each
  # page as the demo opens it, its layout that of the frame of its screenshot.
  for kind in 0 1 2; do
    for page in "${chart_pages[@]}"; do
      where="${page%%:*}, kind $kind"
      export LAYOUT="$out/layout-${page%%:*}-$size-$kind.jsonl"
      env APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" ORVANTA_PAGE="${page%%:*}" ORVANTA_SIZE="$size" \
        ORVANTA_LAYOUT="$LAYOUT" VEXO_CHART_KIND=$kind ORVANTA_SHOT="$out/${page%%:*}-$size-$kind.png" "$ORVANTA_BIN"
      holds "${page#*:}"
    done
    # «Κίνηση» at each of its groupings, chosen as a user does, its chart titled after it.
    export LAYOUT="$out/layout-traffic-$size-$kind.jsonl"
    rm -f "$LAYOUT"
    start_window APPDATA="$out/appdata" ORVANTA_DEMO="$SOURCE_DIR/demo" ORVANTA_PAGE=traffic ORVANTA_SIZE="$size" \
      ORVANTA_LAYOUT="$LAYOUT" VEXO_CHART_KIND=$kind
    where="«Κίνηση» Ανά ώρα, kind $kind"
    control_named label starts "Κίνηση ανά ώρα –" >/dev/null || fail "«Κίνηση» was not drawn"
    holds charts
    for g in "${groupings[@]}"; do
      where="«Κίνηση» ${g%%|*}, kind $kind"
      click "${g%%|*}" --kind radio
      control_named label starts "${g#*|}" >/dev/null || fail "«Κίνηση» was not grouped «${g%%|*}»"
      holds charts
    done
    "$X11_SHOT" "$out/traffic-$size-$kind.png" "$XWIN"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
done
echo "whole at each size ok"
