"""Lists the character tags of a SWF file as an independent reader sees them.

Tags the reader parses are printed with their fields (the reader checks that
each consumed exactly its stated length); lossless bitmaps are inflated with
zlib and their bytes printed. Exits nonzero when the reader fails on a tag.
"""
import sys
import zlib

from yaswfp import swfparser

# The reader's language table lacks 0, the code of a font without a
# language (what the library writes); the parsing itself is the reader's.
swfparser.LANGCODES.setdefault(0, "None")

failed = False


def rgb(c):
    return "".join("%02x" % v for v in c)


def text_records(tag):
    out = []
    for r in tag.TextRecords:
        parts = []
        if r.StyleFlagsHasFont:
            parts.append("font=%d h=%d" % (r.FontID, r.TextHeight))
        if r.StyleFlagsHasColor:
            parts.append("colour=" + rgb(r.TextColor))
        if r.StyleFlagsHasXOffset:
            parts.append("x=%d" % r.XOffset)
        if r.StyleFlagsHasYOffset:
            parts.append("y=%d" % r.YOffset)
        parts.append("glyphs=" + ",".join("%d:%d" % (g.GlyphIndex, g.GlyphAdvance) for g in r.GlyphEntries))
        out.append("[" + " ".join(parts) + "]")
    return " ".join(out)


def lossless(tag):
    p = tag.raw_payload
    ident, fmt, width, height = p[0] | p[1] << 8, p[2], p[3] | p[4] << 8, p[5] | p[6] << 8
    at = 7
    size = ""
    if fmt == 3:
        size = " colours=%d" % (p[7] + 1)
        at = 8
    data = zlib.decompress(p[at:])
    return " id=%d format=%d %dx%d%s inflated=%s" % (ident, fmt, width, height, size, data.hex())


def describe(tag):
    name = tag.name
    if type(tag).__name__ == "UnknownObject":
        if name.startswith("DefineBitsLossless"):
            return name + lossless(tag)
        return "%s raw=%d" % (name, len(tag.raw_payload))
    if name in ("DefineText", "DefineText2"):
        return "%s id=%d bits=%d/%d %s" % (name, tag.CharacterID, tag.GlyphBits, tag.AdvanceBits, text_records(tag))
    if name == "DefineEditText":
        fields = ["id=%d" % tag.CharacterID, "var=%s" % tag.VariableName]
        for flag in ("HasText", "WordWrap", "Multiline", "Password", "ReadOnly", "HasMaxLength", "NoSelect",
                     "Border", "UseOutlines"):
            if getattr(tag, flag):
                fields.append(flag)
        if tag.HasFont:
            fields.append("font=%d h=%d" % (tag.FontID, tag.FontHeight))
        if tag.HasTextColor:
            fields.append("colour=" + rgb(tag.TextColor))
        if tag.HasMaxLength:
            fields.append("max=%d" % tag.MaxLength)
        if tag.HasLayout:
            fields.append("layout=%d,%d,%d,%d,%d" % (tag.Align, tag.LeftMargin, tag.RightMargin, tag.Indent,
                                                    tag.Leading))
        if tag.HasText:
            fields.append("text=%s" % tag.InitialText)
        return name + " " + " ".join(fields)
    if name == "DefineFont2":
        kerning = ",".join("%d-%d:%d" % (k["FontKerningCode1"], k["FontKerningCode2"], k["FontKerningAdjustment"])
                           for k in tag.FontKerningTable)
        return ("%s id=%d name=%s flags=%d%d%d%d%d%d%d%d glyphs=%d offsets=%s codeoffset=%d codes=%s "
                "metrics=%d,%d,%d advances=%s kerning=%s" % (
                    name, tag.FontID, tag.FontName, tag.FontFlagsHasLayout, tag.FontFlagsShiftJIS,
                    tag.FontFlagsSmallText, tag.FontFlagsANSI, tag.FontFlagsWideOffsets, tag.FontFlagsWideCodes,
                    tag.FontFlagsItalic, tag.FontFlagsBold, tag.NumGlyphs, tag.OffsetTable, tag.CodeTableOffset,
                    tag.CodeTable, tag.FontAscent, tag.FontDecent, tag.FontLeading, tag.FontAdvanceTable, kerning))
    if name == "DefineButton2":
        records = ",".join("%d%d%d%d:%d@%d" % (c.ButtonStateHitTest, c.ButtonStateDown, c.ButtonStateOver,
                                              c.ButtonStateUp, c.CharacterId, c.PlaceDepth)
                           for c in tag.Characters)
        actions = ",".join("%d:%s" % (a.CondActionSize, "+".join(x.name for x in a.Actions)) for a in tag.Actions)
        return "%s id=%d offset=%d records=%s actions=%s" % (name, tag.ButtonId, tag.ActionOffset, records, actions)
    if name == "JPEGTables":
        return "%s data=%s" % (name, tag.JPEGData.hex())
    if name == "DefineBits":
        return "%s id=%d data=%s" % (name, tag.CharacterID, tag.JPEGData.hex())
    if name.startswith("DefineShape"):
        return "%s id=%d" % (name, tag.ShapeId)
    return name


swf = swfparser.parsefile(sys.argv[1])
for tag in swf.tags:
    if type(tag).__name__ == "FailingObject":
        failed = True
        print("FAILED " + tag.name)
        continue
    print(describe(tag))
sys.exit(1 if failed else 0)
