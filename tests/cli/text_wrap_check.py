"""Checks of the text wrap road, on the written document and its rendering,
with json, Pillow and numpy only.
usage:
  text_wrap_check.py wrapped DOC          the text's wrap bands and its wrap attachment
  text_wrap_check.py plain DOC            the text has no wrap shape
  text_wrap_check.py oval DOC             the oval's bounds (top left bottom right)
  text_wrap_check.py standoffs DOC        the stand-offs of each object's repel record
  text_wrap_check.py repellers DOC        the document's repel set and the objects with a
                                          repel record
  text_wrap_check.py clear PNG MASK DOC   no text pixel inside the oval (MASK: the oval
                                          drawn by ImageMagick, white), and the lines
                                          beside it fill at least 90 % of the free width"""
import base64
import json
import struct
import sys

import numpy
from PIL import Image


def objects(path):
    return json.load(open(path))["pages"][0]["layers"][0]["objects"]


def text_of(path):
    return next(o for o in objects(path) if o["kind"] == 2)


def oval_of(path):
    return next(o for o in objects(path) if o["kind"] == 6)


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "wrapped":
        doc = json.load(open(path))
        shape = text_of(path)["content"].get("shape", {})
        wraps = [a for a in doc.get("attachments", []) if a["owner"] == "TexU" and a["key"] == 0]
        print("kind %s bands %d wraps %d members %s" % (shape.get("kind"), len(shape.get("bands", [])),
                                                      len(wraps), wraps[0]["members"] if wraps else []))
    elif what == "plain":
        print("shape %s" % text_of(path)["content"].get("shape"))
    elif what == "oval":
        print("oval %s" % " ".join("%g" % v for v in oval_of(path)["bounds"]))
    elif what == "standoffs":
        doc = json.load(open(path))
        repels = [a for a in doc.get("attachments", []) if a["owner"] == "TEXT" and a["key"] == 3]
        for a in repels:
            top, bottom, left, right, mark = struct.unpack("<5i", base64.b64decode(a["data"])[:20])
            print("object %s top %d bottom %d left %d right %d mark %d" % (a["members"], top, bottom, left, right, mark))
        if not repels:
            print("none")
    elif what == "repellers":
        doc = json.load(open(path))
        sets = [a for a in doc.get("attachments", []) if a["owner"] == "TEXT" and a["key"] == 4]
        records = sorted(m for a in doc.get("attachments", []) if a["owner"] == "TEXT" and a["key"] == 3
                         for m in a["members"])
        print("sets %d set %s records %s" % (len(sets), sorted(sets[0]["members"]) if sets else [], records))
    elif what == "clear":
        image = numpy.asarray(Image.open(path).convert("RGB")).astype(int)
        mask = numpy.asarray(Image.open(sys.argv[3]).convert("L")) > 128
        top, left, bottom, right = text_of(sys.argv[4])["frame"]
        r, g, b = image[..., 0], image[..., 1], image[..., 2]
        # Text is black on white; the oval is red: a text pixel is dark in red too.
        text = (r < 160) & (g < 160) & (b < 160)
        inside = int((text & mask).sum())
        # The lines beside the oval: rows of text with the oval in the frame.
        frame_rows = range(int(top), int(bottom))
        beside = [y for y in frame_rows if mask[y, int(left):int(right)].any() and text[y].any()]
        lines, current = [], []
        for y in beside:
            if current and y != current[-1] + 1:
                lines.append(current)
                current = []
            current.append(y)
        if current:
            lines.append(current)
        filled = free = 0
        for rows in lines:
            oval_left = min(int(numpy.argmax(mask[y])) for y in rows)
            reach = max(int(numpy.nonzero(text[y, :oval_left])[0].max(initial=int(left))) for y in rows)
            filled += reach - left
            free += oval_left - left
        share = filled / free if free else 0
        print("inside %d lines %d filled %s" % (inside, len(lines), "yes" if share >= 0.9 else "no %.2f" % share))


main()
