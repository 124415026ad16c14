#!/usr/bin/python3
"""The red rectangles of an SVG export as an independent parser reads them:
prints "left top right bottom" of each, in document order, in points.

usage: align_edges.py FILE.svg
"""
import re
import sys
import xml.etree.ElementTree as ET

NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def matrix_of(transform):
    """The affine matrix (a, b, c, d, e, f) of an SVG transform list."""
    m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", transform or ""):
        v = [float(x) for x in NUMBER.findall(args)]
        if name == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "matrix":
            t = tuple(v)
        else:
            raise SystemExit("unexpected transform " + name)
        a, b, c, d, e, f = m
        ta, tb, tc, td, te, tf = t
        m = (a * ta + c * tb, b * ta + d * tb, a * tc + c * td, b * tc + d * td, a * te + c * tf + e,
             b * te + d * tf + f)
    return m


def apply(m, x, y):
    a, b, c, d, e, f = m
    return a * x + c * y + e, b * x + d * y + f


def length(text):
    """A length in user units: its number, "px" being the user unit."""
    match = re.fullmatch(r"\s*(" + NUMBER.pattern + r")\s*(px)?\s*", text or "0")
    if match is None:
        raise SystemExit("unexpected length " + repr(text))
    return float(match.group(1))


def points_of(element):
    tag = element.tag.split("}")[-1]
    if tag == "rect":
        x, y = length(element.get("x")), length(element.get("y"))
        w, h = length(element.get("width")), length(element.get("height"))
        return [(x, y), (x + w, y + h)]
    if tag in ("path", "polygon", "polyline"):
        text = element.get("d") if tag == "path" else element.get("points")
        if tag == "path" and re.search(r"[^MmLlHhVvZz0-9eE.,+\-\s]", text):
            raise SystemExit("unexpected path commands in " + text)
        v = [float(x) for x in NUMBER.findall(text)]
        return list(zip(v[0::2], v[1::2]))
    return []


def is_red(element):
    fill = (element.get("fill") or "") + (element.get("style") or "")
    return re.search(r"#ff0000|#f00\b|rgb\(255,\s*0,\s*0\)|red", fill, re.I) is not None


def walk(element, m, out):
    m2 = m
    if element.get("transform"):
        a = matrix_of(element.get("transform"))
        p, q, r, s, t, u = m
        m2 = (p * a[0] + r * a[1], q * a[0] + s * a[1], p * a[2] + r * a[3], q * a[2] + s * a[3],
              p * a[4] + r * a[5] + t, q * a[4] + s * a[5] + u)
    if is_red(element):
        pts = [apply(m2, x, y) for x, y in points_of(element)]
        if pts:
            xs, ys = [p[0] for p in pts], [p[1] for p in pts]
            out.append((min(xs), min(ys), max(xs), max(ys)))
    for child in element:
        walk(child, m2, out)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    boxes = []
    walk(root, (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), boxes)
    for box in boxes:
        print(" ".join("%.2f" % v for v in box))


main()
