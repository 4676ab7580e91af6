"""Administration resources, kept in memory and seeded from DIR/admin_{name}.json:

    GET  /{name}          {"items": [...]} ("settings": {"items": {...}})
    POST /{name}          saves the body as a record: replaces the record with its "id", or adds
                          it with a new id; answers {"id": n} (settings: replaces the record)
    POST /{name}/delete   {"id": n} removes that record; answers {"detail": "deleted"}
    GET  /_test/admin/{name}   (loopback only) the resource as stored, for checks
    POST /_test/admin/password (loopback only) {"username", "password"} -> {"matches": bool}

Shifts and users are checked as the real server checks them, answering 400 with an "error"
text: a shift needs a name, "HH:MM" times and weekdays 0 to 6; a new account a user name of
3 to 64 characters from A-Z a-z 0-9 . _ - that is not taken, and a password of at least 8
characters (a stored account keeps its password when none is sent, and its user name).
Passwords are kept apart from the records, salted and hashed, and never answered. Only a
user who may act on calls may give that right (403 otherwise).

Resources with further rules (sending a schedule, testing a caller-name source) have their own
modules; they share this store through `store(state)`.
"""
import copy
import hashlib
import hmac
import json
import os
import re
import secrets
import threading

NAMES = ("saved", "schedules", "templates", "sendlog", "shifts", "users", "activity", "settings")
WRITABLE = ("saved", "schedules", "templates", "shifts", "users", "settings")
TIME = re.compile(r"^([01][0-9]|2[0-3]):[0-5][0-9]$")
USERNAME = re.compile(r"^[A-Za-z0-9._-]{3,64}$")


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def hash_password(salt, password):
    return hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, 1000)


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
        self.passwords = {}  # user id -> (salt, hash)
        for record in self.data["users"]:
            record.pop("password", None)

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

    def check_shift(self, record):
        if not str(record.get("name") or "").strip():
            return "Συμπληρώστε το όνομα της βάρδιας"
        for key in ("start_time", "end_time"):
            if not isinstance(record.get(key), str) or not TIME.match(record[key]):
                return "Μη έγκυρη ώρα: %s" % json.dumps(record.get(key), ensure_ascii=False)
        days = record.get("weekdays")
        if not isinstance(days, list) or not all(is_int(d) and 0 <= d <= 6 for d in days):
            return "Μη έγκυρες ημέρες"
        return None

    def save_user(self, record, acting):
        """Checks and stores an account; returns (status, reply)."""
        record = dict(record)
        password = record.pop("password", None)
        with self.lock:
            users = self.data["users"]
            rid = record.get("id")
            old = next((u for u in users if is_int(rid) and u.get("id") == rid), None)
            if rid is not None and old is None:
                return 404, {"error": "Δεν βρέθηκε"}
            if password is not None and (not isinstance(password, str) or len(password) < 8):
                return 400, {"error": "Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες"}
            if old is None:
                name = record.get("username")
                if not isinstance(name, str) or not USERNAME.match(name):
                    return 400, {"error": "Μη έγκυρο όνομα χρήστη"}
                if any(u.get("username") == name for u in users):
                    return 400, {"error": "Το όνομα χρήστη υπάρχει ήδη"}
                if password is None:
                    return 400, {"error": "Συμπληρώστε τον κωδικό"}
            else:
                record["username"] = old.get("username")
            actor = next((u for u in users if u.get("username") == acting), {})
            grants = record.get("can_act") is True and (old is None or old.get("can_act") is not True)
            if grants and actor.get("can_act") is not True:
                return 403, {"error": "Μόνο χρήστης με δικαίωμα ενεργειών σε κλήσεις μπορεί να το δώσει"}
            if old is None:
                ids = [u.get("id") for u in users if is_int(u.get("id"))]
                record["id"] = max(ids, default=0) + 1
                users.append(record)
            else:
                users[users.index(old)] = record
            if password is not None:
                salt = secrets.token_bytes(16)
                self.passwords[record["id"]] = (salt, hash_password(salt, password))
            return 200, {"id": record["id"]}

    def password_matches(self, username, password):
        with self.lock:
            user = next((u for u in self.data["users"] if u.get("username") == username), None)
            entry = self.passwords.get(user.get("id")) if user else None
        if entry is None or not isinstance(password, str):
            return False
        return hmac.compare_digest(entry[1], hash_password(entry[0], password))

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
    if sub == "/_test/admin/password":
        if method != "POST" or h.client_address[0] not in ("127.0.0.1", "::1"):
            return False
        body = body if isinstance(body, dict) else {}
        h.reply(200, {"matches": store(state).password_matches(body.get("username"), body.get("password"))})
        return True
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
        if name == "users":
            h.reply(403, {"error": "Οι λογαριασμοί δεν διαγράφονται"})
        elif not is_int(rid) or not store(state).delete(name, rid):
            h.reply(404, {"error": "Δεν βρέθηκε"})
        else:
            h.reply(200, {"detail": "deleted"})
        return True
    if name == "users":
        h.reply(*store(state).save_user(body, user))
        return True
    if name == "shifts":
        problem = store(state).check_shift(body)
        if problem:
            h.reply(400, {"error": problem})
            return True
    h.reply(200, store(state).save(name, body))
    return True
