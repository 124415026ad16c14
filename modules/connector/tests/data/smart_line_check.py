#!/usr/bin/python3
"""Independent checks of a drawn smart line between two boxes.

svg FILE AH BH [V]: the SVG (read with the standard XML parser) holds one line
whose ends lie on the middle of the right edge of the box whose left edge
is at AH and on the middle of the left edge of the box whose left edge is
at BH (page points), boxes 100 points high whose middle is at V (150).
png FILE AH BH: the picture (read with PIL) is dark along that line and
not between the boxes above and below it.
doc FILE NAME LEFT [TOP]: the document's box NAME has its frame's left at
LEFT (and its top at TOP).
turned FILE LENGTH: the SVG's one line starts on the middle of the right
edge of the one turned 100-point box (as its rotate() draws it), ends on
the middle of the left edge of the other box, and is LENGTH points long.
hub FILE X Y: the SVG's 100-point box at (X, Y) is a hub every line ends on:
each line has one end on the middle of one of the hub's edges and the other
on the middle of an edge of another box."""
import math
import re
import json
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"


def number(text):
    return float(text.replace("px", ""))


def svg(path, ah, bh, v=150.0):
    root = ET.parse(path).getroot()
    rects = {round(number(r.get("x"))): r for r in root.iter(NS + "rect") if number(r.get("width")) == 100}
    lines = list(root.iter(NS + "line"))
    if len(lines) != 1 or ah not in rects or bh not in rects:
        sys.exit(f"wanted one line and boxes at {ah} and {bh}: lines {len(lines)}, boxes {sorted(rects)}")
    a, b, line = rects[ah], rects[bh], lines[0]
    start = (number(line.get("x1")), number(line.get("y1")))
    end = (number(line.get("x2")), number(line.get("y2")))
    site_a = (number(a.get("x")) + number(a.get("width")), number(a.get("y")) + number(a.get("height")) / 2)
    site_b = (number(b.get("x")), number(b.get("y")) + number(b.get("height")) / 2)
    if abs(site_a[1] - v) > 0.01 or max(abs(p - q) for p, q in zip(start + end, site_a + site_b)) > 0.01:
        sys.exit(f"line {start} {end}, sites {site_a} {site_b}")


def turned(path, length):
    root = ET.parse(path).getroot()
    boxes = [r for r in root.iter(NS + "rect") if number(r.get("width")) == 100]
    turned_boxes = [r for r in boxes if r.get("transform")]
    plain = [r for r in boxes if not r.get("transform")]
    lines = list(root.iter(NS + "line"))
    if len(turned_boxes) != 1 or len(plain) != 1 or len(lines) != 1:
        sys.exit(f"wanted one turned box, one box and one line: {len(turned_boxes)}, {len(plain)}, {len(lines)}")
    a = turned_boxes[0]
    match = re.fullmatch(r"rotate\(([-\d.]+) ([-\d.]+) ([-\d.]+)\)", a.get("transform"))
    if not match:
        sys.exit(f"the box is not turned about a point: {a.get('transform')}")
    angle, cx, cy = (float(g) for g in match.groups())
    # The middle of the box's right edge, turned as SVG turns it.
    x = number(a.get("x")) + number(a.get("width")) - cx
    y = number(a.get("y")) + number(a.get("height")) / 2 - cy
    t = math.radians(angle)
    site_a = (cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t))
    b = plain[0]
    site_b = (number(b.get("x")), number(b.get("y")) + number(b.get("height")) / 2)
    start = (number(lines[0].get("x1")), number(lines[0].get("y1")))
    end = (number(lines[0].get("x2")), number(lines[0].get("y2")))
    # The writer rounds to whole points.
    if max(abs(p - q) for p, q in zip(start + end, site_a + site_b)) > 1:
        sys.exit(f"line {start} {end}, sites {site_a} {site_b}")
    if abs(math.dist(start, end) - length) > 1.5:
        sys.exit(f"line {start} {end} is {math.dist(start, end)} long")


def hub(path, x, y):
    root = ET.parse(path).getroot()
    boxes = [r for r in root.iter(NS + "rect") if number(r.get("width")) == 100]

    def middles(r):
        left, top = number(r.get("x")), number(r.get("y"))
        return [(left + 50, top), (left, top + 50), (left + 100, top + 50), (left + 50, top + 100)]

    hubs = [r for r in boxes if (number(r.get("x")), number(r.get("y"))) == (x, y)]
    if len(hubs) != 1:
        sys.exit(f"no box at {x} {y}: {[(r.get('x'), r.get('y')) for r in boxes]}")
    on_hub = middles(hubs[0])
    elsewhere = [m for r in boxes if r is not hubs[0] for m in middles(r)]
    near = lambda p, places: any(math.dist(p, q) < 0.01 for q in places)
    lines = list(root.iter(NS + "line"))
    if not lines:
        sys.exit("no lines")
    for line in lines:
        ends = [(number(line.get("x1")), number(line.get("y1"))), (number(line.get("x2")), number(line.get("y2")))]
        if not any(near(p, on_hub) and near(q, elsewhere) for p, q in (ends, ends[::-1])):
            sys.exit(f"line {ends} does not join the hub's sites {on_hub} to another box")


def png(path, ah, bh):
    from PIL import Image

    image = Image.open(path).convert("L")
    scale = image.width / 612.0
    y = round(150 * scale)
    xs = range(round((ah + 105) * scale), round((bh - 5) * scale))
    dark = sum(1 for x in xs if min(image.getpixel((x, y + d)) for d in (-1, 0, 1)) < 128)
    if dark < 0.95 * len(xs):
        sys.exit(f"the line is drawn at {dark} of {len(xs)} places")
    for x in xs:
        if image.getpixel((x, y - round(20 * scale))) < 128 or image.getpixel((x, y + round(20 * scale))) < 128:
            sys.exit(f"something drawn beside the line at x {x}")


def doc(path, name, left, top=None):
    for o in json.load(open(path))["pages"][0]["layers"][0]["objects"]:
        if o.get("name") == name:
            if abs(o["frame"][1] - left) > 0.01 or (top is not None and abs(o["frame"][0] - top) > 0.01):
                sys.exit(f"{name} at {o['frame'][:2]}, wanted {top} {left}")
            return
    sys.exit(f"no {name}")


kind = sys.argv[1]
if kind == "doc":
    doc(sys.argv[2], sys.argv[3], *map(float, sys.argv[4:6]))
elif kind == "turned":
    turned(sys.argv[2], float(sys.argv[3]))
elif kind == "hub":
    hub(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]))
elif kind == "svg":
    svg(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), *map(float, sys.argv[5:6]))
else:
    png(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
print("ok")
