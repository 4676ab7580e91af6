#!/usr/bin/env python3
"""A stand-in companion server for integration and interface tests.

HTTPS on 127.0.0.1 only, with a self-signed certificate made at start (openssl command
line, in a temporary folder that is removed once the certificate is loaded). The port is
chosen by the system. The first two lines on stdout are

    PORT <n>
    FINGERPRINT <AA:BB:...>       SHA-256 of the certificate's DER, 32 upper-case hex pairs

after which the server runs until it is terminated (SIGTERM or SIGINT) or its parent
process goes away.

Usage: python3 tests/companion_server.py --demo DIR [--log FILE]

With --log, every request is appended to FILE as it arrives, one JSON object a line:
{"method", "path" (with its query), "body" (the parsed JSON, or null)}; a "password" member
of a body is written as "***". Tests wait for a line there to see what the client sent.

Every path lies under /orvanta-api, as the client sends it:
    POST /login          {"username", "password"} -> {"token", "name"}; 401 on a wrong pair
    POST /logout         ends the session of the bearer token
    GET  /meta           DIR/meta.json ({} when missing)
    GET  /me             the logged-in user: {"username", "name", "can_act"}
    POST /report         DIR/{type}.json by the body's "type" ({} when missing)
    POST /report/pdf     a small PDF whose comment line holds the posted body (compact,
                         sorted keys), named "{type}_{from}.pdf"; 400 for a bad "type"
Every request but /login needs "Authorization: Bearer <token>" from a login; without it,
or with an unknown token, the answer is 401 with an "error" text.

Further resources are served by the modules in tests/companion/ (one per feature, each with
`route(handler, state, method, sub, body, user)` that answers and returns True when the path is
its own); they are found and loaded at start.

Test control (accepted from loopback only):
    POST /orvanta-api/_test/expire   the next request, whatever it is, answers 401 with
                                     an "error" text, as an expired session does
"""
import argparse
import hashlib
import hmac
import json
import os
import re
import secrets
import signal
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import importlib
import pkgutil
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import quote, urlsplit

PREFIX = "/orvanta-api"

# Test users: user name -> (password, display name, may act on calls).
USERS = {
    "maria": ("secret", "Μαρία Π.", True),
    "nikos": ("viewer", "Νίκος Κ.", False),
}

EXPIRED_TEXT = "Η συνεδρία έληξε"
NO_SESSION_TEXT = "Απαιτείται σύνδεση"
BAD_LOGIN_TEXT = "Λάθος όνομα χρήστη ή κωδικός"
REPORT_TYPE = re.compile(r"^[a-z0-9_]{1,64}$")  # a report key, never a path


class State:
    def __init__(self, demo):
        self.demo = demo
        self.lock = threading.Lock()
        self.tokens = {}  # token -> user name
        self.expire_next = False
        self.features = {}  # module name -> that module's own state
        self.log_path = None  # --log: the request log


def feature_routes():
    """The route functions of tests/companion/*.py, in file-name order."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "companion")
    if not os.path.isdir(folder):
        return []
    sys.path.insert(0, os.path.dirname(folder))
    mods = sorted(m.name for m in pkgutil.iter_modules([folder]))
    return [importlib.import_module("companion." + m).route for m in mods]


ROUTES = feature_routes()


def make_certificate(folder):
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=localhost",
         "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def fingerprint(cert_path):
    with open(cert_path, encoding="ascii") as f:
        der = ssl.PEM_cert_to_DER_cert(f.read())
    digest = hashlib.sha256(der).hexdigest().upper()
    return ":".join(digest[i:i + 2] for i in range(0, len(digest), 2))


def hide_passwords(value):
    if isinstance(value, dict):
        return {k: "***" if k == "password" else hide_passwords(v) for k, v in value.items()}
    if isinstance(value, list):
        return [hide_passwords(v) for v in value]
    return value


def log_request(state, method, path, body):
    if not state.log_path:
        return
    line = json.dumps({"method": method, "path": path, "body": hide_passwords(body)}, ensure_ascii=False)
    with state.lock:
        with open(state.log_path, "a", encoding="utf-8") as f:
            f.write(line + "\n")


def read_demo(state, name):
    path = os.path.join(state.demo, name + ".json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return {}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "OrvantaStandIn/1"
    timeout = 60  # idle keep-alive connections are closed after this

    def log_message(self, format, *args):  # quiet: tests read stdout
        pass

    def setup(self):
        super().setup()
        try:
            self.request.do_handshake()
        except (ssl.SSLError, OSError):
            self.close_connection = True
            self.rfile = open(os.devnull, "rb")  # nothing to read: handle() ends at once

    def do_GET(self):
        self.route("GET")

    def do_POST(self):
        self.route("POST")

    def reply(self, status, value):
        body = json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length > 0 else b""
        if not raw:
            return None
        return json.loads(raw.decode("utf-8"))

    def session_user(self, state):
        auth = self.headers.get("Authorization") or ""
        if not auth.startswith("Bearer "):
            return None
        with state.lock:
            return state.tokens.get(auth[len("Bearer "):])

    def route(self, method):
        state = self.server.state
        path = urlsplit(self.path).path
        try:
            body = self.read_body()
        except (ValueError, UnicodeDecodeError):
            log_request(state, method, self.path, None)
            return self.reply(400, {"error": "Μη έγκυρο JSON"})
        log_request(state, method, self.path, body)
        if not (path == PREFIX or path.startswith(PREFIX + "/")):
            return self.reply(404, {"error": "Άγνωστη διαδρομή"})
        sub = path[len(PREFIX):]

        if method == "POST" and sub == "/_test/expire":
            if self.client_address[0] not in ("127.0.0.1", "::1"):
                return self.reply(403, {"error": "Μόνο από τον ίδιο υπολογιστή"})
            with state.lock:
                state.expire_next = True
            return self.reply(200, {"ok": True})

        with state.lock:
            expired, state.expire_next = state.expire_next, False
        if expired:
            return self.reply(401, {"error": EXPIRED_TEXT})

        if method == "POST" and sub == "/login":
            body = body if isinstance(body, dict) else {}
            user, password = body.get("username"), body.get("password")
            entry = USERS.get(user) if isinstance(user, str) else None
            if entry is None or not isinstance(password, str) or \
                    not hmac.compare_digest(entry[0].encode(), password.encode()):
                return self.reply(401, {"error": BAD_LOGIN_TEXT})
            token = secrets.token_urlsafe(24)
            with state.lock:
                state.tokens[token] = user
            return self.reply(200, {"token": token, "name": entry[1]})

        user = self.session_user(state)
        if user is None:
            return self.reply(401, {"error": NO_SESSION_TEXT})

        if method == "POST" and sub == "/logout":
            token = self.headers["Authorization"][len("Bearer "):]
            with state.lock:
                state.tokens.pop(token, None)
            return self.reply(200, {})
        if method == "GET" and sub == "/meta":
            return self.reply(200, read_demo(state, "meta"))
        if method == "GET" and sub == "/me":
            _, name, can_act = USERS[user]
            return self.reply(200, {"username": user, "name": name, "can_act": can_act})
        if method == "POST" and sub == "/report":
            kind = body.get("type") if isinstance(body, dict) else None
            if not isinstance(kind, str) or not REPORT_TYPE.match(kind):
                return self.reply(200, {})
            return self.reply(200, read_demo(state, kind))
        if method == "POST" and sub == "/report/pdf":
            kind = body.get("type") if isinstance(body, dict) else None
            if not isinstance(kind, str) or not REPORT_TYPE.match(kind):
                return self.reply(400, {"error": "Άγνωστο είδος αναφοράς"})
            return self.reply_pdf(report_pdf(body), "%s_%s.pdf" % (kind, body.get("from", "")))
        for route in ROUTES:
            if route(self, state, method, sub, body, user):
                return None
        return self.reply(404, {"error": "Άγνωστη διαδρομή"})

    def reply_pdf(self, data, name):
        self.send_response(200)
        self.send_header("Content-Type", "application/pdf")
        self.send_header("Content-Disposition", "attachment; filename*=UTF-8''" + quote(name))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def report_pdf(body):
    """A one-page PDF; its second line is a comment with the request body it was made for."""
    request = json.dumps(body, ensure_ascii=False, sort_keys=True, separators=(",", ":"))
    return (b"%PDF-1.4\n% " + request.encode("utf-8") + b"\n"
            b"1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
            b"2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
            b"3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
            b"trailer<</Root 1 0 R>>\n%%EOF\n")


def exit_with_parent():
    parent = os.getppid()
    while True:
        time.sleep(1)
        if os.getppid() != parent:
            os._exit(0)


def main():
    parser = argparse.ArgumentParser(description="Stand-in companion server for tests")
    parser.add_argument("--demo", required=True, help="folder of JSON replies (meta.json, {type}.json)")
    parser.add_argument("--log", help="file the requests are appended to, one JSON object a line")
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    with tempfile.TemporaryDirectory(prefix="orvanta-server-") as folder:
        cert, key = make_certificate(folder)
        context.load_cert_chain(cert, key)
        print_fp = fingerprint(cert)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    # The handshake runs in each connection's own thread, so a silent client holds up no one.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    server.state = State(os.path.abspath(args.demo))
    if args.log:
        server.state.log_path = os.path.abspath(args.log)
        open(server.state.log_path, "a", encoding="utf-8").close()

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    threading.Thread(target=exit_with_parent, daemon=True).start()
    print("PORT", server.server_address[1], flush=True)
    print("FINGERPRINT", print_fp, flush=True)
    try:
        server.serve_forever()
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
