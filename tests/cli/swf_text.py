#!/usr/bin/python3
"""Reads the text of an SWF movie: the fonts (DefineFont, whose offset table
gives its glyph count, and DefineFontInfo with the name and the codes of the
glyphs, both decoded here from the file format) and the texts (DefineText2,
read by yaswfp): how many characters they show, at which heights, and
whether every glyph they name is in its font.

usage: swf_text.py FILE
prints: fonts N glyphs G1 G2 ...; characters C heights H1 H2 ...; glyphs in fonts yes|no
        then a line "name: codes" a DefineFontInfo
"""
import sys

from swf_tags import swf_tags
from yaswfp import swfparser

path = sys.argv[1]
glyphs, infos = {}, []
for code, body in swf_tags(path):
    if code == 10:
        glyphs[body[0] | body[1] << 8] = (body[2] | body[3] << 8) // 2
    elif code == 13:
        n = body[2]
        name = body[3:3 + n].decode("latin-1")
        wide = body[3 + n] & 1
        codes = body[4 + n:]
        if wide:
            codes = [codes[i] | codes[i + 1] << 8 for i in range(0, len(codes), 2)]
        infos.append("%s: %s" % (name, "".join(chr(c) for c in codes)))

characters, heights, inside = 0, set(), True
for tag in swfparser.parsefile(path).tags:
    if tag.name != "DefineText2":
        continue
    font = None
    for record in tag.TextRecords:
        if getattr(record, "StyleFlagsHasFont", 0):
            font = record.FontID
            heights.add(record.TextHeight)
        for entry in record.GlyphEntries:
            characters += 1
            inside &= font in glyphs and entry.GlyphIndex < glyphs[font]
print("fonts %d glyphs %s; characters %d heights %s; glyphs in fonts %s" % (
    len(glyphs), " ".join(str(glyphs[k]) for k in sorted(glyphs)), characters,
    " ".join(str(h) for h in sorted(heights)), "yes" if inside else "no"))
for line in infos:
    print(line)
