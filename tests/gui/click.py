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
                drag, date (a date picker's button, named by its id), group (a navigation group)
  --window W    the ImGui window (or its root) whose name starts with W
  --text T      a part of the control's text (a check box's caption, a field's value)
  --table T --row N   drawn in row N (0-based) of the table or list T ("ans_list",
                "users_grid"): a row's own "Επεξεργασία"
  --nth N       the N-th match (0-based, in drawing order)

Commands (each exits non-zero with a message when WAIT_LIMIT passes):
  wait NAME            the control is drawn and can be clicked; prints "x y" (window coordinates)
  seen NAME            the control is drawn whole in view, with no input sent to bring it there
  gone NAME            no such control is drawn
  click NAME           [--double] [--right] pointer onto it, hovered, click
  type NAME TEXT       click the field, wait until it has the keyboard, [--replace] select all
                       and delete first, type TEXT, then (kind input) wait for its value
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
  close WINDOW         clicks the close button of the window whose name starts with WINDOW
  window WINDOW        waits until such a window is drawn and prints its rectangle "x0 y0 x1 y1"
                       (window coordinates, for png_check); `gone-window WINDOW` until none is
  reach-all ROOT       scrolls every control drawn in the window ROOT (and its children) into
                       view in turn, failing on the first that cannot be brought into view
  focus                clicks a spot of the backmost window that holds no control: without a
                       window manager SDL takes the keyboard focus (and the toolkit the pointer)
                       only from a click
  frame                prints the window's client area "x y w h" (screen coordinates)
"""
import argparse
import json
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


def until(what, check, limit=None):
    """Calls check() every 0.1 s until it returns something other than None."""
    end = time.monotonic() + (LIMIT if limit is None else limit)
    while True:
        got = check()
        if got is not None:
            return got
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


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


def clickable(layout, item):
    """The point to click, when the item is in view and nothing covers it."""
    v = item.get("visible")
    if item.get("disabled"):
        return None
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
    xdotool("mousemove", "--window", os.environ["XWIN"], int(round(point[0])), int(round(point[1])))


def window_of(layout, item):
    for w in layout:
        if w.get("kind") == "window" and w["name"] == item.get("window"):
            return w
    return None


def wheel_point(layout, window):
    """A point of the window that no window drawn above it (a child, a popup) covers."""
    windows = [w for w in layout if w.get("kind") == "window"]
    at = next(i for i, w in enumerate(windows) if w is window)
    r = window["rect"]
    for fy in (0.5, 0.3, 0.7, 0.1, 0.9):
        for fx in (0.5, 0.3, 0.7, 0.1, 0.9):
            p = (r[0] + (r[2] - r[0]) * fx, r[1] + (r[3] - r[1]) * fy)
            if not any(o["rect"][0] <= p[0] < o["rect"][2] and o["rect"][1] <= p[1] < o["rect"][3]
                       for o in windows[at + 1:] if not o.get("tooltip")):
                return p
    return centre(r)


def scroll_into_view(find, what):
    """Wheels the item's window until the item can be clicked; returns (item, point)."""
    end = time.monotonic() + LIMIT
    while True:
        layout = read_layout()
        item = find(layout) if layout else None
        if item is not None:
            p = clickable(layout, item)
            if p is not None:
                return item, p
            w = window_of(layout, item)
            if w is not None:
                wr, ir, clip = w["rect"], item["rect"], item.get("visible")
                # The wheel goes to the window under the pointer: the item's own. The move
                # and the wheel go in one call, so SDL reports them together.
                wp = wheel_point(layout, w)
                at = ["mousemove", "--window", os.environ["XWIN"], int(round(wp[0])), int(round(wp[1]))]
                if clip:
                    sideways = ir[0] < clip[0] or ir[2] > clip[2] + 1
                    forward = ir[0] >= clip[0] if sideways else ir[1] >= clip[1]
                elif ir[1] >= wr[3] or ir[3] <= wr[1]:
                    sideways, forward = False, ir[1] >= wr[3]
                else:
                    sideways, forward = True, ir[0] >= wr[2]
                before = ir[:]
                if sideways:
                    xdotool(*at, "keydown", "shift", "click", "5" if forward else "4", "keyup", "shift")
                else:
                    xdotool(*at, "click", "5" if forward else "4")
                # The frame that moved it comes before the next look.
                until("a scroll of " + what, lambda: moved(find, before))
        if time.monotonic() > end:
            fail("timed out waiting for %s to be drawn in view" % what)
        time.sleep(0.1)


def moved(find, before):
    layout = read_layout()
    item = find(layout) if layout else None
    if item is None or item["rect"] != before or clickable(layout, item) is not None:
        return True
    return None


def hover_and_click(find, what, clicks=1, button=1):
    # Moves and clicks in one go: under Xvfb SDL sees the pointer's new place with the
    # button press (a bare move is not always reported), and the press lands where it is.
    item, p = scroll_into_view(find, what)
    xdotool("mousemove", "--window", os.environ["XWIN"], int(round(p[0])), int(round(p[1])),
            "click", "--repeat", clicks, "--delay", 80, button)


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
    p.add_argument("--click", action="store_true")
    p.add_argument("--contains")
    p.add_argument("--body")
    p.add_argument("--count", type=int, default=1)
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
        layout = until("a layout", read_layout)
        wanted = []
        for c in layout:
            if c.get("kind") in ("frame", "window", "cell", "header", "label", "date") or c.get("root") != rest[0]:
                continue
            key = (c["kind"], c["name"], c.get("text"), c["window"])
            wanted.append(key + (sum(1 for k in wanted if k[:4] == key),))
        for kind, name, text, window, nth in wanted:
            def find(l, kind=kind, name=name, text=text, window=window, nth=nth):
                same = [c for c in l if c.get("kind") == kind and c.get("name") == name and c.get("text") == text
                        and c.get("window") == window]
                return same[nth] if len(same) > nth else None
            scroll_into_view(find, "the %s '%s' in %s" % (kind, name, window))
        print(len(wanted))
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
            move(centre(w["close"]))
            xdotool("click", 1)
            until("the window '%s' to close" % rest[0], lambda: True if (lambda l: l is not None and drawn(l) is None)(
                read_layout()) else None)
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
    elif cmd == "gone":
        until(what + " to go away", lambda: True if (lambda l: l is not None and find(l) is None)(read_layout()) else None)
    elif cmd == "text":
        c = until(what, lambda: find(read_layout() or []))
        # A button shows its name: its text is the name's visible part.
        print(c["text"] or c["name"].split("##")[0])
    elif cmd == "click":
        hover_and_click(find, what, clicks=2 if args.double else 1, button=3 if args.right else 1)
    elif cmd == "type":
        if len(rest) != 2:
            fail("type NAME TEXT")
        hover_and_click(find, what)
        until(what + " to take the keyboard", lambda: (lambda c: c if c and c.get("active") else None)(
            find(read_layout() or [])))
        if args.replace:
            xdotool("key", "--delay", 60, "ctrl+a", "BackSpace")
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
