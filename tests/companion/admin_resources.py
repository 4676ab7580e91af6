"""Administration resources, kept in memory and seeded from DIR/admin_{name}.json:

    GET  /{name}          {"items": [...]} ("settings": {"items": {...}})
    POST /{name}          saves the body as a record: replaces the record with its "id", or adds
                          it with a new id; answers {"id": n} (settings: replaces the record)
    POST /{name}/delete   {"id": n} removes that record; answers {"detail": "deleted"}
    GET  /_test/admin/{name}   (loopback only) the resource as stored, for checks

Resources with further rules (sending a schedule, testing a caller-name source) have their own
modules; they share this store through `store(state)`.
"""
import copy
import json
import os
import re
import threading

NAMES = ("saved", "schedules", "templates", "sendlog", "shifts", "users", "activity", "settings")
WRITABLE = ("saved", "schedules", "templates", "shifts", "users", "settings")


class Store:
    def __init__(self, demo):
        self.lock = threading.Lock()
        self.data = {}
        for name in NAMES:
            try:
                with open(os.path.join(demo, "admin_%s.json" % name), encoding="utf-8") as f:
                    value = json.load(f)
            except (OSError, ValueError):
                value = {}
            items = value.get("items") if isinstance(value, dict) else None
            if name == "settings":
                self.data[name] = items if isinstance(items, dict) else {}
            else:
                self.data[name] = items if isinstance(items, list) else []

    def get(self, name):
        with self.lock:
            return {"items": copy.deepcopy(self.data[name])}

    def save(self, name, record):
        with self.lock:
            if name == "settings":
                self.data[name] = record
                return {"ok": True}
            items = self.data[name]
            rid = record.get("id")
            if isinstance(rid, int) and not isinstance(rid, bool):
                for i, old in enumerate(items):
                    if old.get("id") == rid:
                        items[i] = record
                        return {"id": rid}
            ids = [r.get("id") for r in items if isinstance(r.get("id"), int)]
            record = dict(record, id=max(ids, default=0) + 1)
            items.append(record)
            return {"id": record["id"]}

    def delete(self, name, rid):
        with self.lock:
            before = len(self.data[name])
            self.data[name] = [r for r in self.data[name] if r.get("id") != rid]
            return before != len(self.data[name])


def store(state):
    with state.lock:
        if "admin" not in state.features:
            state.features["admin"] = Store(state.demo)
        return state.features["admin"]


def route(h, state, method, sub, body, user):
    m = re.fullmatch(r"/(?:_test/admin/)?([a-z]+)(/delete)?", sub)
    if not m or m.group(1) not in NAMES:
        return False
    name, delete = m.group(1), m.group(2)
    if sub.startswith("/_test/"):
        if method != "GET" or delete or h.client_address[0] not in ("127.0.0.1", "::1"):
            return False
        h.reply(200, store(state).get(name))
        return True
    if method == "GET" and not delete:
        h.reply(200, store(state).get(name))
        return True
    if method != "POST" or name not in WRITABLE:
        return False
    if not isinstance(body, dict):
        h.reply(400, {"error": "Μη έγκυρο σώμα"})
        return True
    if delete:
        rid = body.get("id")
        if not isinstance(rid, int) or isinstance(rid, bool) or not store(state).delete(name, rid):
            h.reply(404, {"error": "Δεν βρέθηκε"})
        else:
            h.reply(200, {"detail": "deleted"})
        return True
    h.reply(200, store(state).save(name, body))
    return True
