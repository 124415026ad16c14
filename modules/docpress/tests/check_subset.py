#!/usr/bin/python3
"""Checks a font subset against its source with independent readers.

    check_subset.py SOURCE SUBSET CODES TABLES

CODES: the used character codes as hex bytes (windows-1252 text), TABLES: the
comma-separated tags the subset must hold, exactly. The subset must load in
fontTools and FreeType, list exactly those tables, and give for each used code
the same glyph outline (fontTools' coordinates and FreeType's unscaled
outline) and the same advance (fontTools' hmtx and FreeType's unscaled
advance) as the source; every glyph the subset keeps an outline of (the
components too) keeps its horizontal and vertical metrics. Prints "ok" or the first
difference; exit 1 on one.
"""
import sys

import freetype
from fontTools.ttLib import TTFont


def outline(face, gid):
    face.load_glyph(gid, freetype.FT_LOAD_NO_SCALE | freetype.FT_LOAD_NO_HINTING)
    o = face.glyph.outline
    return list(o.points), list(o.contours)


def advance(face, gid):
    face.load_glyph(gid, freetype.FT_LOAD_NO_SCALE | freetype.FT_LOAD_NO_HINTING)
    return face.glyph.advance.x


def main():
    source_path, subset_path, codes_hex, tables = sys.argv[1:5]
    codes = bytes.fromhex(codes_hex)
    source = TTFont(source_path)
    subset = TTFont(subset_path)
    listed = sorted(subset.reader.keys())
    wanted = sorted(tables.split(","))
    if listed != wanted:
        print("tables %s, wanted %s" % (listed, wanted))
        return 1
    for tag in listed:
        subset[tag]  # every table decompiles
    src_names = source.getGlyphOrder()
    for code in codes:
        name = source.getBestCmap().get(ord(bytes([code]).decode("cp1252", errors="replace")))
        if name and name not in subset.getGlyphOrder():
            print("glyph name %s lost" % name)
            return 1
    cmap = source.getBestCmap()
    order = source.getGlyphOrder()
    src_face = freetype.Face(source_path)
    sub_face = freetype.Face(subset_path)
    src_glyf, sub_glyf = source["glyf"], subset["glyf"]
    sub_order = subset.getGlyphOrder()
    if len(sub_order) != len(order):
        print("glyph count %d, source %d" % (len(sub_order), len(order)))
        return 1
    for code in codes:
        ch = bytes([code]).decode("cp1252", errors="replace")
        name = cmap.get(ord(ch), ".notdef")
        gid = order.index(name)
        a = src_glyf[name].getCoordinates(src_glyf)
        b = sub_glyf[sub_order[gid]].getCoordinates(sub_glyf)
        if list(a[0]) != list(b[0]) or list(a[1]) != list(b[1]):
            print("code %02X (%s): fontTools coordinates differ" % (code, name))
            return 1
        if outline(src_face, gid) != outline(sub_face, gid):
            print("code %02X (%s): FreeType outlines differ" % (code, name))
            return 1
        if advance(src_face, gid) != advance(sub_face, gid):
            print("code %02X (%s): FreeType advances differ" % (code, name))
            return 1
    for tag in ("hmtx", "vmtx"):
        if tag not in listed:
            continue
        src_metrics, sub_metrics = source[tag].metrics, subset[tag].metrics
        if len(sub_metrics) != len(src_metrics):
            print("%s holds %d glyphs, source %d" % (tag, len(sub_metrics), len(src_metrics)))
            return 1
        for gid, name in enumerate(sub_order):
            if sub_glyf[name].numberOfContours != 0 and sub_metrics[name] != src_metrics[order[gid]]:
                print("glyph %s: %s %s, source %s" % (name, tag, sub_metrics[name], src_metrics[order[gid]]))
                return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
