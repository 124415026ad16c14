#!/usr/bin/env python3
"""Makes the Document Setup dialog's lists as custom resources in a C++ include.

PAGESIZES: a little-endian 16-bit count, then {16-bit width, 16-bit height}
entries in points. PAGENAMES, RULERUNITS, ILLRULERUNITS and LAYOUTTYPES: a
16-bit count, then that many NUL-terminated names. Ids 1001 and 1002 hold
paper sizes, 1003 screen sizes; the names end with the lists' special
entries.
"""
import argparse
import struct

PAPER = [
    ("US Letter", 612, 792), ("US Legal", 612, 1008), ("Tabloid", 792, 1224),
    ("A0", 2384, 3370), ("A1", 1684, 2384), ("A2", 1191, 1684), ("A3", 842, 1191),
    ("A4", 595, 842), ("A5", 420, 595), ("A6", 297, 420), ("A7", 210, 297),
    ("A8", 148, 210), ("A9", 105, 148), ("A10", 73, 105), ("B0", 2920, 4127),
    ("B1", 2064, 2920), ("B2", 1460, 2064), ("B3", 1032, 1460), ("B4", 729, 1032),
    ("B5", 516, 729), ("B6", 363, 516), ("B7", 258, 363), ("B8", 181, 258),
    ("B9", 127, 181), ("B10", 91, 127),
]
SCREEN = [
    ("640 x 480", 640, 480), ("800 x 600", 800, 600), ("832 x 624", 832, 624),
    ("1024 x 768", 1024, 768), ("1280 x 1024", 1280, 1024), ("35mm Slide", 806, 540),
    ("Full Banner", 468, 60), ("Square Button", 125, 125), ("Button (120 x 60)", 120, 60),
    ("Button (88 x 31)", 88, 31), ("US Letter Portrait", 612, 792),
    ("US Letter Landscape", 792, 612),
]
PAPER_SPECIAL = ["From Printer", "Custom"]
SCREEN_SPECIAL = ["From Screen", "From Printer", "Custom"]
ILL_UNITS = ["Inches", "Points", "Centimeters", "Picas", "Pixels", "Printer Pages", "Ruler Units"]
UNITS = ["Inches", "Points", "Centimeters", "Picas", "Pixels", "Ruler Units"]
LAYOUTS = ["Full Page", "Tent card", "Greeting card"]


def sizes(table):
    return struct.pack("<H", len(table)) + b"".join(struct.pack("<hh", w, h) for _, w, h in table)


def names(entries):
    return struct.pack("<H", len(entries)) + b"".join(n.encode("ascii") + b"\0" for n in entries)


RESOURCES = [
    ("PAGESIZES", 1001, sizes(PAPER)), ("PAGESIZES", 1002, sizes(PAPER)), ("PAGESIZES", 1003, sizes(SCREEN)),
    ("PAGENAMES", 1001, names([n for n, _, _ in PAPER] + PAPER_SPECIAL)),
    ("PAGENAMES", 1002, names([n for n, _, _ in PAPER] + PAPER_SPECIAL)),
    ("PAGENAMES", 1003, names([n for n, _, _ in SCREEN] + SCREEN_SPECIAL)),
    ("RULERUNITS", 8000, names(UNITS)), ("ILLRULERUNITS", 8000, names(ILL_UNITS)),
    ("LAYOUTTYPES", 1, names(LAYOUTS)),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--include", required=True)
    args = parser.parse_args()
    out = ["// Made by make_setup_lists.py; do not edit."]
    entries = []
    for kind, number, data in RESOURCES:
        name = f"kSetupList{kind}{number}"
        out.append(f"constexpr unsigned char {name}[] = {{{', '.join(str(b) for b in data)}}};")
        entries.append(f'  {{"{kind}", {number}, {name}, sizeof {name}}}')
    out.append("#define LAYOUT_SETUP_LISTS \\")
    out.append(", \\\n".join(entries))
    with open(args.include, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
