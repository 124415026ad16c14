#!/usr/bin/python3
"""Prints the pen and fill of every object record of a layer of a version 3
file (Windows byte order), read with struct alone, for the command-line tests.

usage: lms_record_inks.py FILE.LMS LAYER
One line per record, in the layer's order:
  KIND pen=ROWS fill=ROWS fore=RRGGBB back=RRGGBB
ROWS are the 8 bytes of the stored pattern the record names, in hex, or
'none' for pattern 0; the colours are the record's high bytes."""
import struct
import sys

from lms_text_links import read_sections, record_of


def rows(patterns, n):
    if n == 0:
        return 'none'
    at = 8 * n - 6
    return patterns[at:at + 8].hex() if at + 8 <= len(patterns) else 'missing'


def colour(record, at):
    return ''.join('%02x' % (v >> 8) for v in struct.unpack_from('<3H', record, at))


def main():
    table, _, lists, patterns = read_sections(sys.argv[1])
    for n in lists[sys.argv[2]]:
        r = record_of(table, n)
        print('%d pen=%s fill=%s fore=%s back=%s' % (r[8], rows(patterns, r[14]), rows(patterns, r[15]),
                                                    colour(r, 46), colour(r, 52)))


if __name__ == "__main__":
    main()
