"""Administration requests with rules of their own, on the store of admin_resources:

    POST /schedules/send   {"id": n}: "sends" that schedule now: a send-log entry is added
                           and the schedule's "last_run" set; answers {"detail": "..."};
                           404 for an id no schedule has
    POST /phonebook/test   tries the caller-name sources of the body (never stored): a
                           database with a server and a password (typed, or stored on the
                           server) answers with a sample, one without a password with a
                           login error; a share answers with its contacts
Test control (loopback only):
    GET  /_test/phonebook/tests   {"items": [every test body, in order]}
"""
import copy
import threading
import time

from companion.admin_resources import store

_lock = threading.Lock()
_tests = []


def _text(body, key):
    value = body.get(key)
    return value if isinstance(value, str) else ""


def _send(h, state, body):
    rid = body.get("id") if isinstance(body, dict) else None
    if not isinstance(rid, int) or isinstance(rid, bool):
        h.reply(400, {"error": "Μη έγκυρο πρόγραμμα"})
        return
    s = store(state)
    with s.lock:
        schedule = next((r for r in s.data["schedules"] if r.get("id") == rid), None)
        if schedule is None:
            h.reply(404, {"error": "Άγνωστο πρόγραμμα"})
            return
        names = {r.get("id"): r.get("name", "") for r in s.data["saved"]}
        reports = [names.get(i, "#%s" % i) for i in schedule.get("report_ids") or []]
        recipients = [r for r in schedule.get("recipients") or [] if isinstance(r, str)]
        now = time.strftime("%Y-%m-%d %H:%M:%S")
        detail = "%d παραλήπτες, %d αναφορές" % (len(recipients), len(reports))
        schedule["last_run"] = now
        s.data["sendlog"].insert(0, {"ts": now, "name": schedule.get("name", ""),
                                     "recipients": ", ".join(recipients), "reports": ", ".join(reports),
                                     "status": "ok", "detail": detail})
    h.reply(200, {"detail": detail})


def _phonebook_test(h, state, body):
    body = body if isinstance(body, dict) else {}
    with _lock:
        _tests.append(copy.deepcopy(body))
    s = store(state)
    with s.lock:
        stored = dict(s.data["settings"])
    reply = {"sample": [], "numbers": 0, "seconds": 0.8}
    mysql = _text(body, "pb_type") == "mysql"
    if _text(body, "pb_server"):
        reply["server"] = "MySQL 8.0.36 (Ubuntu)" if mysql else "Microsoft SQL Server 2019 (RTM-CU22) - 15.0.4322.2"
        has_password = _text(body, "pb_password") or stored.get("pb_password") or stored.get("pb_password_set") == "1"
        if has_password:
            reply.update({"sql_error": None, "rows": None, "read": 50, "sql_numbers": 80})
            reply["sample"] = [{"number": "2101234567", "name": "Παπαδόπουλος Γ."},
                               {"number": "6944123456", "name": "Αλεξίου Μ."}]
            reply["numbers"] += 80
        else:
            user = _text(body, "pb_user")
            prefix = "MySQL: " if mysql else "MS-SQL: "
            reply["sql_error"] = prefix + "Login failed for user '%s'." % user
    if _text(body, "pb2_share"):
        reply.update({"csv_rows": 120, "csv_numbers": 118, "csv_new": 3, "csv_error": None})
        reply["numbers"] += 118
    h.reply(200, reply)


def route(h, state, method, sub, body, user):
    if sub == "/_test/phonebook/tests":
        if method != "GET" or h.client_address[0] not in ("127.0.0.1", "::1"):
            return False
        with _lock:
            h.reply(200, {"items": copy.deepcopy(_tests)})
        return True
    if method == "POST" and sub == "/schedules/send":
        _send(h, state, body)
        return True
    if method == "POST" and sub == "/phonebook/test":
        _phonebook_test(h, state, body)
        return True
    return False
