#!/usr/bin/python3
"""Makes the document of the PDF Unicode text test from the bundled sample.

    pdf_unicode_fixture.py SAMPLE FOLDER

unicode.json: the sample's text page with two lines of text in UTF-8 fonts,
one in DejaVu Sans Unicode (a TrueType family), one in Nimbus Roman Unicode
(a Type 1 family), each with characters no single-byte code page holds;
ascii.json: the same lines in plain ASCII.
"""
import copy
import json
import sys

LINES = (
    ("DejaVu Sans Unicode", "Sans A\u27e8x\u27e9 \u2218 \u2308y\u2309 \u230az\u230b \u2206 \u2610 \U0001d400"),
    ("Nimbus Roman Unicode", "Roman B\u27e8u\u27e9 \u2219 \u2212 \u2206 \u2010"),
)
ASCII = ("Sans (A) x + y = {z}", "Roman [B] u * v / w")


def document(sample, texts):
    doc = json.load(open(sample))
    page = next(p for p in doc["pages"] if p["name"] == "Text")
    title = next(o for o in page["layers"][0]["objects"] if o.get("name") == "title")
    objects = []
    for i, ((font, _), chars) in enumerate(zip(LINES, texts)):
        obj = copy.deepcopy(title)
        obj["name"] = "line%d" % i
        obj["content"]["chars"] = chars
        obj["content"]["styles"][0].update(font=font, style=0, size=20.0)
        top = 72.0 + 60 * i
        obj["bounds"] = obj["frame"] = [top, 72.0, top + 40, 540.0]
        objects.append(obj)
    page["layers"][0]["objects"] = objects
    doc["pages"] = [page]
    return doc


def main():
    sample, folder = sys.argv[1:3]
    unicode = document(sample, [chars for _, chars in LINES])
    json.dump(unicode, open(folder + "/unicode.json", "w"), ensure_ascii=False)
    json.dump(document(sample, ASCII), open(folder + "/ascii.json", "w"))


if __name__ == "__main__":
    main()
