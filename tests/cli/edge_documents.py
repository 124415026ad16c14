#!/usr/bin/python3
"""Writes the edge documents of the export tests as host document files.

usage: edge_documents.py FOLDER [--objects N ...]

Each document is small to describe and hard to export: pages of mixed sizes,
names that repeat, are empty or accented, coordinates far beyond the page, a
text box of 200,000 characters, a layer marked not to be exported, and pages
of N shapes for the timing of the HTML export (many-N.json).
"""
import json
import os
import random
import sys

LETTER = [0.0, 0.0, 792.0, 612.0]  # top, left, bottom, right


def colour(r, g, b):
    return {"model": "rgb ", "components": [r * 257, g * 257, b * 257, 0], "tint": 65535}


INKS = [
    {"type": "solid", "name": "Red", "color": colour(220, 40, 40)},
    {"type": "solid", "name": "Black", "color": colour(0, 0, 0)},
    {"type": "solid", "name": "Blue", "color": colour(40, 80, 200)},
    {"type": "solid", "name": "Green", "color": colour(40, 160, 70)},
]
RED, BLACK, BLUE, GREEN = range(4)
STROKES = [{"cap": "butt", "dash": 0, "join": "miter", "miterLimit": 4.0, "type": 1, "width": 2.0}]


def layer(objects, name="Layer", **flags):
    out = {"name": name, "visible": True, "printable": True, "locked": False, "grayed": False, "hasColor": False,
           "whiteFill": False, "protected": False, "restricted": False, "special": False, "shared": False,
           "notEditable": False, "notExportable": False, "objects": objects}
    out.update(flags)
    return out


def page(name, layers, rect=None):
    return {"name": name, "master": 0, "type": 0, "value": 0, "rect": rect or LETTER, "layers": layers}


def rect(top, left, bottom, right, fill=RED, kind=4):
    box = [float(top), float(left), float(bottom), float(right)]
    return {"kind": kind, "bounds": box, "frame": box, "fill": fill, "flags": ["closed"]}


def line(a, b, pen=BLACK):
    (v0, h0), (v1, h1) = a, b
    box = [float(min(v0, v1)), float(min(h0, h1)), float(max(v0, v1)), float(max(h0, h1))]
    return {"kind": 3, "bounds": box, "frame": box, "pen": pen, "stroke": 0,
            "points": [[float(v0), float(h0)], [float(v1), float(h1)]]}


def text(frame, chars, size=12.0, font="DejaVu Sans", alignment=0, ink=(0, 0, 0)):
    box = [float(v) for v in frame]
    return {"kind": 2, "bounds": box, "frame": box,
            "content": {"chars": chars,
                        "formats": [{"alignment": alignment}],
                        "paragraphs": [{"first": 0, "format": 0}],
                        "runs": [{"first": 0, "style": 0}],
                        "styles": [{"font": font, "ink": {**colour(*ink), "flags": 0}, "size": size, "style": 0}]}}


def document(pages, size=(612.0, 792.0)):
    return {"format": "lumaro-document", "version": 1,
            "document": {"kind": "illustration", "layout": "pages", "units": "points", "pageSize": list(size),
                         "facingPages": 0, "margins": [0.0, 0.0, 0.0, 0.0], "animation": 0,
                         "color": colour(255, 255, 255)},
            "inks": INKS, "strokes": STROKES, "pages": pages}


def long_text():
    words = ["export", "drawing", "page", "Lumaro", "outline", "glyph", "visible", "text", "box", "line"]
    random.seed(22)
    chars = []
    total = 0
    while total < 200000:
        word = random.choice(words)
        chars.append(word)
        total += len(word) + 1
    return " ".join(chars)[:200000]


def many(count):
    random.seed(count)
    objects = []
    for i in range(count):
        # Quarter points: coordinates are 16.16 fixed values.
        top, left = random.randrange(0, 2960) / 4, random.randrange(0, 2240) / 4
        h, w = random.randrange(16, 160) / 4, random.randrange(16, 160) / 4
        objects.append(rect(top, left, top + h, left + w, fill=i % 4, kind=4 if i % 2 == 0 else 6))
    return document([page("Shapes", [layer(objects)])])


EDGES = {
    # A straight edge of 3300 points is 66,000 twips, more than one SWF edge record holds.
    "long-edge": document([page("Wide", [layer([rect(100, -1200, 300, 2100, fill=BLUE),
                                                 line((400, -1500), (400, 2000), pen=RED)])])]),
    # The SWF stage must take the largest page, not the last one.
    "mixed-sizes": document([page("Small", [layer([rect(10, 10, 60, 60)])], [0.0, 0.0, 300.0, 400.0]),
                             page("Large", [layer([rect(1100, 700, 1180, 780, fill=BLUE)])],
                                  [0.0, 0.0, 1200.0, 800.0]),
                             page("Letter", [layer([rect(700, 500, 780, 600, fill=GREEN)])])]),
    # Names that repeat (also by letter case), an empty one and accented ones.
    "page-names": document([page(name, [layer([rect(50 + 20 * i, 50, 100 + 20 * i, 200, fill=i % 4)])])
                            for i, name in enumerate(["Plan", "Plan", "", "\u00c9t\u00e9", "\u00dcbersicht", "plan"])]),
    "empty-pages": document([page("One", [layer([])]), page("Two", [layer([])]), page("Three", [])]),
    # One line across the whole coordinate range and a rectangle far larger than its page.
    "huge-line": document([page("Line", [layer([line((-32000, -32000), (32000, 32000))])])]),
    "big-rect": document([page("Rect", [layer([rect(-2000, -2000, 3000, 3000, fill=GREEN)])])]),
    "long-text": document([page("Text", [layer([text([72, 72, 720, 540], long_text(), size=10.0)])])]),
    # The red rectangle lies on a layer marked not to be exported.
    "hidden-layer": document([page("Layers", [layer([rect(100, 100, 300, 300, fill=BLUE)], "Shown"),
                                              layer([rect(200, 200, 400, 400, fill=RED)], "Hidden",
                                                    notExportable=True)])]),
}


# The page files a writer with one file per page makes of each document with
# several pages (the target's name and "-" before each): names made safe
# ("_page_N" for names outside ASCII), an empty name replaced by the page's
# number, a repeated one (letter case aside) numbered; pages without a
# layer are not exported.
PAGE_FILES = {
    "mixed-sizes": ["Small", "Large", "Letter"],
    "page-names": ["Plan", "Plan_2", "3", "_page_4", "_page_5", "plan_3"],
    "empty-pages": ["One", "Two", None],
}


def expected_page_files(path):
    return PAGE_FILES[os.path.splitext(os.path.basename(path))[0]]


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    documents = dict(EDGES)
    for i, arg in enumerate(argv):
        if arg == "--objects":
            for count in argv[i + 1:]:
                documents["many-%s" % count] = many(int(count))
            break
    for name, doc in documents.items():
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(doc, out, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
