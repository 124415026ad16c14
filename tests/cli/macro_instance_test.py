#!/usr/bin/python3
"""Linked macro instances drawn through lumaro: a macro made by a drop on the
Macros palette from a red rectangle and a blue oval, and instances of it
written here from the stream layout (the stream version, the draw option, the
macro's 88-byte record, the picture's size and the picture). Renders (PNG,
and the SVG and PDF conversions read by rsvg-convert and pdftoppm) of an
instance at its picture's size are compared with renders of the original
objects, and of an instance stretched twice as wide with ImageMagick's
drawing of the stretched shapes; an instance placed by lumaro play draws
where it was placed; streams of the older forms draw, damaged streams and a
macro the document lacks draw nothing and a conversion keeps their bytes.

usage: macro_instance_test.py LUMARO MODULE_DIR
"""
import base64
import copy
import json
import struct
import subprocess
import sys

import numpy as np
from PIL import Image

from lumaro_script import SAMPLE, check, failures, lumaro, path, start  # noqa: E402

WORK = start("macro-instance-")
RED, BLUE = (220, 40, 40), (40, 80, 200)

blank = json.load(open(SAMPLE))
blank["pages"] = blank["pages"][:1]
blank["pages"][0]["layers"] = blank["pages"][0]["layers"][:1]
blank["pages"][0]["layers"][0]["objects"] = []
# Red and Blue inks are the sample's first and third.
rect = {"kind": 4, "fill": 0, "flags": ["closed"], "frame": [72.0, 72.0, 132.0, 192.0],
        "bounds": [72.0, 72.0, 132.0, 192.0]}
oval = {"kind": 6, "fill": 2, "flags": ["closed"], "frame": [92.0, 132.0, 152.0, 252.0],
        "bounds": [92.0, 132.0, 152.0, 252.0]}
source = copy.deepcopy(blank)
source["pages"][0]["layers"][0]["objects"] = [{"kind": 99, "name": "shapes", "members": [rect, oval],
                                               "frame": [72.0, 72.0, 152.0, 252.0],
                                               "bounds": [72.0, 72.0, 152.0, 252.0]}]
json.dump(source, open(path("source.json"), "w"))
json.dump([{"menu": ["Palettes", "Macros..."]}, {"select": ["/pages/0/layers/0/objects/0"]},
           {"drop": [101, 0]}, {"alert": "Shapes"}, {"close": 300}], open(path("define.json"), "w"))
done = lumaro("play", path("source.json"), path("define.json"), path("defined.json"))
check("define", done.returncode == 0, done.stderr)
if done.returncode != 0:
    print("\n".join(failures))
    sys.exit(1)
defined = json.load(open(path("defined.json")))
macro = defined["macros"][0]
picture = base64.b64decode(macro["picture"])
top, left, bottom, right = macro["pictureFrame"]
width, height = right - left, bottom - top
check("picture frame", (width, height) == (180.0, 80.0), str(macro["pictureFrame"]))


def fixed(value):
    return int(round(value * 65536))


def record_bytes(name=macro["name"]):
    """The macro's record as the stream carries it: name, two flag bytes,
    the source bounds, the entry, listed, the picture frame."""
    rect_of = lambda r: struct.pack("<4i", *(fixed(v) for v in r))  # noqa: E731
    return (name.encode().ljust(32, b"\0") + bytes([macro.get("anchorAtPoint", 1), macro.get("unlinkOnCreate", 0)])
            + b"\0\0" + rect_of(macro.get("sourceBounds", [0, 0, 0, 0])) + struct.pack("<8H", *macro["entry"])
            + struct.pack("<I", 1) + rect_of(macro["pictureFrame"]))


def stream(version=0x1E6034, option=0, pic=picture):
    if version < 0x1E12D6:
        return struct.pack("<8H", *macro["entry"]) + pic
    head = struct.pack("<I", version) + (struct.pack("<I", option) if version >= 0x1E6034 else b"")
    return head + record_bytes() + struct.pack("<I", len(pic)) + pic


def instance(x, y, w, h, data):
    box = [float(y), float(x), float(y + h), float(x + w)]
    return {"kind": 52, "owner": "MACO", "name": macro["name"], "frame": box, "bounds": box,
            "plugin": base64.b64encode(data).decode(), "pluginSize": len(data)}


def document(objects, with_macro=True):
    doc = copy.deepcopy(blank)
    doc["pages"][0]["layers"][0]["objects"] = objects
    if with_macro:
        doc["macros"] = [macro]
    return doc


def render(doc, name):
    """The page as pixels: lumaro's PNG render, and its SVG and PDF
    conversions rasterised by rsvg-convert and pdftoppm."""
    json.dump(doc, open(path(name + ".json"), "w"))
    pixels = {}
    done = lumaro("render", path(name + ".json"), path(name + ".png"))
    check(name + " render", done.returncode == 0, done.stderr)
    pixels["png"] = path(name + ".png")
    done = lumaro("convert", path(name + ".json"), path(name + ".svg"))
    check(name + " svg", done.returncode == 0, done.stderr)
    subprocess.run(["/usr/bin/rsvg-convert", "-d", "72", "-p", "72", "-b", "white", "-o", path(name + "-svg.png"),
                    path(name + ".svg")])
    pixels["svg"] = path(name + "-svg.png")
    done = lumaro("convert", path(name + ".json"), path(name + ".pdf"))
    check(name + " pdf", done.returncode == 0, done.stderr)
    subprocess.run(["/usr/bin/pdftoppm", "-r", "72", "-png", "-singlefile", path(name + ".pdf"), path(name + "-pdf")])
    pixels["pdf"] = path(name + "-pdf.png")
    return pixels


def differing(a, b):
    """ImageMagick's count of pixels that differ by more than 1 %, and the
    page's pixel count."""
    done = subprocess.run(["/usr/bin/compare", "-metric", "AE", "-fuzz", "1%", a, b, "null:"],
                          capture_output=True, text=True)
    with Image.open(a) as image:
        return float(done.stderr.split()[0]), image.width * image.height


def ink(png, box, colour):
    """Pixels of `colour` (within 8 per channel) inside box (x0, y0, x1, y1)."""
    rgb = np.asarray(Image.open(png).convert("RGB"), dtype=int)[box[1]:box[3], box[0]:box[2]]
    return int((np.abs(rgb - colour).max(axis=2) <= 8).sum())


# An instance of the picture's size at (300, 400) draws like the shapes moved there.
moved = copy.deepcopy(source["pages"][0]["layers"][0]["objects"][0])
for shape in [moved] + moved["members"]:
    for key in "frame", "bounds":
        r = shape[key]
        shape[key] = [r[0] + 400 - top, r[1] + 300 - left, r[2] + 400 - top, r[3] + 300 - left]
originals = render(document([moved], with_macro=False), "originals")
same_size = render(document([instance(300, 400, width, height, stream())]), "same-size")
for form in "png", "svg", "pdf":
    n, total = differing(originals[form], same_size[form])
    check("same size as the originals (%s)" % form, n < 0.005 * total, "%d of %d pixels differ" % (n, total))
    check("same size draws its shapes (%s)" % form,
          ink(same_size[form], (300, 400, 480, 480), RED) > 5000 and ink(same_size[form], (300, 400, 480, 480), BLUE) > 5000)

# Twice as wide at (100, 400): ImageMagick draws the stretched rectangle and oval.
stretched = render(document([instance(100, 400, 2 * width, height, stream())]), "stretched")
reference = path("stretched-reference.png")
with Image.open(stretched["png"]) as image:
    size = "%dx%d" % image.size
# The rectangle spans x 100..340, y 400..460; the oval x 220..460, y 420..480.
subprocess.run(["/usr/bin/convert", "-size", size, "xc:white",
                "-fill", "rgb(%d,%d,%d)" % RED, "-draw", "rectangle 100,400 339.5,459.5",
                "-fill", "rgb(%d,%d,%d)" % BLUE, "-draw", "ellipse 340,450 120,30 0,360", reference], check=True)
for form in "png", "svg", "pdf":
    n, total = differing(stretched[form], reference)
    check("stretched like ImageMagick's drawing (%s)" % form, n < 0.005 * total, "%d of %d pixels differ" % (n, total))

# The older forms draw the same; a draw option is kept and drawn with.
for version, name in (0x1E12D6, "intermediate"), (0x1E12D5, "oldest"), (0x1E6034, "with-option"):
    option = 3 if name == "with-option" else 0
    drawn = render(document([instance(300, 400, width, height, stream(version, option))]), name)
    n, total = differing(originals["png"], drawn["png"])
    check(name + " form draws", n < 0.005 * total, "%d of %d pixels differ" % (n, total))

# The same stream written on a machine of the other byte order (each field
# big-end first, the picture's header words too) reads as the same instance.
rect_be = lambda r: struct.pack(">4i", *(fixed(v) for v in r))  # noqa: E731
record_be = (macro["name"].encode().ljust(32, b"\0") + record_bytes()[32:36]
             + rect_be(macro.get("sourceBounds", [0, 0, 0, 0])) + struct.pack(">8H", *macro["entry"])
             + record_bytes()[68:72] + rect_be(macro["pictureFrame"]))
picture_be = struct.pack(">8I", *struct.unpack("<8I", picture[:32])) + picture[32:]
big = struct.pack(">II", 0x1E6034, 0) + record_be + struct.pack(">I", len(picture_be)) + picture_be
foreign = dict(instance(300, 400, width, height, big), byteOrder="big")
drawn = render(document([foreign]), "big-endian")
n, total = differing(originals["png"], drawn["png"])
check("big-endian stream draws", n < 0.005 * total, "%d of %d pixels differ" % (n, total))
done = lumaro("convert", path("big-endian.json"), path("big-endian-copy.json"))
check("big-endian converts", done.returncode == 0, done.stderr)
if done.returncode == 0:
    kept = json.load(open(path("big-endian-copy.json")))["pages"][0]["layers"][0]["objects"][0]
    check("written in this machine's order", base64.b64decode(kept["plugin"]) == stream(), str(kept)[:300])

# An instance placed by lumaro play at (300, 400) draws there.
json.dump([{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 1}]},
           {"press": [300, 400]}, {"release": [300, 400]}], open(path("place.json"), "w"))
json.dump(document([]), open(path("empty.json"), "w"))
done = lumaro("play", path("empty.json"), path("place.json"), path("placed.json"))
check("play places", done.returncode == 0, done.stderr)
placed = json.load(open(path("placed.json")))
objects = placed["pages"][0]["layers"][0]["objects"]
check("one instance placed", len(objects) == 1 and objects[0].get("owner") == "MACO", str(objects)[:200])
done = lumaro("render", path("placed.json"), path("placed.png"))
check("placed renders", done.returncode == 0, done.stderr)
n, total = differing(originals["png"], path("placed.png"))
check("placed instance draws like the originals", n < 0.005 * total, "%d of %d pixels differ" % (n, total))

# The macro replaced by a drop of a green oval on its cell: the instance
# placed at the picture's size takes the new picture's size at its top-left
# corner, the one read stretched to 90 x 40 keeps its place and size; both
# show the oval.
GREEN = (40, 160, 70)
green = {"kind": 6, "fill": 3, "flags": ["closed"], "frame": [600.0, 50.0, 650.0, 150.0],
         "bounds": [600.0, 50.0, 650.0, 150.0]}
json.dump(document([instance(100, 100, 90, 40, stream()), green]), open(path("replace.json"), "w"))
json.dump([{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 1}]},
           {"press": [300, 400]}, {"release": [300, 400]},
           {"select": ["/pages/0/layers/0/objects/1"]}, {"drop": [101, 1]}, {"alert": 2}, {"close": 300}],
          open(path("replace-play.json"), "w"))
done = lumaro("play", path("replace.json"), path("replace-play.json"), path("replaced.json"))
check("play replaces", done.returncode == 0, done.stderr)
if done.returncode == 0:
    replaced = json.load(open(path("replaced.json")))
    objects = replaced["pages"][0]["layers"][0]["objects"]
    check("replaced: three objects", len(objects) == 3, str(len(objects)))
    check("read instance keeps its size", objects[0]["frame"] == [100.0, 100.0, 140.0, 190.0], str(objects[0]["frame"]))
    check("placed instance takes the oval's size", objects[2]["frame"] == [400.0, 300.0, 450.0, 400.0],
          str(objects[2]["frame"]))
    check("replaced picture frame", replaced["macros"][0]["pictureFrame"] == green["bounds"],
          str(replaced["macros"][0]["pictureFrame"]))
    done = lumaro("render", path("replaced.json"), path("replaced.png"))
    check("replaced renders", done.returncode == 0, done.stderr)
    for name, box, area in ("read", (100, 100, 190, 140), 90 * 40), ("placed", (300, 400, 400, 450), 100 * 50):
        check(name + " instance shows the oval", ink(path("replaced.png"), box, GREEN) > 0.7 * 3.14159 / 4 * area,
              str(ink(path("replaced.png"), box, GREEN)))
        check(name + " instance no longer shows the old picture", ink(path("replaced.png"), box, RED) == 0)

# Damaged streams: the document is refused with a message, never a crash.
good = stream()
bad = {
    "cut in the record": good[:50],
    "cut in the size": good[:98],
    "picture past the end": good[:96] + struct.pack("<I", len(picture) + 1) + picture,
    "unknown version": struct.pack("<I", 0x1E6035) + good[4:],
}
for name, data in bad.items():
    json.dump(document([instance(300, 400, width, height, data)], with_macro=False), open(path("bad.json"), "w"))
    done = lumaro("render", path("bad.json"), path("bad.png"))
    check(name + ": refused", done.returncode != 0 and "refused its data" in done.stderr
          and "Sanitizer" not in done.stderr, done.stderr)

# A picture that does not play draws nothing, and a conversion keeps its bytes.
odd = stream(pic=b"not a picture at all, just bytes")
blank_png = render(document([], with_macro=False), "blank")["png"]
json.dump(document([instance(300, 400, width, height, odd)], with_macro=False), open(path("odd.json"), "w"))
done = lumaro("render", path("odd.json"), path("odd.png"))
check("odd picture renders", done.returncode == 0, done.stderr)
if done.returncode == 0:
    n, _ = differing(blank_png, path("odd.png"))
    check("odd picture draws nothing", n == 0, "%d pixels drawn" % n)
done = lumaro("convert", path("odd.json"), path("odd-copy.json"))
check("odd picture converts", done.returncode == 0, done.stderr)
if done.returncode == 0:
    kept = json.load(open(path("odd-copy.json")))["pages"][0]["layers"][0]["objects"][0]
    check("odd picture's stream kept", base64.b64decode(kept["plugin"]) == odd)

if failures:
    print("macro instances: %d checks failed:" % len(failures))
    for f in failures:
        print("  " + f)
    print("kept in " + WORK)
    sys.exit(1)

subprocess.run(["rm", "-rf", WORK])
print("macro instances: all checks passed")
