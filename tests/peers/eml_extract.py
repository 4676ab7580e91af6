#!/usr/bin/env python3
"""Extracts the attachments of a mail message with one of three extractors nobody here
wrote and prints what came out, as JSON on stdout.

Usage: eml_extract.py ripmime|mime-tools|python FILE.eml

ripmime      Debian's ripmime, writing the named parts into a folder (--no-nameless);
mime-tools   Perl's MIME-tools (MIME::Parser), each part under its recommended_filename;
python       Python's email package with its default policy, part.get_filename().

{"files": [{"name": <file name as the extractor gave it>, "base64": <its bytes>}, ...]}
sorted by name. Exits with 2 when the extractor is not installed, 1 when it failed.
"""
import base64
import email
import json
import os
import shutil
import subprocess
import sys
import tempfile
from email import policy

PERL = r"""
use strict;
use MIME::Parser;
my ($file, $dir) = @ARGV;
my $parser = MIME::Parser->new;
$parser->output_under($dir);
my $top = $parser->parse_open($file) or die "parse failed";
binmode STDOUT, ':utf8';
for my $part ($top->parts_DFS) {
  next unless $part->bodyhandle;
  my $name = $part->head->recommended_filename;
  next unless defined $name;
  print $name, "\t", $part->bodyhandle->path, "\n";
}
"""


def ripmime(path):
    if not shutil.which("ripmime"):
        sys.exit(2)
    out = tempfile.mkdtemp(prefix="orvanta_ripmime_")
    try:
        subprocess.run(["ripmime", "-i", path, "-d", out, "--no-nameless", "-q"], check=True,
                       stdout=subprocess.DEVNULL)
        files = []
        for name in os.listdir(out):
            with open(os.path.join(out, name), "rb") as f:
                files.append((name, f.read()))
        return files
    finally:
        shutil.rmtree(out, ignore_errors=True)


def mime_tools(path):
    if subprocess.run(["perl", "-MMIME::Parser", "-e", "1"], stderr=subprocess.DEVNULL).returncode != 0:
        sys.exit(2)
    out = tempfile.mkdtemp(prefix="orvanta_mimetools_")
    try:
        listing = subprocess.run(["perl", "-e", PERL, path, out], check=True, capture_output=True).stdout
        files = []
        for line in listing.decode("utf-8").splitlines():
            name, part_path = line.split("\t", 1)
            with open(part_path, "rb") as f:
                files.append((name, f.read()))
        return files
    finally:
        shutil.rmtree(out, ignore_errors=True)


def python_email(path):
    with open(path, "rb") as f:
        msg = email.message_from_binary_file(f, policy=policy.default)
    return [(p.get_filename(), p.get_payload(decode=True) or b"") for p in msg.walk()
            if not p.is_multipart() and p.get_filename()]


def main():
    tool, path = sys.argv[1], sys.argv[2]
    extract = {"ripmime": ripmime, "mime-tools": mime_tools, "python": python_email}[tool]
    files = sorted(extract(path))
    print(json.dumps({"files": [{"name": n, "base64": base64.b64encode(b).decode("ascii")} for n, b in files]},
                     ensure_ascii=False))


if __name__ == "__main__":
    main()
