#!/usr/bin/python3
"""Writes story.json: the styled-text sample's settings with three linked
text frames on its page. The first frame holds the start of a story; the two
after it are empty and take what it cannot hold."""
import json
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
sample = json.loads((here.parents[3] / "samples" / "styled-text.json").read_text())
style = {"font": "DejaVu Sans", "size": 12.0, "style": 0}
bold = {"font": "DejaVu Sans", "size": 12.0, "style": 1}
formats = [{"alignment": 0}, {"alignment": 0, "leftMargin": 12.0}]
frames = [
    ("The story starts in the first frame.\rA second paragraph, indented, follows it.", 72),
    ("", 180),
    ("", 288),
]
objects = []
for i, (chars, top) in enumerate(frames):
    link = {"capacity": 56}
    if i > 0:
        link["previous"] = i - 1
    if i + 1 < len(frames):
        link["next"] = i + 1
    content = {"chars": chars, "styles": [style, bold], "formats": formats,
               "runs": [{"first": 0, "style": 0}], "paragraphs": [{"first": 0, "format": 0}],
               "flags": 2, "shape": {"kind": 2, "owner": "TexU", "link": link}}
    if chars:
        second = chars.index("\r") + 1
        bold_at = chars.index("second")
        content["runs"] = [{"first": 0, "style": 0}, {"first": bold_at, "style": 1},
                           {"first": bold_at + 6, "style": 0}]
        content["paragraphs"] = [{"first": 0, "format": 0}, {"first": second, "format": 1}]
    rect = [top, 72.0, top + 60.0, 272.0]
    objects.append({"kind": 2, "id": i, "frame": rect, "bounds": rect, "fill": 0, "content": content})
sample["pages"] = [dict(sample["pages"][0], layers=[dict(sample["pages"][0]["layers"][0], objects=objects)])]
out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here / "story.json"
out.write_text(json.dumps(sample, indent=1, sort_keys=True) + "\n")
