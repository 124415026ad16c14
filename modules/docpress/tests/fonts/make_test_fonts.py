#!/usr/bin/python3
"""Makes the small TrueType fixtures of the font tests with fontTools:
  short-loca.ttf  DejaVu Sans cut to Latin, Greek and Cyrillic (short loca format,
                  glyf beyond 64 KiB), with a kern table
  cycles.ttf      composite glyphs that refer to themselves and to each other
  symbol.ttf      a symbol-charset face with its characters at U+F020-U+F0FF
  large-glyphs.ttf  one many-pointed glyph for each windows-1252 character
                  (short loca format, more than 64 KiB of glyf for 224 codes)
Run it from this folder: /usr/bin/python3 make_test_fonts.py
"""
from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def short_loca():
    font = TTFont(DEJAVU)
    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ["GPOS", "GSUB", "GDEF", "MATH", "FFTM"]
    options.legacy_kern = True
    options.notdef_outline = True
    options.glyph_names = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=list(range(0x20, 0x7F)) + list(range(0xA0, 0x180)) + list(range(0x370, 0x530)))
    sub.subset(font)
    font.save("short-loca.ttf")
    check = TTFont("short-loca.ttf")
    assert check["head"].indexToLocFormat == 0, "fontTools chose the long format"
    assert "kern" in check


def square(size):
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, size))
    pen.lineTo((100 + size, size))
    pen.lineTo((100 + size, 0))
    pen.closePath()
    return pen.glyph()


def composite(*names):
    glyph = Glyph()
    glyph.numberOfContours = -1
    glyph.components = []
    for name in names:
        component = GlyphComponent()
        component.glyphName = name
        component.x, component.y, component.flags = 0, 0, 0x0004
        glyph.components.append(component)
    glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax = 0, 0, 600, 600
    return glyph


def cycles():
    order = [".notdef", "space", "box", "self", "ping", "pong", "pair"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x41: "box", 0x42: "self", 0x43: "ping", 0x44: "pair"})
    glyphs = {".notdef": square(500), "space": TTGlyphPen(None).glyph(), "box": square(400),
              "self": composite("box", "box"), "ping": composite("box"), "pong": composite("box", "box"),
              "pair": composite("box", "box")}
    fb.setupGlyf(glyphs)
    # The cycles are made after the bounds were taken: self -> self,
    # ping -> pong -> ping, pair -> ping.
    glyf = fb.font["glyf"]
    glyf["self"].components[1].glyphName = "self"
    glyf["ping"].components[0].glyphName = "pong"
    glyf["pong"].components[0].glyphName = "ping"
    glyf["pair"].components[1].glyphName = "ping"
    fb.setupHorizontalMetrics({n: (600, 0) for n in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Cycles", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    fb.font.recalcBBoxes = False  # the composites' bounds would recurse
    fb.save("cycles.ttf")


def symbol():
    names = [".notdef", "space"] + ["g%02X" % c for c in range(0x21, 0x100)]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0xF000 + c: ("space" if c == 0x20 else "g%02X" % c) for c in range(0x20, 0x100)})
    glyphs = {n: square(100 + i) for i, n in enumerate(names)}
    glyphs["space"] = TTGlyphPen(None).glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (500 + i, 0) for i, n in enumerate(names)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Test Symbol", "styleName": "Regular"})
    fb.setupOS2(usFirstCharIndex=0xF020, usLastCharIndex=0xF0FF, ulCodePageRange1=1 << 31)
    fb.setupPost()
    # The symbol subtable is (3, 0) rather than (3, 1).
    for table in fb.font["cmap"].tables:
        table.platEncID = 0
    fb.save("symbol.ttf")


def large_glyphs():
    import math
    chars = [c for c in range(0x20, 0x100) if len(bytes([c]).decode("cp1252", "ignore")) == 1]
    names = [".notdef"] + ["c%02X" % c for c in chars]
    glyphs = {".notdef": square(500)}
    for i, c in enumerate(chars):
        pen = TTGlyphPen(None)
        points = 150 + i % 7
        for k in range(points):
            radius = 300 + (k * 37 + i * 11) % 200
            angle = 2 * math.pi * k / points
            xy = (int(500 + radius * math.cos(angle)), int(500 + radius * math.sin(angle)))
            pen.moveTo(xy) if k == 0 else pen.lineTo(xy)
        pen.closePath()
        glyphs["c%02X" % c] = pen.glyph()
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({ord(bytes([c]).decode("cp1252")): "c%02X" % c for c in chars})
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (1000, 0) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Large Glyphs", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    fb.save("large-glyphs.ttf")
    check = TTFont("large-glyphs.ttf")
    assert check["head"].indexToLocFormat == 0 and check.reader.tables["glyf"].length > 65535


if __name__ == "__main__":
    large_glyphs()
    short_loca()
    cycles()
    symbol()
