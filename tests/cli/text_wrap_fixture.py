"""Writes the documents of the text wrap road from the styled-text sample:
a 300-point text of one-letter words beside a red oval (wraps.json; wraps_below.json
with the oval under the text), and a text
whose frame is an oval (oval_frame.json).
usage: text_wrap_fixture.py SAMPLE OUT_DIR"""
import json
import sys

sample, out = sys.argv[1], sys.argv[2]


def document(objects):
    d = json.load(open(sample))
    d["inks"].append({"color": {"components": [65535, 0, 0, 0], "model": "rgb ", "tint": 65535},
                      "name": "Red", "type": "solid"})
    d["pages"][0]["layers"][0]["objects"] = objects
    return d


def text(frame, words, extra=None):
    content = {"chars": " ".join(["a", "b", "c", "d"] * words), "formats": [{"alignment": 0}],
               "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
               "styles": [{"font": "DejaVu Sans", "size": 10.0, "style": 0}]}
    content.update(extra or {})
    return {"kind": 2, "name": "story", "frame": frame, "bounds": frame, "fill": 0, "content": content}


oval = {"kind": 6, "name": "oval", "frame": [150, 260, 260, 400], "bounds": [150, 260, 260, 400],
        "flags": ["closed"], "fill": 1}
json.dump(document([text([72, 72, 372, 372], 190), oval]), open(out + "/wraps.json", "w"))
# The same with the oval drawn first, so that text running over it shows.
json.dump(document([oval, text([72, 72, 372, 372], 190)]), open(out + "/wraps_below.json", "w"))
json.dump(document([text([72, 72, 272, 372], 110, {"frameShape": {"shape": 3}})]),
          open(out + "/oval_frame.json", "w"))
