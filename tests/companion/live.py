"""The live snapshot and call actions:

    GET  /live                  the current snapshot (DIR/live.json at start, {} when missing)
    POST /live/action           records the action body; answers {"detail": "<action> OK"}
Test control (loopback only):
    POST /_test/live            the body becomes the snapshot
    POST /_test/live/delay      {"seconds": s}: the next GET /live answers after s seconds
    POST /_test/live/hold       the next GET /live waits until /_test/live/release (60 s at most)
    POST /_test/live/release    lets a held GET /live answer
    POST /_test/live/refuse     {"status": n, "error": text}: the next POST /live/action is
                                recorded but answers n (409 when missing) with {"error": text}
                                ("Η ενέργεια απορρίφθηκε" when missing; no member when null)
    GET  /_test/live/held       {"count": GET /live requests waiting to be released}
    GET  /_test/live/actions    {"items": [every action body, in order]}
    GET  /_test/live/polls      {"count": GET /live requests answered so far}
"""
import copy
import json
import os
import threading
import time


class Live:
    def __init__(self, demo):
        self.lock = threading.Lock()
        try:
            with open(os.path.join(demo, "live.json"), encoding="utf-8") as f:
                self.snapshot = json.load(f)
        except (OSError, ValueError):
            self.snapshot = {}
        self.actions = []
        self.delay = 0.0
        self.polls = 0
        self.hold_next = False
        self.released = threading.Event()
        self.held = 0
        self.refuse_next = None  # (status, reply body) of the next action


def live(state):
    with state.lock:
        if "live" not in state.features:
            state.features["live"] = Live(state.demo)
        return state.features["live"]


def route(h, state, method, sub, body, user):
    lv = live(state)
    if sub.startswith("/_test/live"):
        if h.client_address[0] not in ("127.0.0.1", "::1"):
            return False
        if method == "POST" and sub == "/_test/live":
            with lv.lock:
                lv.snapshot = body
            h.reply(200, {"ok": True})
            return True
        if method == "POST" and sub == "/_test/live/delay":
            seconds = body.get("seconds", 0) if isinstance(body, dict) else 0
            with lv.lock:
                lv.delay = float(seconds) if isinstance(seconds, (int, float)) else 0.0
            h.reply(200, {"ok": True})
            return True
        if method == "POST" and sub == "/_test/live/hold":
            with lv.lock:
                lv.hold_next = True
                lv.released.clear()
            h.reply(200, {"ok": True})
            return True
        if method == "POST" and sub == "/_test/live/release":
            lv.released.set()
            h.reply(200, {"ok": True})
            return True
        if method == "POST" and sub == "/_test/live/refuse":
            body = body if isinstance(body, dict) else {}
            status = body.get("status", 409)
            if not isinstance(status, int) or isinstance(status, bool) or not 400 <= status <= 599:
                h.reply(400, {"error": "status: 400 έως 599"})
                return True
            text = body.get("error", "Η ενέργεια απορρίφθηκε")
            with lv.lock:
                lv.refuse_next = (status, {} if text is None else {"error": text})
            h.reply(200, {"ok": True})
            return True
        if method == "GET" and sub == "/_test/live/held":
            with lv.lock:
                h.reply(200, {"count": lv.held})
            return True
        if method == "GET" and sub == "/_test/live/actions":
            with lv.lock:
                h.reply(200, {"items": copy.deepcopy(lv.actions)})
            return True
        if method == "GET" and sub == "/_test/live/polls":
            with lv.lock:
                h.reply(200, {"count": lv.polls})
            return True
        return False
    if method == "GET" and sub == "/live":
        with lv.lock:
            delay, lv.delay = lv.delay, 0.0
            hold, lv.hold_next = lv.hold_next, False
        if delay > 0:
            time.sleep(delay)
        if hold:
            with lv.lock:
                lv.held += 1
            lv.released.wait(60)
            with lv.lock:
                lv.held -= 1
        with lv.lock:
            lv.polls += 1
            h.reply(200, copy.deepcopy(lv.snapshot))
        return True
    if method == "POST" and sub == "/live/action":
        with lv.lock:
            lv.actions.append(body)
            refused, lv.refuse_next = lv.refuse_next, None
        if refused:
            h.reply(*refused)
            return True
        kind = body.get("action", "") if isinstance(body, dict) else ""
        h.reply(200, {"detail": "%s OK" % kind})
        return True
    return False
