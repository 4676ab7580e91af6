#!/usr/bin/env python3
"""Opens a workbook in LibreOffice Calc (headless) and prints its first sheet as shown,
as JSON on stdout.

Usage: xlsx_soffice.py FILE.xlsx

{"rows": [[cell text as LibreOffice shows it, ...], ...]}
soffice --convert-to csv writes the cells "as shown", with their number formats applied,
in the en-US locale (set here). Exits with 2 when soffice is not installed.
"""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    soffice = shutil.which("soffice")
    if not soffice:
        sys.exit(2)
    work = tempfile.mkdtemp(prefix="orvanta_soffice_")
    try:
        env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", HOME=work)
        # Comma-separated, double quotes, UTF-8 (76), first line 1; the filter's defaults
        # keep the text "as shown".
        subprocess.run([soffice, "-env:UserInstallation=file://" + work + "/profile", "--headless", "--norestore",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", work, sys.argv[1]],
                       check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
        name = os.path.splitext(os.path.basename(sys.argv[1]))[0] + ".csv"
        with open(os.path.join(work, name), newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        print(json.dumps({"rows": rows}, ensure_ascii=False))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
