#!/usr/bin/python3
"""Checks printer font metrics made from an .afm file against fontTools'
reading of that .afm.

    check_pfm.py AFM PFM

Compares the fields the PDF export reads: family, weight, italic, pitch and
character set, first and last code, the width of every Windows ANSI code,
cap height, x height and the PostScript name. Prints "ok" or the first
difference; exit 1 on one.
"""
import struct
import sys

from fontTools import afmLib
from fontTools.agl import toUnicode


def text_at(data, offset):
    end = data.index(b"\0", offset)
    return data[offset:end].decode("latin-1")


def main():
    afm = afmLib.AFM(sys.argv[1])
    data = open(sys.argv[2], "rb").read()
    word = lambda at: struct.unpack_from("<H", data, at)[0]
    signed = lambda at: struct.unpack_from("<h", data, at)[0]
    long_ = lambda at: struct.unpack_from("<I", data, at)[0]
    first, last = data[95], data[96]
    ext, extents, driver, face = long_(119), long_(123), long_(139), long_(105)
    bold = "Bold" in afm.Weight or "Demi" in afm.Weight
    symbolic = afm.EncodingScheme == "FontSpecific"
    checks = [
        ("family", text_at(data, face), afm.FamilyName),
        ("PostScript name", text_at(data, driver), afm.FontName),
        ("weight", word(83), 700 if bold else 400),
        ("italic", data[80], 1 if float(afm.ItalicAngle) != 0 else 0),
        ("fixed pitch", data[90] & 1, 0 if str(afm.IsFixedPitch).lower() == "true" else 1),
        ("character set", data[85], 2 if symbolic else 0),
        ("cap height", signed(ext + 14), int(afm.CapHeight)),
        ("x height", signed(ext + 16), int(afm.XHeight)),
        ("slant", signed(ext + 22), round(float(afm.ItalicAngle) * 10)),
    ]
    space = afm["space"][1] if "space" in afm.chars() else 250
    # The .afm's glyphs by the character their name stands for.
    by_char = {}
    for name in sorted(afm.chars()):
        by_char.setdefault(toUnicode(name), name)
    for code in range(first, last + 1):
        made = word(extents + 2 * (code - first))
        if symbolic:
            names = [n for n in afm.chars() if afm[n][0] == code]
            want = afm[names[0]][1] if names else space
        else:
            try:
                uv = ord(bytes([code]).decode("cp1252"))
            except UnicodeDecodeError:
                uv = None
            name = {0xA0: "space", 0xAD: "hyphen"}.get(uv) or by_char.get(chr(uv) if uv else None)
            want = afm[name][1] if name in afm.chars() else space
        checks.append(("width of %d" % code, made, want))
    for what, made, want in checks:
        if made != want:
            print("%s: %r, the .afm says %r" % (what, made, want))
            return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
