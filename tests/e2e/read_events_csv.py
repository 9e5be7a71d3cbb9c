#!/usr/bin/env python3
"""Reads a day's CSV export of Kivo Pex the way a spreadsheet would.

Checks that the file starts with a UTF-8 byte order mark, that Python's csv
module reads the header and every row with six fields, that the events and
codes are well formed, and that the Korean names came through; prints
"rows N names M" (M: rows whose name holds Hangul), then each row's name on a
line of its own. Exit 1 on any fault.
"""
import csv
import re
import sys

EVENTS = {"신규진입", "종가진입", "추가진입", "부분청산", "전체청산"}


def main(path):
    with open(path, "rb") as raw:
        if not raw.read(3) == b"\xef\xbb\xbf":
            sys.exit("no UTF-8 byte order mark")
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    if rows[0] != ["time", "event", "code", "name", "price", "rate"]:
        sys.exit(f"header is {rows[0]}")
    korean = 0
    names = []
    for row in rows[1:]:
        if len(row) != 6:
            sys.exit(f"row of {len(row)} fields: {row}")
        time, event, code, name, price, rate = row
        if not re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", time):
            sys.exit(f"time {time!r}")
        if event not in EVENTS:
            sys.exit(f"event {event!r}")
        if code and not re.fullmatch(r"A?\d{6}", code):
            sys.exit(f"code {code!r}")
        if price and not re.fullmatch(r"-?\d+", price):
            sys.exit(f"price {price!r}")
        if rate and not re.fullmatch(r"-?\d+\.\d\d", rate):
            sys.exit(f"rate {rate!r}")
        if re.search("[\uac00-\ud7a3]", name):
            korean += 1
        names.append(name)
    print(f"rows {len(rows) - 1} names {korean}")
    for name in names:
        print(name)


if __name__ == "__main__":
    main(sys.argv[1])
