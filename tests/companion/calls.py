"""Calls and their recordings:

    GET /call/{id}        the call's legs, queue events and recording availability
    GET /recording/{id}   the call's recording: a WAVE file made with the standard library's
                          `wave` module (one second of a 440 Hz tone, 8 kHz, 16-bit mono),
                          named "{id}.wav" in a Content-Disposition header

The id is one path segment, percent-decoded. Known calls:
    "1710407642.57"   DIR/detail.json (a recording is available)
    "1710407642.58"   the same legs and events without a recording
    "ουρά/1 #2?"      DIR/detail.json again: an id that only arrives whole when encoded
Any other id answers 404 with an "error" text.
"""
import copy
import io
import json
import math
import os
import struct
import wave
from urllib.parse import quote, unquote

NOT_FOUND_TEXT = "Η κλήση δεν βρέθηκε"
WITH_RECORDING = ("1710407642.57", "ουρά/1 #2?")
WITHOUT_RECORDING = ("1710407642.58",)


def detail(state):
    try:
        with open(os.path.join(state.demo, "detail.json"), encoding="utf-8") as f:
            value = json.load(f)
    except (OSError, ValueError):
        value = {}
    return value if isinstance(value, dict) else {}


def recording_wav():
    rate = 8000
    frames = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * n / rate))) for n in range(rate))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return out.getvalue()


def call_reply(state, call_id):
    if call_id in WITH_RECORDING:
        reply = detail(state)
        reply["recording"] = {"available": True, "size": len(recording_wav())}
        return reply
    if call_id in WITHOUT_RECORDING:
        reply = copy.deepcopy(detail(state))
        reply["recording"] = {"available": False}
        return reply
    return None


def route(h, state, method, sub, body, user):
    if method != "GET":
        return False
    for prefix in ("/call/", "/recording/"):
        if not sub.startswith(prefix):
            continue
        segment = sub[len(prefix):]
        if not segment or "/" in segment:
            return False
        call_id = unquote(segment, errors="replace")
        reply = call_reply(state, call_id)
        if reply is None or (prefix == "/recording/" and call_id not in WITH_RECORDING):
            h.reply(404, {"error": NOT_FOUND_TEXT})
            return True
        if prefix == "/call/":
            h.reply(200, reply)
            return True
        data = recording_wav()
        h.send_response(200)
        h.send_header("Content-Type", "audio/wav")
        h.send_header("Content-Disposition", "attachment; filename*=UTF-8''" + quote(call_id + ".wav", safe=""))
        h.send_header("Content-Length", str(len(data)))
        h.end_headers()
        h.wfile.write(data)
        return True
    return False
