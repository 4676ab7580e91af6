#!/usr/bin/env python3
"""Decodes a PowerShell -EncodedCommand argument (base64 of UTF-16LE) the way PowerShell
reads it and writes the script text to stdout as UTF-8.

Usage: decode_encoded_command.py ENCODED
"""
import base64
import sys

raw = base64.b64decode(sys.argv[1], validate=True)
sys.stdout.buffer.write(raw.decode("utf-16-le").encode("utf-8"))
