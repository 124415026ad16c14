#!/usr/bin/python3
"""The macro bar through lumaro play: Unlink turns the selected instance into
its macro's objects where it stood (undo brings the instance back), and is
greyed unless one instance is selected; Save Set... writes the document's set to a file that Append Set...
reads into another document; Export Macro Usage... writes, per macro, the
document's name, the macro's name and the count of its instances on visible
layers, read back with Python's csv module; a drop of objects holding an
embedded object makes no macro.

usage: macro_bar_test.py LUMARO MODULE_DIR
"""
import base64
import copy
import csv
import io
import json
import os
import struct
import subprocess
import sys

from lumaro_script import SAMPLE, check, failures, lumaro, path, start  # noqa: E402

WORK = start("macro-bar-")

blank = json.load(open(SAMPLE))
for page in blank["pages"]:
    for layer in page["layers"]:
        layer["objects"] = []
rect = {"kind": 4, "fill": 0, "flags": ["closed"], "frame": [72.0, 72.0, 132.0, 192.0],
        "bounds": [72.0, 72.0, 132.0, 192.0]}
source = copy.deepcopy(blank)
source["pages"][0]["layers"][0]["objects"] = [rect]
json.dump(source, open(path("source.json"), "w"))


def play(doc, steps, out, name):
    json.dump(steps, open(path(name + "-play.json"), "w"))
    done = lumaro("play", doc, path(name + "-play.json"), out)
    check(name + ": play", done.returncode == 0, done.stderr)
    return done


OPEN = {"menu": ["Palettes", "Macros..."]}
play(path("source.json"), [OPEN, {"select": ["/pages/0/layers/0/objects/0"]}, {"drop": [101, 0]},
                           {"alert": 'Red "box"'}, {"close": 300}], path("defined.json"), "define")
defined = json.load(open(path("defined.json")))
macro = defined["macros"][0]
picture = base64.b64decode(macro["picture"])


def record_bytes():
    rect_of = lambda r: struct.pack("<4i", *(int(round(v * 65536)) for v in r))  # noqa: E731
    return (macro["name"].encode().ljust(32, b"\0") + bytes([1, 0]) + b"\0\0" + rect_of(macro["sourceBounds"])
            + struct.pack("<8H", *macro["entry"]) + struct.pack("<I", 1) + rect_of(macro["pictureFrame"]))


STREAM = struct.pack("<II", 0x1E6034, 0) + record_bytes() + struct.pack("<I", len(picture)) + picture


def instance(x, y):
    top, left, bottom, right = macro["pictureFrame"]
    box = [float(y), float(x), float(y + bottom - top), float(x + right - left)]
    return {"kind": 52, "owner": "MACO", "name": macro["name"], "frame": box, "bounds": box,
            "plugin": base64.b64encode(STREAM).decode(), "pluginSize": len(STREAM)}


# Two instances on two pages, one on a hidden layer of the second page, and
# one inside a group: only the first two count.
doc = copy.deepcopy(blank)
doc["macros"] = [macro]
doc["pages"][0]["layers"][0]["objects"] = [instance(300, 400)]
doc["pages"][1]["layers"][0]["objects"] = [instance(100, 100), {
    "kind": 99, "members": [instance(300, 300)], "frame": instance(300, 300)["frame"],
    "bounds": instance(300, 300)["bounds"]}]
doc["pages"][1]["layers"][1]["objects"] = [instance(200, 500)]
doc["pages"][1]["layers"][1]["visible"] = False
os.makedirs(path("plans"))
json.dump(doc, open(path("plans/Plan.json"), "w"))

# Unlink: the instance becomes the rectangle where it stood.
unlink = [OPEN, {"select": ["/pages/0/layers/0/objects/0"]}, {"dialog": [410, {"menu": "Unlink "}]}]
play(path("plans/Plan.json"), unlink, path("unlinked.json"), "unlink")
objects = json.load(open(path("unlinked.json")))["pages"][0]["layers"][0]["objects"]
check("unlinked into the rectangle", len(objects) == 1 and objects[0]["kind"] == 4 and "owner" not in objects[0],
      str(objects)[:300])
if len(objects) == 1:
    check("where the instance drew it", objects[0]["frame"] == [400.0, 300.0, 460.0, 420.0], str(objects[0]["frame"]))
play(path("plans/Plan.json"), unlink + [{"undo": 1}], path("undone.json"), "unlink-undone")
objects = json.load(open(path("undone.json")))["pages"][0]["layers"][0]["objects"]
check("undo brings the instance back", len(objects) == 1 and objects[0].get("owner") == "MACO", str(objects)[:300])

# Unlink is greyed for two selected objects, or one that is no instance.
doc_two = copy.deepcopy(doc)
doc_two["pages"][0]["layers"][0]["objects"].append(copy.deepcopy(rect))
json.dump(doc_two, open(path("two.json"), "w"))
for name, selected in ("two objects", ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]), \
                      ("no instance", ["/pages/0/layers/0/objects/1"]):
    json.dump([OPEN, {"select": selected}, {"dialog": [410, {"menu": "Unlink "}]}], open(path("grey-play.json"), "w"))
    done = lumaro("play", path("two.json"), path("grey-play.json"), path("grey-out.json"))
    check(name + ": Unlink greyed", done.returncode == 1 and 'enabled entry "Unlink "' in done.stderr, done.stderr)

# Save Set... and Append Set... into a document without macros.
play(path("plans/Plan.json"), [OPEN, {"dialog": [410, {"menu": "Save Set..."}]}, {"file": path("saved.set")}],
     path("saved.json"), "save")
check("set file written", os.path.exists(path("saved.set")) and os.path.getsize(path("saved.set")) > len(picture))
json.dump(blank, open(path("blank.json"), "w"))
play(path("blank.json"), [OPEN, {"dialog": [410, {"menu": "Append Set..."}]}, {"file": path("saved.set")}],
     path("appended.json"), "append")
appended = json.load(open(path("appended.json")))
check("appended macro", [m["name"] for m in appended.get("macros", [])] == [macro["name"]]
      and appended["macros"][0]["picture"] == macro["picture"], str(appended.get("macros"))[:300])

# Export Macro Usage...: one line for the macro, counted twice.
play(path("plans/Plan.json"), [OPEN, {"dialog": [410, {"menu": "Export Macro Usage..."}]},
                              {"file": path("usage.txt")}], path("exported.json"), "usage")
data = open(path("usage.txt"), "rb").read() if os.path.exists(path("usage.txt")) else b""
check("lines end in a carriage return alone", data.endswith(b"\r") and b"\n" not in data, repr(data))
rows = list(csv.reader(io.StringIO(data.decode(), newline="")))
check("csv reads three fields", rows == [["Plan.json", 'Red "box"', "2"]], repr(rows))
check("no partial file left", not any(".partial" in name for name in os.listdir(WORK)))
play(path("blank.json"), [OPEN, {"dialog": [410, {"menu": "Export Macro Usage..."}]},
                          {"file": path("none.txt")}], path("none.json"), "usage-none")
check("no instances: an empty file", os.path.exists(path("none.txt")) and os.path.getsize(path("none.txt")) == 0)

# A group holding an embedded object deep inside is no macro source: the
# drop is refused; the same group without it makes a macro.
embedded = {"kind": 52, "owner": "OLE2", "frame": [200.0, 72.0, 240.0, 112.0], "bounds": [200.0, 72.0, 240.0, 112.0],
            "plugin": base64.b64encode(b"\0" * 8).decode(), "pluginSize": 8}
inner = {"kind": 99, "members": [embedded], "frame": embedded["frame"], "bounds": embedded["bounds"]}
for name, members, wanted in ("embedded", [rect, inner], 1), ("shapes only", [rect, copy.deepcopy(rect)], 0):
    group = copy.deepcopy(blank)
    group["pages"][0]["layers"][0]["objects"] = [{"kind": 99, "members": members, "frame": [72.0, 72.0, 240.0, 192.0],
                                                  "bounds": [72.0, 72.0, 240.0, 192.0]}]
    json.dump(group, open(path("group.json"), "w"))
    json.dump([OPEN, {"select": ["/pages/0/layers/0/objects/0"]}, {"drop": [101, 0]}, {"alert": "Group"}],
              open(path("group-play.json"), "w"))
    done = lumaro("play", path("group.json"), path("group-play.json"), path("group-out.json"))
    check(name + ": drop " + ("refused" if wanted else "taken"), done.returncode == wanted, done.stderr)

# The bar's picture in the snapshot folder: its face painted over what was
# drawn again, its menu button and name field drawn over that (Pillow).
from PIL import Image  # noqa: E402

shots = path("bar-shots")
json.dump([OPEN], open(path("bar-play.json"), "w"))
done = lumaro("--snapshot", shots, "play", path("source.json"), path("bar-play.json"), path("bar-out.json"))
check("bar: play", done.returncode == 0, done.stderr)
bar = sorted(f for f in os.listdir(shots) if f.endswith("-Macros-400-end.png")) if os.path.isdir(shots) else []
check("bar: a picture of the bar", len(bar) == 1, repr(bar))
if bar:
    picture = Image.open(os.path.join(shots, bar[0])).convert("RGB")
    corners = {picture.getpixel((x, y)) for x in (0, picture.width - 1) for y in (0, picture.height - 1)}
    check("bar: the face of the palettes round its items", corners == {(192, 192, 192)}, repr(corners))
    # The name field's white and the button's shades over the face.
    colours = dict((colour, count) for count, colour in picture.getcolors(picture.width * picture.height))
    check("bar: its items drawn over it", colours.get((255, 255, 255), 0) > 0.3 * picture.width * picture.height
          and len(colours) > 3, repr(colours))

if failures:
    print("macro bar: %d checks failed:" % len(failures))
    for f in failures:
        print("  " + f)
    print("kept in " + WORK)
    sys.exit(1)
subprocess.run(["rm", "-rf", WORK])
print("macro bar: all checks passed")
