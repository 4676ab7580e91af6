#!/usr/bin/env python3
"""Parses an unsent mail message with Python's email package and prints what the tests
check, as JSON on stdout.

Usage: eml_read.py FILE.eml

{"defects": [...], "subject", "unsent", "content_type", "boundary",
 "max_line", "bare_newlines",
 "parts": [{"content_type", "filename", "disposition", "charset", "base64": <the decoded bytes, in base64>}]}
"""
import base64
import email
import json
import sys
from email import policy


def main():
    raw = open(sys.argv[1], "rb").read()
    lines = raw.split(b"\r\n")
    msg = email.message_from_bytes(raw, policy=policy.default)
    defects = [type(d).__name__ for d in msg.defects]
    parts = []
    for part in msg.iter_parts():
        defects += [type(d).__name__ for d in part.defects]
        payload = part.get_payload(decode=True) or b""
        parts.append({"content_type": part.get_content_type(), "filename": part.get_filename() or "",
                      "disposition": part.get_content_disposition() or "",
                      "charset": part.get_content_charset() or "",
                      "base64": base64.b64encode(payload).decode("ascii")})
    out = {"defects": defects, "subject": str(msg["subject"]), "unsent": str(msg["X-Unsent"]),
           "content_type": msg.get_content_type(), "boundary": msg.get_boundary() or "",
           "max_line": max(len(l) for l in lines),
           "bare_newlines": raw.replace(b"\r\n", b"").count(b"\n") + raw.replace(b"\r\n", b"").count(b"\r"),
           "parts": parts}
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
