#!/usr/bin/python3
"""Writes pdf_encoding_tables.cpp: the code table (glyph ids of the codes 0-257
in the five table encodings) and the glyph table (Unicode value and codes of
every standard glyph name), from the standard-name table beside it.

The encodings come from independent sources: Python's cp1252 and mac_roman
codecs, fontTools' StandardEncoding, Macintosh glyph order and glyph list,
and the PDFDocEncoding list below. Run it from this folder:
    /usr/bin/python3 make_encoding_tables.py > pdf_encoding_tables.cpp && clang-format -i pdf_encoding_tables.cpp
"""
import re
import sys

from fontTools import agl
from fontTools.encodings.StandardEncoding import StandardEncoding
from fontTools.ttLib.standardGlyphOrder import standardGlyphOrder

FIRST_GLYPH = 1024
NOTDEF = 1024
ROWS = 720  # the glyph names, a row of zeros and a spare row

# PDFDocEncoding's own codes 128-158 (the rest is Latin-1 and ASCII).
PDFDOC_HIGH = [
    "bullet", "dagger", "daggerdbl", "ellipsis", "emdash", "endash", "florin", "fraction",
    "guilsinglleft", "guilsinglright", "minus", "perthousand", "quotedblbase", "quotedblleft",
    "quotedblright", "quoteleft", "quoteright", "quotesinglbase", "trademark", "fi", "fl",
    "Lslash", "OE", "Scaron", "Ydieresis", "Zcaron", "dotlessi", "lslash", "oe", "scaron", "zcaron",
]
# Names whose Unicode value the glyph list does not give, or gives otherwise
# than this program's names mean it.
UNICODE_OF = {
    "division": 0x2215, "applelogo": 0xF8FF,
    # the Greek letters, where the glyph list gives the symbols first
    "Omega": 0x03A9, "Delta": 0x0394, "mu": 0x03BC,
    "periodcentered": 0x2219,
}


def glyph_names():
    text = open("pdf_name_table.cpp", encoding="ascii").read()
    pairs = {int(i): n for i, n in re.findall(r'\{(\d+), "([^"]*)"\}', text) if int(i) >= FIRST_GLYPH}
    ids = sorted(pairs)
    assert ids == list(range(FIRST_GLYPH, FIRST_GLYPH + len(ids))), "glyph ids must be consecutive"
    return [pairs[i] for i in ids]


def unicode_of_row(row, name):
    if row == 0:
        return 0xFFFF
    if row <= 128:  # .null, the control names, ASCII and DEL: codes 0-127
        return row - 1
    if row <= 224:  # the Latin-1 rows: codes 160-255
        return row - 129 + 160
    if name in UNICODE_OF:
        return UNICODE_OF[name]
    value = agl.toUnicode(name)
    return ord(value[0]) if len(value) == 1 else 0


def main():
    names = glyph_names()
    unicodes = [unicode_of_row(r, n) for r, n in enumerate(names)]
    by_name = {n: FIRST_GLYPH + r for r, n in enumerate(names)}

    def by_unicode(u):
        for r, v in enumerate(unicodes):
            if v == u:
                return FIRST_GLYPH + r
        return NOTDEF

    def low_codes(code, del_glyph=True):
        """Codes 0-31 and 127 are the control glyphs in every encoding."""
        if code < 32:
            return FIRST_GLYPH + 1 + code
        if code == 127:
            return by_name["DEL"] if del_glyph else NOTDEF
        return None

    def from_codec(codec):
        column = []
        for code in range(256):
            low = low_codes(code)
            if low is not None:
                column.append(low)
                continue
            try:
                column.append(by_unicode(ord(bytes([code]).decode(codec))))
            except UnicodeDecodeError:
                column.append(NOTDEF)
        return column

    def by_glyph_name(name):
        if name in by_name:
            return by_name[name]
        value = agl.toUnicode(name)
        return by_unicode(ord(value)) if len(value) == 1 else NOTDEF

    win = from_codec("cp1252")
    mac = from_codec("mac_roman")
    standard = []
    for code in range(256):
        low = low_codes(code, del_glyph=False)
        name = StandardEncoding[code]
        standard.append(low if low is not None else NOTDEF if name == ".notdef" else by_glyph_name(name))
    pdfdoc = []
    for code in range(256):
        low = low_codes(code)
        if low is not None:
            pdfdoc.append(low)
        elif code < 127:
            pdfdoc.append(by_unicode(code))
        elif code < 128 + len(PDFDOC_HIGH):
            pdfdoc.append(by_name[PDFDOC_HIGH[code - 128]])
        elif code == 160:
            pdfdoc.append(by_name["Euro"])
        elif code > 160:
            pdfdoc.append(by_unicode(code))
        else:
            pdfdoc.append(NOTDEF)
    mac_names = {"nonmarkingreturn": "CR"}
    mac_index = []
    for name in standardGlyphOrder:
        mac_index.append(by_name.get(mac_names.get(name, name)) or by_glyph_name(name))
    mac_index[1] = by_name[".null"]
    assert len(mac_index) == 258

    columns = [win + [NOTDEF, NOTDEF], pdfdoc + [NOTDEF, NOTDEF], standard + [NOTDEF, NOTDEF],
               mac + [NOTDEF, NOTDEF], mac_index]
    # Glyph table codes: the first code holding the glyph, 0 where none does.
    code_of = []
    for column in columns:
        first = {}
        for code, glyph in enumerate(column[:256] if column is not mac_index else column):
            first.setdefault(glyph, code)
        first.pop(NOTDEF, None)
        code_of.append(first)
    rows = []
    for r, name in enumerate(names):
        glyph = FIRST_GLYPH + r
        row = [unicodes[r]] + [c.get(glyph, 0) for c in code_of]
        if name == ".null":
            row[1:5] = [0, 0, 0, 0]
        rows.append(row)
    # The no-break space stands for a space where an encoding lacks it, and
    # PDFDocEncoding keeps it at its Latin-1 code.
    nb = by_name["nbspace"] - FIRST_GLYPH
    rows[nb][2] = 160
    rows[nb][3] = 32
    rows[0] = [0xFFFF, 0, 0, 0, 0, 0]
    while len(rows) < ROWS:
        rows.append([0, 0, 0, 0, 0, 0])

    out = sys.stdout
    out.write("// Generated by make_encoding_tables.py from the standard-name table; do not edit.\n")
    out.write('#include "pdf/pdf_encoding_tables.h"\n\nnamespace lm::docpress {\n\n')
    out.write("// Glyph ids by code: WinAnsi, PDFDoc, Standard, MacRoman, MacIndex.\n")
    out.write("const uint16_t kPdfCodeTable[kPdfCodeRows][5] = {\n")
    for code in range(258):
        out.write("    {%s},\n" % ", ".join(str(c[code]) for c in columns))
    out.write("};\n\n// Unicode, then the codes in WinAnsi, PDFDoc, Standard, MacRoman and MacIndex.\n")
    out.write("const uint16_t kPdfGlyphTable[kPdfGlyphRows][6] = {\n")
    for row in rows:
        out.write("    {%s},\n" % ", ".join(str(v) for v in row))
    out.write("};\n\n}  // namespace lm::docpress\n")


if __name__ == "__main__":
    main()
