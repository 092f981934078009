#!/usr/bin/env python3
"""A straightforward Python decoder of a beacon log, for comparison only.

Reads the log named on the command line and writes the same CSV rows as
vornak-export to standard output: the yardstick of what a short script does.
"""
import csv
import datetime
import sys

CUT = str.maketrans("TWUSHMZN", "01234789")
NAMES = ["Error Code 1", "Error Code 2 [V]", "Error Code 3", "Time in Safe Mode [m]",
         "Main Bus Voltage [V]", "Status 1", "Status 2", "Status 3", "Batt A Voltage [V]",
         "Batt B Voltage [V]", "Batt A Temp [C]", "Batt B Temp [C]", "Power Balance",
         "Firmware Version", "Crash Counter", "RF Power forward [dBm]",
         "RF Power reflect [dBm]", "RX signal strength [dBm]"]
# (start, width, offset, factor), positions from 1
FIELDS = [(9, 2, 0, 1), (11, 2, 0, 1), (13, 2, 0, 1), (15, 4, 0, 1), (19, 2, 0, 0.0199),
          (21, 2, 0, 1), (23, 2, 0, 1), (25, 2, 0, 1), (27, 2, 0, 0.0177), (29, 2, 0.013, 0.0176),
          (31, 2, -61.1, 0.7139), (33, 2, -61.1, 0.7139), (35, 2, 0, 1), (37, 1, 0, 1),
          (38, 1, 0, 1), (39, 2, 0, 1), (41, 2, 0, 1), (43, 2, 0, 1)]
EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


def field_value(text):
    digits = ""
    for c in text.upper().translate(CUT):
        if c not in "0123456789ABCDEF":
            break
        digits += c
    return int(digits, 16) if digits else 0


def number(value):
    return str(int(value)) if value == int(value) and abs(value) < 1e5 else repr(value)


def main():
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["line", "kind", "raw", "time"] + NAMES)
    with open(sys.argv[1], encoding="latin-1", newline="") as log:
        for number_of_line, line in enumerate(log.read().splitlines(), 1):
            raw = line.upper().replace("QZ9K/B", "").replace(" ", "")
            if len(raw) == 46 and raw[0] == "T":
                seconds = 0x50000000 + field_value(raw[1:8])
                time = (EPOCH + datetime.timedelta(seconds=seconds)).strftime("%Y-%m-%dT%H:%M:%SZ")
                values = [number(offset + factor * field_value(raw[start - 1:start - 1 + width]))
                          for start, width, offset, factor in FIELDS]
                out.writerow([number_of_line, "T", raw, time] + values)
            elif len(raw) == 37 and raw[0] == "E":
                out.writerow([number_of_line, "E", raw, raw[1:8]] + [""] * 18)
            else:
                out.writerow([number_of_line, "other", raw, ""] + [""] * 18)


if __name__ == "__main__":
    main()
