#!/usr/bin/env python3
"""Real pointer and key events for the interface tests, aimed at what the program says it drew.

The program, started with ORVANTA_LAYOUT=FILE, writes after each frame where its named
controls and table cells are (src/gui/widgets/layout_ui.h describes the lines). This tool
waits for a control in that file, scrolls it into view with the mouse wheel when needed,
moves the real pointer onto it with xdotool and clicks or types. It never holds a coordinate of its own.

Environment: LAYOUT (the file), XWIN (the program's X window id), WAIT_LIMIT (seconds,
default 120), REQUEST_LOG (the companion server's --log file, for `request`).

Controls are named as the program names them: a button by its text ("Εκτέλεση"), a field
or a box by its id ("##search") or its text; NAME matches the whole label, the part
before "##", or the id part from "##" on; a NAME ending in "*" matches the start of the text
("Τμήματα:*"). Options narrow the match:
  --kind K      button, check, radio, input, password, combo, select, tile, arrow, slider,
                drag, date (a date picker's button, named by its id), group (a navigation group),
                spinner (work under way, named "spinner")
  --window W    the ImGui window (or its root) whose name starts with W
  --text T      a part of the control's text (a check box's caption, a field's value)
  --table T --row N   drawn in row N (0-based) of the table or list T ("ans_list",
                "users_grid"): a row's own "Επεξεργασία"
  --nth N       the N-th match (0-based, in drawing order)

Commands (each exits non-zero with a message when WAIT_LIMIT passes):
  wait NAME            the control is drawn and can be clicked; prints "x y" (window coordinates)
  seen NAME            the control is drawn whole in view, with no input sent to bring it there
  gone NAME            no such control is drawn
  click NAME           [--double] [--right] pointer onto it, hovered, click; [--until OTHER]
                       again while it is still there and the control OTHER is not; [--disabled]
                       a control drawn disabled (a click that must do nothing); [--middle] at the
                       middle of its whole rectangle, not of its part in view (a scroll bar's
                       middle, where the bar runs on past the edge of the page)
  type NAME TEXT       click the field (again while it has not) until it has the keyboard, [--replace] select all
                       and delete first, [--end] the caret to the end of its text first, type
                       TEXT, then (kind input) wait for its value
  key KEYS...          xdotool key KEYS (Return, Escape, ctrl+a ...)
  text NAME            prints the control's text (a button's: its label's visible part)
  cell TABLE COLUMN ROW [--click] [--contains T]
                       the table's cell in the column with that header (or its index) and
                       row (0-based among the shown rows, -1 the header); prints its text;
                       --click clicks it (report tables and administration lists alike)
  find-cell TABLE COLUMN TEXT [--click]
                       the first row whose cell in COLUMN holds TEXT; prints the row
  request METHOD PATH [--body T] [--count N]
                       the server received METHOD on a path matching the regular expression
                       PATH (whole path with query), whose JSON body contains T; prints the body
  scroll NAME          only scrolls the control into view
  ids                  fails, listing them, when two controls of one window share ImGui's id
                       in the last frame (the second of them never gets its clicks)
  hover NAME           pointer onto it, until it is seen hovered (a cut label's tooltip)
  away                 once the toolkit has seen the pointer where it was sent last (a click
                       there is taken before it leaves), pointer off the program's window,
                       beside it on the screen, until the toolkit has it there (nothing hovered)
  inside WINDOW        waits until such a window is drawn whole inside the program's window,
                       its close button too; prints its rectangle "x0 y0 x1 y1"
  close WINDOW         clicks the close button of the window whose name starts with WINDOW
  window WINDOW        waits until such a window is drawn and prints its rectangle "x0 y0 x1 y1"
                       (window coordinates, for png_check); `gone-window WINDOW` until none is
  reach-all ROOT       brings every control and table header drawn in the window ROOT (and its
                       children) whole into view in turn, with the wheels (sideways with the
                       horizontal wheel's buttons 6 and 7), and checks the pointer put on it
                       hovers it (one a window; those in view together are taken together);
                       then goes over the windows once more from their start, four fifths of
                       a window at a time, for what is drawn only in view; fails on the first
                       that no window around it can scroll into view with a scroll bar drawn
                       that way (a scroll nothing on screen shows is no way for a user: the
                       wheels reach the windows' starts but go on only where a bar is drawn),
                       or when a window of ROOT is wider inside than it is and draws no
                       sideways scroll bar (content a user cannot know is there); prints how
                       many there were
  focus                clicks a spot of the backmost window that holds no control: without a
                       window manager SDL takes the keyboard focus (and the toolkit the pointer)
                       only from a click
  frame                prints the window's client area "x y w h" (screen coordinates)
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import time

LIMIT = float(os.environ.get("WAIT_LIMIT", "120"))


def fail(message):
    print("click.py: " + message, file=sys.stderr)
    sys.exit(1)


def read_layout():
    try:
        with open(os.environ["LAYOUT"], encoding="utf-8") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    out = []
    for line in lines:
        try:
            out.append(json.loads(line))
        except ValueError:
            return None  # never half-written (it is renamed into place), but stay safe
    return out


def layout_age():
    """Seconds since the program last rewrote its layout record (it does so only when the
    layout changed)."""
    try:
        return time.time() - os.stat(os.environ["LAYOUT"]).st_mtime
    except OSError:
        return 0.0


def pointer_location():
    """Where the pointer is on the screen."""
    at = subprocess.run(["xdotool", "getmouselocation", "--shell"], check=True, capture_output=True, text=True)
    loc = dict(line.split("=", 1) for line in at.stdout.split())
    return int(loc["X"]), int(loc["Y"])


def pointer_seen(layout):
    """True when the record's frame has the pointer where it is on the screen now: that frame
    was drawn after the pointer last moved."""
    f = next((c for c in layout if c.get("kind") == "frame"), None)
    m = f.get("mouse") if f else None
    if not m:
        return False
    x, y = pointer_location()
    return abs(m[0] - (x - f["x"])) <= 1 and abs(m[1] - (y - f["y"])) <= 1


def until(what, check, limit=None):
    """Calls check() every 0.05 s until it returns something other than None."""
    end = time.monotonic() + (LIMIT if limit is None else limit)
    while True:
        got = check()
        if got is not None:
            return got
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.05)


def name_matches(query, name):
    if query == name:
        return True
    cut = name.find("##")
    if query.endswith("*") and len(query) > 1:  # a text that changes: its start
        return (name if cut < 0 else name[:cut]).startswith(query[:-1])
    return cut >= 0 and (query == name[:cut] or query == name[cut:])


def in_window(item, window):
    return window is None or item.get("window", "").startswith(window) or item.get("root", "").startswith(window)


def controls(layout, args):
    found = [c for c in layout if c.get("kind") not in ("frame", "window", "cell", "header")
             and name_matches(args.name, c.get("name", ""))
             and (args.kind is None or c["kind"] == args.kind)
             and (args.text is None or args.text in c.get("text", ""))
             and in_window(c, args.window)
             and (args.table is None or c.get("table") == args.table)
             and (args.row is None or c.get("row") == args.row)]
    return found


def pick(found, nth):
    return found[nth] if len(found) > nth else None


def centre(rect):
    return ((rect[0] + rect[2]) / 2.0, (rect[1] + rect[3]) / 2.0)


def covered(layout, item, point):
    """True when a window drawn above the item's own (not a tooltip) holds the point."""
    windows = [w for w in layout if w.get("kind") == "window"]
    roots = [i for i, w in enumerate(windows) if w["name"] == item.get("root")]
    if not roots:
        return False
    for w in windows[roots[0] + 1:]:
        if w["root"] == item.get("root") or w.get("tooltip"):
            continue
        r = w["rect"]
        if r[0] <= point[0] < r[2] and r[1] <= point[1] < r[3]:
            return True
    return False


def clickable(layout, item, disabled=False, middle=False):
    """The point to click, when the item is in view and nothing covers it (and it is drawn
    enabled, or with disabled, drawn disabled); with middle, the middle of its whole rectangle,
    when that is in view."""
    v = item.get("visible")
    if bool(item.get("disabled")) != disabled:
        return None
    if middle:
        p = centre(item["rect"])
        if not v or not (v[0] + 1 <= p[0] <= v[2] - 1 and v[1] + 1 <= p[1] <= v[3] - 1):
            return None
        return None if covered(layout, item, p) else p
    if not v or v[2] - v[0] < 2 or v[3] - v[1] < 2:
        return None
    # Mostly cut off: scroll further so the click lands well inside.
    r = item["rect"]
    if (v[3] - v[1]) < min(r[3] - r[1], 10) * 0.6:
        return None
    p = centre(v)
    return None if covered(layout, item, p) else p


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def move(point):
    # Under Xvfb SDL notices a jump of the pointer only with the next relative motion (as a
    # real mouse makes): a nudge there and back.
    xdotool("mousemove", "--window", os.environ["XWIN"], int(round(point[0])), int(round(point[1])),
            "mousemove_relative", "1", "0", "mousemove_relative", "--", "-1", "0")


def window_of(layout, item):
    for w in layout:
        if w.get("kind") == "window" and w["name"] == item.get("window"):
            return w
    return None


def chain_of(layout, item):
    """The windows the item is drawn in, outermost first (a child's name extends its parent's)."""
    by_name = {w["name"]: w for w in layout if w.get("kind") == "window"}
    name, chain = item.get("window", ""), []
    parts = name.split("/")
    for i in range(1, len(parts) + 1):
        w = by_name.get("/".join(parts[:i]))
        if w is not None:
            chain.append(w)
    return chain


def frame_rect(layout):
    f = next((c for c in layout if c.get("kind") == "frame"), None)
    return [0, 0, f["w"], f["h"]] if f else [0, 0, 1e9, 1e9]


def meet(a, b):
    return [max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])]


def shown_part(layout, chain, upto):
    """What of window chain[upto] is on screen: inside every window around it and the frame."""
    r = frame_rect(layout)
    for w in chain[:upto + 1]:
        r = meet(r, w["rect"])
    return r


def wheel_point(layout, window, area, axis):
    """A point of the window's part on screen where its wheel reaches it: the wheel goes to the
    window under the pointer, and from a child that cannot scroll that way on to its parent.
    So no window drawn above it may hold the point but its own such children."""
    windows = [w for w in layout if w.get("kind") == "window"]
    at = next(i for i, w in enumerate(windows) if w is window)

    def passes_on(o):
        return o["name"].startswith(window["name"] + "/") and o.get("scroll_max", [1, 1])[axis] <= 0.5
    for fy in (0.5, 0.3, 0.7, 0.1, 0.9, 0.03, 0.97):
        for fx in (0.5, 0.3, 0.7, 0.1, 0.9, 0.03, 0.97):
            p = (area[0] + (area[2] - area[0]) * fx, area[1] + (area[3] - area[1]) * fy)
            if not any(o["rect"][0] <= p[0] < o["rect"][2] and o["rect"][1] <= p[1] < o["rect"][3] and not passes_on(o)
                       for o in windows[at + 1:] if not o.get("tooltip")):
                return p
    return None


def shows_bar(window, axis):
    """Whether the window draws a scroll bar on that axis (0 sideways, 1 up and down)."""
    return bool(window.get("scrollbar", [True, True])[axis])


def scroll_step(layout, item, seen_only=False):
    """Which window to wheel, which way, and where: the innermost window around the item whose
    scrolling brings the item nearer, on the axis where it lies outside that window (first
    up or down). None when no window around it can scroll that way (with seen_only: none
    that draws a scroll bar that way, so the user cannot tell there is more)."""
    chain = chain_of(layout, item)
    ir = item["rect"]
    for axis in (1, 0):
        lo, hi = axis, axis + 2
        for k in range(len(chain) - 1, -1, -1):
            area = shown_part(layout, chain, k)
            if area[2] - area[0] < 2 or area[3] - area[1] < 2:
                continue
            # A window's own scrolling moves what lies outside its own rectangle; what lies in
            # it but outside its part on screen needs the windows around it to move.
            v, own = item.get("visible"), chain[k]["rect"]
            inside = ir[lo] >= area[lo] - 1 and ir[hi] <= area[hi] + 1
            # Not drawn at all only counts as hidden this way when it lies in the window the
            # other way (a frozen header row scrolled off sideways is hidden sideways).
            across = ir[1 - axis] >= own[1 - axis] - 1 and ir[3 - axis] <= own[3 - axis] + 1
            if ir[lo] < own[lo] - 1:
                forward = False
            elif ir[hi] > own[hi] + 1 and ir[lo] >= own[lo] - 1:
                forward = True
            elif k == len(chain) - 1 and inside and (v[lo] > ir[lo] + 1 if v else across):
                forward = False  # on screen but under the rows or columns frozen at its start
            elif k == len(chain) - 1 and inside and v and v[hi] < ir[hi] - 1:
                forward = True
            else:
                continue
            w = chain[k]
            scroll, most = w.get("scroll", [0, 0])[axis], w.get("scroll_max", [1e9, 1e9])[axis]
            if (forward and scroll >= most - 0.5) or (not forward and scroll <= 0.5):
                continue  # this one is at its end that way: one further out may still move it
            if seen_only and not shows_bar(w, axis):
                continue  # it scrolls that way, but nothing on screen says so
            p = wheel_point(layout, w, area, axis)
            if p is not None:
                distance = (ir[hi] - area[hi]) if forward else (area[lo] - ir[lo])
                return w, axis == 0, forward, p, max(0, distance)
    return None


# How much of an item's rectangle may lie outside its window: ImGui widens a selectable's by
# half the item spacing on each side, into the window's padding; a window's scroll bar may
# cover the end of a row's widest entries; a wide column may not fit beside the frozen first
# one. Four fifths of it on screen is in view.
SLACK = 5


def whole_in_view(layout, item):
    """The point to click when the item is drawn (all but SLACK or a fifth of it) on screen and
    nothing covers it."""
    v, r = item.get("visible"), item["rect"]
    if not v:
        return None
    for axis in (0, 1):
        hidden = (r[axis + 2] - r[axis]) - (v[axis + 2] - v[axis])
        if hidden > max(SLACK, 0.2 * (r[axis + 2] - r[axis])):
            return None
    f = frame_rect(layout)
    if v[0] < f[0] or v[1] < f[1] or v[2] > f[2] or v[3] > f[3]:
        return None
    p = centre(v)
    return None if covered(layout, item, p) else p


WHEELS = 0  # wheel steps sent so far


def scroll_into_view(find, what, ready=clickable, patience=None, seen_only=False):
    """Wheels the windows around the item until ready(layout, item) gives the point to click;
    returns (item, point). Fails at once when no window around it can scroll it nearer (with
    seen_only: none with a scroll bar drawn that way)."""
    end = time.monotonic() + LIMIT
    stuck = None  # since when no window could move it (a frame or two may be in between)
    while True:
        layout = read_layout()
        item = find(layout) if layout else None
        if item is not None:
            p = ready(layout, item)
            if p is not None:
                # Where it stays: a page that opened may settle a frame or two later. A
                # record drawn with the pointer where it is now and not rewritten for that
                # long has stayed so already.
                if layout_age() < 0.1 or not pointer_seen(layout):
                    time.sleep(0.1)
                again = read_layout()
                same = find(again) if again else None
                if same is not None and same["rect"] == item["rect"]:
                    return item, p
                continue
            step = scroll_step(layout, item, seen_only)
            if step is None:
                stuck = stuck or time.monotonic()
                if patience is not None and time.monotonic() - stuck > min(patience, 3):
                    hidden = scroll_step(layout, item) if seen_only else None
                    fail("%s cannot be scrolled into view%s: rect %s, shown %s, in %s" %
                         (what, "" if hidden is None else
                          " but by scrolling %s %s, which draws no scroll bar that way" % (
                              hidden[0]["name"], "sideways" if hidden[1] else "up and down"),
                          item["rect"], item.get("visible"), ", ".join(
                             "%s %s (scrolled %s of %s, bars %s)" % (
                                 w["name"], w["rect"], w.get("scroll"), w.get("scroll_max"), w.get("scrollbar"))
                             for w in chain_of(layout, item))))
            else:
                stuck = None
                w, sideways, forward, wp, distance = step
                # The move and the wheel go in one call, so SDL reports them together. Sideways:
                # the horizontal wheel's buttons (6 left, 7 right), which need no held key
                # (a shift pressed and released around a wheel in one burst may be read up
                # after the wheel).
                global WHEELS
                WHEELS += 1
                at = ["mousemove", "--window", os.environ["XWIN"], int(round(wp[0])), int(round(wp[1]))]
                before = item["rect"][:]
                # Far off, several steps at once (ImGui adds up the turns of one frame): a
                # sideways step is about 28 points, one down about 70.
                clicks = max(1, int(distance // (28 if sideways else 70)))
                if sideways:
                    xdotool(*at, "click", "--repeat", clicks, "--delay", 1, "7" if forward else "6")
                else:
                    xdotool(*at, "click", "--repeat", clicks, "--delay", 1, "5" if forward else "4")
                # The frame that moved it comes before the next look. A wheel that moved
                # nothing (the window was still taking an earlier turn, or had reached its
                # end) is not a failure: the next look works out the step again.
                settle_until = time.monotonic() + 3
                while time.monotonic() < settle_until and not moved(find, before, ready):
                    time.sleep(0.05)
        if time.monotonic() > end:
            fail("timed out waiting for %s to be drawn in view (%s)" % (what, (
                "not drawn" if item is None else "drawn at %s, shown %s, frame %s" % (
                    item["rect"], item.get("visible"), frame_rect(layout)))))
        time.sleep(0.1)


def moved(find, before, ready=clickable):
    layout = read_layout()
    item = find(layout) if layout else None
    if item is None or item["rect"] != before or ready(layout, item) is not None:
        return True
    return None


def hover_and_click(find, what, clicks=1, button=1, disabled=False, middle=False):
    # Moves and clicks in one go: under Xvfb SDL sees the pointer's new place with the
    # button press (a bare move is not always reported), and the press lands where it is.
    item, p = scroll_into_view(find, what, ready=lambda l, c: clickable(l, c, disabled, middle))
    xdotool("mousemove", "--window", os.environ["XWIN"], int(round(p[0])), int(round(p[1])),
            "click", "--repeat", clicks, "--delay", 80, button)


def click_until(find, what, effect, done, every=2.0):
    """Clicks the item, and again each `every` seconds it has not had the effect done() looks
    for: on a busy machine a click now and then never reaches the toolkit. Only for clicks
    that do nothing more when repeated (a field taking the keyboard)."""
    end = time.monotonic() + LIMIT
    while True:
        hover_and_click(find, what)
        again = time.monotonic() + every
        while time.monotonic() < again:
            got = done()
            if got is not None:
                return got
            time.sleep(0.05)
        if time.monotonic() > end:
            fail("timed out waiting for %s to %s" % (what, effect))


def control_finder(args):
    return lambda layout: pick(controls(layout, args), args.nth)


def describe(args):
    return "the %s '%s'" % (args.kind or "control", args.name)


def column_index(layout, table, column):
    if re.fullmatch(r"\d+", column):
        return int(column)
    for c in layout:
        if c.get("kind") == "header" and c.get("table") == table and \
                (c.get("column") == column or c.get("text") == column):
            return c["col"]
    return None


def cell_finder(table, column, row):
    def find(layout):
        col = column_index(layout, table, column)
        if col is None:
            return None
        for c in layout:
            # The header row (-1) is recorded as "header" lines, the rows below as "cell".
            if c.get("kind") == ("header" if row < 0 else "cell") and c["table"] == table \
                    and c["col"] == col and c["row"] == row:
                return c
        return None
    return find


def reach_keys(layout, root):
    """The controls and table headers drawn in ROOT's windows (of a table's rows, the first),
    each with a key that names it whatever the scrolling: a header by its table and column, a
    control in a table by its row, any other by its place among the same controls of its
    window."""
    out, seen = [], {}
    sortable = {(c["table"], c.get("col")) for c in layout if c.get("kind") == "select" and c.get("row") == -1}
    for c in layout:
        # A chart's bars and a list's scroll bar are drawn figures, not controls to reach.
        if c.get("root") != root or c.get("kind") in ("frame", "window", "cell", "label", "date", "spinner", "bar",
                                                      "scrollbar"):
            continue
        if c["kind"] == "header":
            if (c["table"], c["col"]) in sortable:
                continue  # its header's own button stands for it
            key = ("header", c["table"], c["col"], c["window"])
        elif "table" in c:
            # A table's first row stands for the rest (a call list may have thousands).
            if (c.get("row") or 0) > 0:
                continue
            key = (c["kind"], c["name"], c["window"], c["table"], c.get("row"), c.get("col"))
        else:
            # A check box is told apart by its text; a slider's or a field's is its value,
            # which may change while it is reached (a recording playing on).
            text = None if c["kind"] in ("slider", "drag", "input", "password") else c.get("text")
            base = (c["kind"], c["name"], text, c["window"])
            seen[base] = seen.get(base, -1) + 1
            key = base + (seen[base],)
        out.append((key, c))
    return out


NOTCH = {}  # (window name, axis): how far one wheel step scrolled it


def wheel_until_still(w, axis, forward, area, layout, steps=1):
    """STEPS wheel steps on window w; True when its scrolling moved, once it has stopped."""
    p = wheel_point(layout, w, area, axis)
    if p is None:
        return False
    before = w.get("scroll", [0, 0])[axis]
    button = ("7" if forward else "6") if axis == 0 else ("5" if forward else "4")
    xdotool("mousemove", "--window", os.environ["XWIN"], int(round(p[0])), int(round(p[1])),
            "click", "--repeat", steps, "--delay", 1, button)

    def scroll():
        l = read_layout() or []
        now = next((o for o in l if o.get("kind") == "window" and o["name"] == w["name"]), None)
        return None if now is None else now.get("scroll", [0, 0])[axis]
    notch = NOTCH.get((w["name"], axis))
    most = w.get("scroll_max", [0, 0])[axis]
    target = None if notch is None else min(most, max(0.0, before + (steps if forward else -steps) * notch))
    end = time.monotonic() + 1.5
    while time.monotonic() < end:
        now = scroll()
        if now is not None and now != before:
            # Several steps may take more than one frame: on once they have all been taken.
            while target is None or abs(now - target) > 1:
                time.sleep(0.1)
                later = scroll()
                if later is None or later == now:
                    break
                now = later
            if steps == 1 and (w["name"], axis) not in NOTCH and 0.5 < now < most - 0.5:
                NOTCH[(w["name"], axis)] = abs(now - before)  # a whole step, not one cut at an end
            return True
        time.sleep(0.05)
    return False


def scroll_windows(root, forward, axes, stop=None):
    """Wheels ROOT's scrolling windows, outermost first, to their start (or on, when forward,
    by about four fifths of what they show, so nothing passes unseen), until they go no
    further or stop() says so. True when anything moved."""
    moved_any = False
    stuck = set()
    while True:
        layout = read_layout() or []
        if stop and stop(layout):
            return moved_any
        chain = [w for w in layout if w.get("kind") == "window" and w.get("root") == root and not w.get("tooltip")]
        chain.sort(key=lambda w: w["name"].count("/"))
        for w in chain:
            for axis in axes:
                room = (w.get("scroll_max", [0, 0])[axis] - w.get("scroll", [0, 0])[axis]) if forward \
                    else w.get("scroll", [0, 0])[axis]
                if room <= 0.5 or (w["name"], axis) in stuck:
                    continue
                if forward and not shows_bar(w, axis):
                    continue  # only where the user can see there is more
                parts = w["name"].split("/")
                names = ["/".join(parts[:i]) for i in range(1, len(parts) + 1)]
                area = shown_part(layout, [o for o in layout if o.get("kind") == "window" and o["name"] in names],
                                  len(names) - 1)
                span = area[axis + 2] - area[axis]
                # One step first, to learn how far a step goes in this window.
                notch = NOTCH.get((w["name"], axis))
                steps = 1
                if notch:
                    steps = max(1, int(math.ceil(room / notch)))
                    if forward:
                        steps = min(steps, max(1, int(span * 0.8 // notch)))
                if area[2] - area[0] < 2 or area[3] - area[1] < 2 or \
                        not wheel_until_still(w, axis, forward, area, layout, steps):
                    stuck.add((w["name"], axis))
                    continue
                moved_any = True
                if forward:
                    return True
                break
            else:
                continue
            break
        else:
            return moved_any


def in_view_and_still(root, items):
    """Of the (key, item) pairs, those that after a short while are drawn at the same place
    and still whole in view."""
    if not items:
        return []
    time.sleep(0.1)
    again = read_layout() or []
    now = {}
    for k, c in reach_keys(again, root):
        now.setdefault(k, c)
    return [(k, now[k]) for k, c in items
            if k in now and now[k]["rect"] == c["rect"] and whole_in_view(again, now[k]) is not None]


def hidden_sideways(layout, root):
    """ROOT's windows whose content is wider than they are with no sideways scroll bar drawn:
    what lies past their right edge is there for a wheel that nobody knows to turn. (Not a
    text field's own window: its text follows the caret, as in any field.)"""
    fields = {(c["window"], c["name"]) for c in layout if c.get("kind") in ("input", "password")}

    def is_field(w):
        parent, _, own = w["name"].rpartition("/")
        return (parent, own.rsplit("_", 1)[0]) in fields
    return [w for w in layout if w.get("kind") == "window" and w.get("root") == root and not w.get("tooltip")
            and w.get("scroll_max", [0, 0])[0] > 0.5 and not shows_bar(w, 0) and not is_field(w)]


def check_nothing_hidden_sideways(layout, root):
    """Fails when a window of ROOT stays wider inside than it is, with no bar that says so, for
    a few seconds (a page may take a frame or two to settle its bars)."""
    if not hidden_sideways(layout, root):
        return
    end = time.monotonic() + 3
    while time.monotonic() < end:
        time.sleep(0.2)
        hidden = hidden_sideways(read_layout() or [], root)
        if not hidden:
            return
    fail("content lies past the right edge of %s, which draws no sideways scroll bar" % ", ".join(
        "%s (%s wide, content %.0f more)" % (w["name"], w["rect"][2] - w["rect"][0], w["scroll_max"][0])
        for w in hidden))


def reach_all(root):
    """Every control and header of ROOT's windows brought into view and hovered, page by
    page from the top: the controls of a table out of view are not drawn, so each step down
    looks again for ones not yet reached. No window of ROOT may be wider inside than it is
    without a sideways scroll bar."""
    scroll_windows(root, False, (1, 0))
    done, count, hovered_in, scrolled_in = set(), 0, set(), set()
    swept = False
    while True:
        layout = until("a layout", read_layout)
        check_nothing_hidden_sideways(layout, root)
        pending = [(k, c) for k, c in reach_keys(layout, root) if k not in done]
        if not pending:
            # What was drawn is reached; the windows, scrolled to it, may have jumped over
            # parts that are drawn only in view (a child window): once more from the start,
            # a window's worth at a time.
            if not swept:
                swept = True
                scroll_windows(root, False, (1, 0))
                continue
            if not scroll_windows(root, True, (1,)):
                return count
            continue
        # Those whole in view already, and drawn at the same place a moment later (a page
        # may settle a frame or two after it opened), are reached all at once; of each
        # window's, one is still hovered below.
        settled = in_view_and_still(root, [(k, c) for k, c in pending if whole_in_view(layout, c)])
        for k, c in settled:
            if c.get("disabled") or c["window"] in hovered_in:
                done.add(k)
                count += 1
        pending = [(k, c) for k, c in pending if k not in done]
        if not pending:
            continue
        key = pending[0][0]
        done.add(key)
        count += 1

        def find(l, key=key):
            return next((c for k, c in reach_keys(l, root) if k == key), None)
        what = "the %s '%s' in %s" % (key[0], key[1] if key[0] != "header" else "column %d of %s" % (key[2], key[1]),
                                     key[3] if key[0] == "header" else key[2] if len(key) == 6 else key[3])
        wheels = WHEELS
        item, p = scroll_into_view(find, what, ready=whole_in_view, patience=min(LIMIT, 20), seen_only=True)
        # In view is not enough: the pointer put there must be seen over it; once in each
        # window, and once more there for the first control that had to be scrolled to.
        scrolled = wheels != WHEELS
        w = item["window"]
        if item.get("disabled") or (w in hovered_in and (not scrolled or w in scrolled_in)):
            continue
        hovered_in.add(w)
        if scrolled:
            scrolled_in.add(w)
        end = time.monotonic() + min(LIMIT, 20)
        first = True
        while True:
            # Again after a while, from where it is drawn now: a page may settle a frame
            # later, and now and then SDL misses a motion under Xvfb.
            if not first:
                item, p = scroll_into_view(find, what, ready=whole_in_view, patience=min(LIMIT, 20), seen_only=True)
            first = False
            move(p)
            try_until = time.monotonic() + 1
            c = None
            while time.monotonic() < try_until:
                c = find(read_layout() or [])
                if c and c.get("hovered"):
                    break
                time.sleep(0.05)
            if c and c.get("hovered"):
                break
            if time.monotonic() > end:
                fail("timed out waiting for %s to be hovered (the pointer at %s)" % (what, [round(v) for v in p]))


def away():
    """Moves the pointer off the program's window to the middle of the widest strip of screen
    beside it, and waits until the toolkit has it outside (or none at all)."""
    def frame():
        return next((c for c in (read_layout() or []) if c.get("kind") == "frame"), None)
    f = until("a layout", frame)
    # A click just sent is taken in the frame that sees the pointer there: until that frame,
    # a pointer gone elsewhere would take the click with it.
    x, y = pointer_location()
    if 0 <= x - f["x"] < f["w"] and 0 <= y - f["y"] < f["h"]:
        # (A few seconds at most: a frame may never come when nothing there changes.)
        seen_until = time.monotonic() + 3
        while time.monotonic() < seen_until and not pointer_seen(read_layout() or []):
            time.sleep(0.05)
        f = frame() or f
    screen = subprocess.run(["xdotool", "getdisplaygeometry"], check=True, capture_output=True, text=True)
    sw, sh = (int(v) for v in screen.stdout.split())
    x0, y0, x1, y1 = f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"]
    strips = [(y0, ((x0 + x1) / 2, y0 / 2)), (sh - y1, ((x0 + x1) / 2, (y1 + sh) / 2)),
              (x0, (x0 / 2, (y0 + y1) / 2)), (sw - x1, ((x1 + sw) / 2, (y0 + y1) / 2))]
    room, (px, py) = max(strips, key=lambda s: s[0])
    if room < 4:
        fail("no room beside the program's window to move the pointer to")

    def outside():
        layout = read_layout() or []
        fr = next((c for c in layout if c.get("kind") == "frame"), None)
        if fr is None:
            return None
        m = fr.get("mouse")
        return True if m is None or not (0 <= m[0] < fr["w"] and 0 <= m[1] < fr["h"]) else None
    end = time.monotonic() + LIMIT
    while True:
        # A nudge there and back, as move() gives, so SDL hears of the motion.
        xdotool("mousemove", int(px), int(py), "mousemove_relative", "1", "0", "mousemove_relative", "--", "-1", "0")
        again = time.monotonic() + 2
        while time.monotonic() < again:
            if outside():
                return
            time.sleep(0.05)
        if time.monotonic() > end:
            fail("timed out waiting for the pointer to be off the window")


def read_requests():
    try:
        with open(os.environ["REQUEST_LOG"], encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.endswith("\n")]
    except FileNotFoundError:
        return []


def main():
    p = argparse.ArgumentParser()
    p.add_argument("command")
    p.add_argument("rest", nargs="*")
    p.add_argument("--kind")
    p.add_argument("--window")
    p.add_argument("--text")
    p.add_argument("--nth", type=int, default=0)
    p.add_argument("--table")
    p.add_argument("--row", type=int)
    p.add_argument("--double", action="store_true")
    p.add_argument("--right", action="store_true")
    p.add_argument("--replace", action="store_true")
    p.add_argument("--end", action="store_true")
    p.add_argument("--disabled", action="store_true")
    p.add_argument("--middle", action="store_true")
    p.add_argument("--click", action="store_true")
    p.add_argument("--contains")
    p.add_argument("--body")
    p.add_argument("--count", type=int, default=1)
    p.add_argument("--until")
    args = p.parse_args()
    cmd, rest = args.command, args.rest

    if cmd == "request":
        if len(rest) != 2:
            fail("request METHOD PATH")
        method, path = rest

        def seen():
            hits = [r for r in read_requests() if r["method"] == method and re.fullmatch(path, r["path"])
                    and (args.body is None or args.body in json.dumps(r["body"], ensure_ascii=False))]
            return hits if len(hits) >= args.count else None
        hits = until("%s %s to reach the server" % (method, path), seen)
        print(json.dumps(hits[-1]["body"], ensure_ascii=False))
        return
    if cmd == "key":
        xdotool("key", "--delay", 60, *rest)
        return
    if cmd in ("cell", "find-cell"):
        if len(rest) != 3:
            fail(cmd + " TABLE COLUMN ROW|TEXT")
        table, column = rest[0], rest[1]
        if cmd == "cell":
            row = int(rest[2])
            what = "row %d of column '%s' in table '%s'" % (row, column, table)
        else:
            def first_row(layout):
                col = column_index(layout, table, column)
                rows = [c["row"] for c in layout if c.get("kind") == "cell" and c["table"] == table
                        and c["col"] == col and rest[2] in c["text"]]
                return min(rows) if rows else None
            row = until("'%s' in column '%s' of table '%s'" % (rest[2], column, table),
                        lambda: first_row(read_layout() or []))
            what = "row %d of column '%s' in table '%s'" % (row, column, table)
        find = cell_finder(table, column, row)
        if args.contains is not None:
            base = find
            find = lambda layout: (lambda c: c if c and args.contains in c["text"] else None)(base(layout))
        if args.click:
            hover_and_click(find, what)
        cell = until(what, lambda: find(read_layout() or []))
        print(row if cmd == "find-cell" else cell["text"])
        return

    if cmd == "reach-all":
        if len(rest) != 1:
            fail("reach-all ROOT")
        print(reach_all(rest[0]))
        return
    if cmd == "focus":
        layout = until("a layout", lambda: (lambda l: l if l and any(w.get("kind") == "window" for w in l) else None)(
            read_layout()))
        windows = [w for w in layout if w.get("kind") == "window"]
        rects = [c["rect"] for c in layout if "rect" in c and c.get("kind") != "window"] + \
                [w["rect"] for w in windows[1:]]
        r = windows[0]["rect"]
        for fy in (0.97, 0.03, 0.5, 0.8, 0.2):
            for fx in (0.97, 0.03, 0.5, 0.8, 0.2):
                p = (r[0] + (r[2] - r[0]) * fx, r[1] + (r[3] - r[1]) * fy)
                if not any(q[0] - 4 <= p[0] <= q[2] + 4 and q[1] - 4 <= p[1] <= q[3] + 4 for q in rects):
                    move(p)
                    xdotool("click", 1)
                    return
        fail("no empty spot to click for the focus")
    if cmd == "frame":
        f = until("a layout", lambda: next((c for c in (read_layout() or []) if c.get("kind") == "frame"), None))
        print(f["x"], f["y"], f["w"], f["h"])
        return
    if cmd == "away":
        away()
        return
    if cmd == "ids":
        layout = until("a layout", read_layout)
        seen, clashes = {}, []
        for c in layout:
            # A date picker's record repeats its button's.
            if "id" not in c or c["kind"] == "date" or not c["id"]:
                continue
            key = (c["window"], c["id"])
            if key in seen:
                clashes.append("%s: %s '%s' and %s '%s'" % (c["window"], seen[key]["kind"], seen[key]["name"],
                                                            c["kind"], c["name"]))
            else:
                seen[key] = c
        if clashes:
            fail("controls sharing an id:\n  " + "\n  ".join(clashes))
        return
    if cmd == "inside":
        if len(rest) != 1:
            fail("inside WINDOW")
        end = time.monotonic() + LIMIT
        while True:
            layout = read_layout() or []
            f = frame_rect(layout)
            w = next((w for w in layout if w.get("kind") == "window" and w["name"].startswith(rest[0])), None)
            rects = [] if w is None else [w["rect"]] + ([w["close"]] if "close" in w else [])
            if w is not None and all(f[0] <= r[0] and f[1] <= r[1] and r[2] <= f[2] and r[3] <= f[3] for r in rects):
                print(" ".join(str(int(round(v))) for v in w["rect"]))
                return
            if time.monotonic() > end:
                fail("timed out waiting for the window '%s' whole inside %s: %s" % (
                    rest[0], f, "not drawn" if w is None else "at %s, its close button at %s" % (w["rect"], w.get("close"))))
            time.sleep(0.05)
    if cmd in ("close", "window", "gone-window"):
        if len(rest) != 1:
            fail(cmd + " WINDOW")

        def drawn(layout):
            return next((w for w in layout if w.get("kind") == "window" and w["name"].startswith(rest[0])), None)
        if cmd == "gone-window":
            until("no window '%s'" % rest[0], lambda: True if (lambda l: l is not None and drawn(l) is None)(
                read_layout()) else None)
            return
        w = until("the window '%s'" % rest[0], lambda: drawn(read_layout() or []))
        if cmd == "window":
            print(" ".join(str(int(round(v))) for v in w["rect"]))
        if cmd == "close":
            if "close" not in w:
                fail("the window '%s' has no close button" % rest[0])
            # Again while it stays (a click may be lost on a busy machine), from where its
            # button is drawn then: a window that has gone gets no click.
            end = time.monotonic() + LIMIT
            while True:
                layout = read_layout()
                w = drawn(layout) if layout is not None else w
                if w is None:
                    return
                if "close" in w:
                    move(centre(w["close"]))
                    xdotool("click", 1)
                again = time.monotonic() + 2
                while time.monotonic() < again:
                    layout = read_layout()
                    if layout is not None and drawn(layout) is None:
                        return
                    time.sleep(0.05)
                if time.monotonic() > end:
                    fail("timed out waiting for the window '%s' to close" % rest[0])
        return
    if not rest:
        fail(cmd + " needs a NAME")
    args.name = rest[0]
    find, what = control_finder(args), describe(args)
    if cmd == "wait":
        item, pt = scroll_into_view(find, what)
        print("%d %d" % (round(pt[0]), round(pt[1])))
    elif cmd == "seen":
        def whole(layout):
            c = find(layout) if layout else None
            return c if c is not None and c.get("visible") == c["rect"] and clickable(layout, c) else None
        until(what + " to be drawn whole", lambda: whole(read_layout()))
    elif cmd == "scroll":
        scroll_into_view(find, what)
    elif cmd == "hover":
        def hovered():
            c = find(read_layout() or [])
            return c if c and c.get("hovered") else None
        end = time.monotonic() + LIMIT
        while True:
            # Again from where it is drawn now, as a motion is now and then missed under Xvfb.
            item, p = scroll_into_view(find, what)
            move(p)
            again = time.monotonic() + 2
            while time.monotonic() < again and hovered() is None:
                time.sleep(0.05)
            if hovered() is not None:
                break
            if time.monotonic() > end:
                fail("timed out waiting for %s to be hovered" % what)
    elif cmd == "gone":
        until(what + " to go away", lambda: True if (lambda l: l is not None and find(l) is None)(read_layout()) else None)
    elif cmd == "text":
        c = until(what, lambda: find(read_layout() or []))
        # A button shows its name: its text is the name's visible part.
        print(c["text"] or c["name"].split("##")[0])
    elif cmd == "click" and args.until:
        # Again while the control is still there and what it brings is not: on a busy machine
        # a click now and then never reaches the toolkit.
        goal = argparse.Namespace(name=args.until, kind=None, text=None, window=None, table=None, row=None)
        brought = lambda: (lambda l: True if l is not None and controls(l, goal) else None)(read_layout())
        end = time.monotonic() + LIMIT
        while True:
            hover_and_click(find, what)
            again = time.monotonic() + 3
            while time.monotonic() < again and brought() is None:
                time.sleep(0.05)
            if brought() is not None:
                break
            layout = read_layout()
            if layout is not None and find(layout) is None:
                until("'%s' after clicking %s" % (args.until, what), brought)
                break
            if time.monotonic() > end:
                fail("timed out waiting for %s to bring '%s'" % (what, args.until))
    elif cmd == "click":
        hover_and_click(find, what, clicks=2 if args.double else 1, button=3 if args.right else 1,
                        disabled=args.disabled, middle=args.middle)
    elif cmd == "type":
        if len(rest) != 2:
            fail("type NAME TEXT")
        click_until(find, what, "take the keyboard", lambda: (lambda c: c if c and c.get("active") else None)(
            find(read_layout() or [])))
        if args.replace:
            xdotool("key", "--delay", 60, "ctrl+a", "BackSpace")
        if args.end:
            xdotool("key", "--delay", 60, "End")
        xdotool("type", "--delay", 25, rest[1])
        item = find(read_layout() or [])
        if item is not None and item["kind"] == "input":
            def holds():
                c = find(read_layout() or [])
                if c is None:
                    return None
                ok = c["text"] == rest[1] if args.replace else rest[1] in c["text"]
                return c if ok else None
            until(what + " to hold what was typed", holds)
    else:
        fail("unknown command " + cmd)


if __name__ == "__main__":
    main()
