"""Checks a click on a frame's flow marker with the arrow tool.

check_marker.py view.png printed.png
    the view picture (taken while the marker is picked) shows the marker
    under the first frame, three quarters across; the printed page does not.
check_marker.py input.json out.json H V
    the frame placed at (H, V) comes after the first frame and before its
    old next frame, and every character is kept.
"""
import json
import sys

from PIL import Image


def dark_in_band(path):
    image = Image.open(path).convert("L")
    # The first frame spans h 72..272 and ends at v 132: its marker lies
    # under it, about h 222, v 132..140 (72 dpi, one pixel a point).
    box = image.crop((212, 133, 233, 141))
    return sum(1 for p in box.getdata() if p < 128)


def objects(path):
    with open(path) as f:
        return json.load(f)["pages"][0]["layers"][0]["objects"]


def check_pictures(view, printed):
    shown, printed_dark = dark_in_band(view), dark_in_band(printed)
    if shown < 8:
        sys.exit(f"the view shows no marker under the first frame ({shown} dark pixels)")
    if printed_dark != 0:
        sys.exit(f"the printed page shows a marker ({printed_dark} dark pixels)")


def check_frame(before_path, after_path, h, v):
    before, after = objects(before_path), objects(after_path)
    if len(after) != len(before) + 1:
        sys.exit(f"{len(before)} objects became {len(after)}, not one more")
    by_id = {o["id"]: o for o in after}
    first = by_id[before[0]["id"]]
    new_id = first["content"]["shape"]["link"].get("next")
    made = by_id.get(new_id)
    if made is None or new_id == before[1]["id"]:
        sys.exit(f"the first frame's next frame is {new_id}, not a new frame")
    top, left = made["frame"][0], made["frame"][1]
    if abs(top - v) > 0.01 or abs(left - h) > 0.01:
        sys.exit(f"the new frame is at ({left}, {top}), not ({h}, {v})")
    link = made["content"]["shape"]["link"]
    if link.get("previous") != first["id"] or link.get("next") != before[1]["id"]:
        sys.exit(f"the new frame's links are {link}")
    chars = lambda objs: "".join(o["content"]["chars"] for o in objs)
    if sorted(chars(before)) != sorted(chars(after)):
        sys.exit("the characters changed")


if len(sys.argv) == 3:
    check_pictures(sys.argv[1], sys.argv[2])
else:
    check_frame(sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]))
