#!/usr/bin/python3
"""Reads a Type 1 font program with fontTools' t1Lib and checks its glyphs.

    check_type1.py FONT GLYPHS

FONT: a segmented (PFB) font file; GLYPHS: the comma-separated glyph names
the program must hold, exactly. t1Lib decrypts the eexec part and parses
the font dictionary; prints "ok" or the difference; exit 1 on one.
"""
import sys

from fontTools import t1Lib


def main():
    font = t1Lib.T1Font(sys.argv[1])
    font.parse()
    found = sorted(font["CharStrings"].keys())
    wanted = sorted(sys.argv[2].split(","))
    if found != wanted:
        print("charstrings %s, wanted %s" % (found, wanted))
        return 1
    for name in found:
        font["CharStrings"][name].decompile()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
