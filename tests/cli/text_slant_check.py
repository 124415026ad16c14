"""Checks of the slanted text road, on the written document and its
rendering, with json, Pillow and numpy only.
usage:
  text_slant_check.py fixture SAMPLE OUT   a 200-point text slanted by a quarter point a point
  text_slant_check.py slant DOC            the text's frame width, slant extent and the one it had
  text_slant_check.py lines PNG DOC        for each line of ink in the frame: where it starts
                                           less a quarter of how far down it ends (the same for
                                           every line of a kept slant), and how far right the
                                           text reaches past the frame's left"""
import json
import sys

import numpy
from PIL import Image

AMOUNT = 0.25


def story(path):
    return json.load(open(path))["pages"][0]["layers"][0]["objects"][0]


def main():
    what = sys.argv[1]
    if what == "fixture":
        d = json.load(open(sys.argv[2]))
        frame = [72, 172, 372, 372]
        content = {"chars": " ".join(["a", "b", "c", "d"] * 110), "formats": [{"alignment": 0}],
                   "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
                   "styles": [{"font": "DejaVu Sans", "size": 10.0, "style": 0}],
                   "shape": {"kind": 16, "size": 50, "owner": "TexU", "firstRow": 201, "endRow": AMOUNT}}
        d["pages"][0]["layers"][0]["objects"] = [
            {"kind": 2, "name": "story", "frame": frame, "bounds": frame, "fill": 0, "content": content}]
        json.dump(d, open(sys.argv[3], "w"))
    elif what == "slant":
        o = story(sys.argv[2])
        shape = o["content"]["shape"]
        print("width %g extent %g before %d" % (o["frame"][3] - o["frame"][1], shape["firstRow"],
                                                shape.get("bandHeight", 0)))
    elif what == "lines":
        top, left, bottom, right = story(sys.argv[3])["frame"]
        ink = numpy.asarray(Image.open(sys.argv[2]).convert("L")) < 128
        rows = ink[int(top):int(bottom), int(left):]
        starts, reach, y = [], 0, 0
        while y < rows.shape[0]:
            if not rows[y].any():
                y += 1
                continue
            end = y
            while end < rows.shape[0] and rows[end].any():
                end += 1
            cols = numpy.nonzero(rows[y:end].any(axis=0))[0]
            starts.append(cols[0] - AMOUNT * end)
            reach = max(reach, cols[-1])
            y = end
        spread = max(starts) - min(starts)
        print("lines %d spread %s reach %d" % (len(starts), "small" if spread <= 4 else "%.1f" % spread, reach))


main()
