#!/usr/bin/python3
"""Documents for the shapekit road, and the checks of what it made, written
without the module's code.

  shapekit_fixture.py blank OUT.json               an empty page
  shapekit_fixture.py polygons OUT.json A B        two closed polygons of A and B points
  shapekit_fixture.py damaged OUT.json KIND        an easy shape whose data is damaged:
                                                   KIND "no-subpaths" or "huge-count"
  shapekit_fixture.py template FILE A B            FILE is the template text of two objects
                                                   of A and B points; prints "ok"
  shapekit_fixture.py circle SVG CX CY R [ARC]     one path of SVG is the circle (or, with
                                                   ARC "arc", an arc) with that centre and radius
                                                   within 0.01; prints "ok"
"""
import base64
import math
import re
import struct
import sys
import xml.etree.ElementTree as ET


def document(objects):
    return {
        "format": "lumaro-document", "version": 1,
        "document": {"animation": 0, "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535},
                     "currentLayer": 0, "currentPage": 0, "facingPages": 0, "kind": "illustration",
                     "layout": "pages", "margins": [36.0, 36.0, 36.0, 36.0], "pageSize": [612.0, 792.0],
                     "units": "points"},
        "inks": [], "strokes": [],
        "pages": [{"master": 0, "name": "Page", "rect": [0.0, 0.0, 792.0, 612.0], "type": 0, "value": 0,
                   "layers": [{"name": "Shapes", "grayed": False, "hasColor": False, "locked": False,
                               "notEditable": False, "notExportable": False, "printable": True,
                               "protected": False, "restricted": False, "shared": False, "special": False,
                               "visible": True, "whiteFill": False, "objects": objects}]}],
    }


def polygon(count, top, left):
    points = []
    for i in range(count):
        a = 2 * math.pi * i / count
        # Whole 1/64 points: the host keeps 16.16 coordinates.
        points.append([round((top + 40 + 40 * math.sin(a)) * 64) / 64, round((left + 40 + 40 * math.cos(a)) * 64) / 64])
    vs, hs = [p[0] for p in points], [p[1] for p in points]
    rect = [min(vs), min(hs), max(vs), max(hs)]
    # The document file lists a path's points horizontal first.
    return {"kind": 9, "flags": ["closed"], "frame": rect, "bounds": rect, "points": [[h, v] for v, h in points]}


def easy_shape_data(kind):
    """Object data as the module stores it: doubles N, T, T records, the
    template's four words, its chunks; damaged as asked."""
    square = [(0, 0), (0, 0), (0, 1), (0, 1), (0, 1), (0, 1), (1, 1), (1, 1),
              (1, 1), (1, 1), (1, 0), (1, 0), (1, 0), (1, 0), (0, 0), (0, 0)]
    if kind == "no-subpaths":
        records = []
        n = 0
    else:
        records = [(0, 2 ** 31)] + square
        n = 1
    data = struct.pack("<dd", n, len(records))
    for v, h in records:
        data += struct.pack("<dd", v, h)
    chunk = struct.pack("<IIII", 0x6B696E64, 0, 4, 3)  # 'kind' 3
    data += struct.pack("<IIII", 0, 0x5901, 28401, 1) + chunk
    return struct.pack("<I", len(data) + 4) + data


def write(path, doc):
    import json
    with open(path, "w") as out:
        json.dump(doc, out, indent=1)


def check_template(path, a, b):
    numbers = [int(x) for x in re.findall(r"(-?\d+)L,\r\n", open(path, newline="").read())]
    want_head = [8 * (a + 1 + b + 1), 1, a]
    if numbers[:3] != want_head:
        return "starts with %s, not %s" % (numbers[:3], want_head)
    if len(numbers) != 1 + 2 + 2 * a + 2 + 2 * b:
        return "holds %d numbers" % len(numbers)
    second = numbers[3 + 2 * a:5 + 2 * a]
    if second != [0, b]:
        return "the second object starts with %s" % second
    fractions = numbers[3:3 + 2 * a] + numbers[5 + 2 * a:]
    if not all(0 <= f <= 65536 for f in fractions) or 0 not in fractions or 65536 not in fractions:
        return "the fractions do not span the selection's bounds"
    return "ok"


def path_anchors(d):
    """Points on an SVG path of M, L, C, A and Z commands (absolute): its
    anchors and the middle of each cubic, which a circle's cubics put on
    the circle."""
    tokens = re.findall(r"[MCLAZmclaz]|-?[\d.]+(?:e-?\d+)?", d)
    anchors, i, cmd, values = [], 0, None, []
    while i < len(tokens):
        t = tokens[i]
        if t.isalpha():
            cmd = t
            i += 1
            continue
        values.append(float(t))
        need = {"M": 2, "L": 2, "C": 6, "A": 7}.get(cmd.upper(), 0)
        if need and len(values) == need:
            if cmd.upper() == "C" and anchors:
                (x0, y0), (x1, y1, x2, y2, x3, y3) = anchors[-1], values
                anchors.append(((x0 + 3 * x1 + 3 * x2 + x3) / 8, (y0 + 3 * y1 + 3 * y2 + y3) / 8))
            anchors.append((values[-2], values[-1]))
            values = []
        i += 1
    return anchors


def matrix_of(element_chain):
    m = [1, 0, 0, 1, 0, 0]
    for element in element_chain:
        t = element.get("transform")
        if not t:
            continue
        for name, args in re.findall(r"(\w+)\(([^)]*)\)", t):
            v = [float(x) for x in re.split(r"[ ,]+", args.strip()) if x]
            if name == "matrix":
                n = v
            elif name == "translate":
                n = [1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0]
            elif name == "scale":
                n = [v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0]
            else:
                continue
            m = [m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1], m[0] * n[2] + m[2] * n[3],
                 m[1] * n[2] + m[3] * n[3], m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]]
    return m


def check_circle(svg, cx, cy, r, arc):
    tree = ET.parse(svg)
    parents = {c: p for p in tree.iter() for c in p}
    best = None
    for element in tree.iter():
        tag = element.tag.split("}")[-1]
        if tag not in ("path", "circle", "ellipse"):
            continue
        chain, e = [], element
        while e is not None:
            chain.insert(0, e)
            e = parents.get(e)
        m = matrix_of(chain)
        if tag != "path":
            if arc == "arc":
                continue
            def length(name):
                return float(element.get(name, "0").replace("px", ""))
            x, y = length("cx"), length("cy")
            rx = length("r") if element.get("r") else length("rx")
            centre = (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])
            worst = max(math.hypot(centre[0] - cx, centre[1] - cy), abs(rx * math.hypot(m[0], m[1]) - r))
            best = worst if best is None else min(best, worst)
            continue
        pts = [(m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]) for x, y in path_anchors(element.get("d", ""))]
        if len(pts) < 3:
            continue
        worst = max(abs(math.hypot(x - cx, y - cy) - r) for x, y in pts)
        closed = "z" in element.get("d", "").lower()
        if arc == "arc" and closed:
            continue
        if best is None or worst < best:
            best = worst
    if best is None:
        return "no path"
    return "ok" if best <= 0.01 else "the nearest path is %.4f off" % best


def main(argv):
    what = argv[1]
    if what == "blank":
        write(argv[2], document([]))
    elif what == "polygons":
        write(argv[2], document([polygon(int(argv[3]), 100, 100), polygon(int(argv[4]), 200, 300)]))
    elif what == "damaged":
        shape = {"kind": 52, "owner": "Tech", "frame": [100.0, 100.0, 200.0, 300.0],
                 "bounds": [100.0, 100.0, 200.0, 300.0],
                 "plugin": base64.b64encode(easy_shape_data(argv[3])).decode()}
        write(argv[2], document([shape]))
    elif what == "template":
        print(check_template(argv[2], int(argv[3]), int(argv[4])))
    elif what == "circle":
        print(check_circle(argv[2], float(argv[3]), float(argv[4]), float(argv[5]), argv[6] if len(argv) > 6 else ""))


if __name__ == "__main__":
    main(sys.argv)
