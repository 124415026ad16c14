#!/usr/bin/python3
"""Reads the links of a curve text from a host document file, and checks the
image map an HTML export made of them, independently of the modules.

  curve_text_links_check.py links DOC.json
      the runs of characters of the 'LmTe' object: FIRST END URL for linked
      runs (URL of the document's extension record the style names), then
      "end"
  curve_text_links_check.py map DOC.json PAGE.htm PLACES CIRCLE_NAME
      the image maps of an exported HTML table, each moved to its picture's
      place in the table (PLACES: what html_table_cells.py reads of the
      page; a pixel a point): at least one area per placed
      linked character; every corner within the band from 10 points inside
      the named circle to 34 outside; and in every 10-degree sector of the
      text's arc but its ends the areas reach over 20 points across the
      band, as boxes turned with their characters do.
      Prints "ok N" or the fault, exit 1.
"""
import base64
import json
import math
import struct
import sys
from html.parser import HTMLParser

HEADER = 176
STYLE = 72
CHAR = 60
NOT_PLACED = -0x80000000
# The mark of the stored form's trailer.
MARK = 100564


def curve_record(doc):
    """The record of the 'LmTe' object: after its size word when the stored
    block ends in the trailer, else the block itself."""
    o = next(o for p in doc["pages"] for l in p["layers"] for o in l["objects"]
             if o.get("owner") == "LmTe" and "plugin" in o)
    block = base64.b64decode(o["plugin"])
    if len(block) > 16 and struct.unpack_from("<I", block, len(block) - 16)[0] == MARK:
        return block[4:4 + struct.unpack_from("<I", block, 0)[0]]
    return block


def extension_texts(doc):
    """The URL of each record of the extension table (owner "pceg", id 1)."""
    blocks = base64.b64decode(doc.get("blocks", ""))
    at = blocks.find(b"gecp\x01\x00\x00\x00")
    texts = []
    if at < 0:
        return texts
    size = struct.unpack_from("<I", blocks, at + 8)[0]
    table = blocks[at + 12:at + 12 + size]
    count = struct.unpack_from("<I", table, 0)[0]
    pos = 56
    for _ in range(count):
        a_size, _, b_size = struct.unpack_from("<III", table, pos + 12)
        texts.append(table[pos + 72 + a_size:pos + 72 + a_size + b_size].split(b"\0")[0].decode())
        pos += 72 + a_size + b_size
    return texts


def characters(record):
    """(style flags, reference, angle) of each character."""
    count = struct.unpack_from("<h", record, 96)[0]
    styles = struct.unpack_from("<h", record, 106)[0]
    first = HEADER + STYLE * styles
    for i in range(count):
        at = first + CHAR * i
        style = struct.unpack_from("<h", record, at)[0]
        flags, reference = struct.unpack_from("<Ii", record, HEADER + STYLE * style + 8 + 36)
        yield flags, reference, struct.unpack_from("<i", record, at + 8)[0]


def links(doc):
    texts = extension_texts(doc)
    runs = []
    for i, (flags, reference, _) in enumerate(characters(curve_record(doc))):
        url = texts[reference - 1] if flags & 0x40000 and 0 < reference <= len(texts) else None
        if runs and runs[-1][2] == url and runs[-1][1] == i:
            runs[-1][1] = i + 1
        else:
            runs.append([i, i + 1, url])
    for first, end, url in runs:
        if url is not None:
            print(first, end, url)
    print("end")


class PictureMaps(HTMLParser):
    """Each picture's source with the areas of the map it uses."""

    def __init__(self):
        super().__init__()
        self.uses, self.maps, self.map = {}, {}, None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "img" and a.get("usemap"):
            self.uses[a["src"]] = a["usemap"].lstrip("#")
        elif tag == "map":
            self.map = self.maps.setdefault(a["name"], [])
        elif tag == "area" and self.map is not None:
            v = [float(c) for c in a["coords"].split(",")]
            if a["shape"] == "rect":
                v = [v[0], v[1], v[2], v[1], v[2], v[3], v[0], v[3]]
            self.map.append((a["href"], list(zip(v[0::2], v[1::2]))))


def page_areas(page, places):
    """The areas of the page's maps moved to their pictures' places in the
    table (lines "img LEFT TOP WIDTH HEIGHT SRC" of html_table_cells.py)."""
    parser = PictureMaps()
    parser.feed(open(page, encoding="latin-1").read())
    out = []
    for line in open(places):
        words = line.split()
        if words and words[0] == "img":
            left, top, src = float(words[1]), float(words[2]), words[5]
            for href, points in parser.maps.get(parser.uses.get(src), []):
                out.append((href, [(x + left, y + top) for x, y in points]))
    return out


def check_map(doc, page, places, circle_name):
    """Every corner of every area lies on the band the text takes along the
    circle, and across the text's arc the band is a character's height
    deep everywhere: boxes left upright would be only as deep as they are
    wide where the circle runs up and down."""
    circle = next(o for p in doc["pages"] for l in p["layers"] for o in l["objects"] if o.get("name") == circle_name)
    top, left, bottom, right = circle["frame"]
    cx, cy, radius = (left + right) / 2.0, (top + bottom) / 2.0, (right - left) / 2.0
    areas = page_areas(page, places)
    placed = sum(1 for flags, _, angle in characters(curve_record(doc)) if flags & 0x40000 and angle != NOT_PLACED)
    if len(areas) < placed:
        return "%d areas for %d placed linked characters" % (len(areas), placed)
    bins = {}
    for href, points in areas:
        for x, y in points:
            d = math.hypot(x - cx, y - cy)
            if not radius - 10 <= d <= radius + 34:
                return "a corner of an area of %s stands %.1f from the circle's centre (radius %.1f)" % (href, d, radius)
            b = int(math.degrees(math.atan2(y - cy, x - cx)) // 10)
            low, high = bins.get(b, (d, d))
            bins[b] = (min(low, d), max(high, d))
    # The arc's ends hold parts of a character only. The arc may run through
    # the angle where atan2 turns from 180 to -180 degrees: its ends are the
    # bins on either side of the widest stretch of the circle it leaves empty.
    if 18 in bins:  # exactly 180 degrees is the bin that starts at -180
        low, high = bins.pop(18)
        start = bins.get(-18, (low, high))
        bins[-18] = (min(low, start[0]), max(high, start[1]))
    taken = sorted(bins)
    gaps = [((taken[(i + 1) % len(taken)] - b) % 36, i) for i, b in enumerate(taken)]
    after = max(gaps)[1]
    ends = {taken[after], taken[(after + 1) % len(taken)]}
    inner = [b for b in taken if b not in ends]
    shallow = [b * 10 for b in inner if bins[b][1] - bins[b][0] < 20]
    if shallow:
        return "the areas are shallow at %s degrees" % shallow
    return "ok %d" % len(areas)


def main():
    if sys.argv[1] == "links":
        links(json.load(open(sys.argv[2])))
        return 0
    if sys.argv[1] == "map":
        result = check_map(json.load(open(sys.argv[2])), sys.argv[3], sys.argv[4], sys.argv[5])
        print(result)
        return 0 if result.startswith("ok") else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
