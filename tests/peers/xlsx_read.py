#!/usr/bin/env python3
"""Reads a workbook with openpyxl and prints what the tests check, as JSON on stdout.

Usage: xlsx_read.py FILE.xlsx

{"sheets": [{"name", "freeze", "max_row", "max_col",
             "widths": {"A": w, ...},          # columns with a width of their own
             "cells": [{"r", "c", "v", "t", "fmt", "bold", "size", "font", "fill"}, ...]}]}
r and c count from 1 as in Excel; "t" is openpyxl's data type ("s" text, "n" number,
"d" a number shown as a date or time); a value openpyxl reads as a duration comes as
{"seconds": x}; "fill" is the solid fill colour ("FFEEF3FA") or "". Cells with neither a
value nor a style are left out.
"""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def plain(value):
    if isinstance(value, datetime.timedelta):
        return {"seconds": value.total_seconds()}
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return {"iso": value.isoformat()}
    return value


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    out = {"sheets": []}
    for ws in wb.worksheets:
        sheet = {"name": ws.title, "freeze": ws.freeze_panes or "", "max_row": ws.max_row,
                 "max_col": ws.max_column, "widths": {}, "cells": []}
        for dim in ws.column_dimensions.values():
            if dim.customWidth and dim.width:
                for col in range(dim.min, dim.max + 1):
                    sheet["widths"][get_column_letter(col)] = dim.width
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                fill = ""
                if c.fill is not None and c.fill.fill_type == "solid" and isinstance(c.fill.fgColor.rgb, str):
                    fill = c.fill.fgColor.rgb
                sheet["cells"].append({"r": c.row, "c": c.column, "v": plain(c.value), "t": c.data_type,
                                       "fmt": c.number_format, "bold": bool(c.font.b),
                                       "size": float(c.font.sz or 0), "font": c.font.name or "", "fill": fill})
        out["sheets"].append(sheet)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
