"""Reads an SVG with an independent path reader and checks that the arc of an
angular dimension ends on its two rays, with an arrowhead tip at each end.

usage: angular_svg_check.py SVG VERTEX_X VERTEX_Y RAY1_DEGREES RAY2_DEGREES RADIUS
Directions in degrees clockwise from +x with y down, as on the page. Prints
"ok" or what is wrong.
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

TOLERANCE = 0.05


def subpaths(d):
    """The points of each drawn piece, and whether it holds curves."""
    tokens = re.findall(r"[MmLlHhVvCcZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", d)
    pieces, points, curved = [], [], False
    x = y = 0.0
    command = None
    i = 0
    while i < len(tokens):
        if re.match(r"[A-Za-z]", tokens[i]):
            command = tokens[i]
            i += 1
            if command in "Zz":
                continue
            if command in "Mm" and points:
                pieces.append((points, curved))
                points, curved = [], False
            continue
        counts = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6}
        n = counts[command.upper()]
        values = [float(t) for t in tokens[i:i + n]]
        i += n
        relative = command.islower()
        up = command.upper()
        if up in "ML":
            x, y = (x + values[0], y + values[1]) if relative else (values[0], values[1])
        elif up == "H":
            x = x + values[0] if relative else values[0]
        elif up == "V":
            y = y + values[0] if relative else values[0]
        else:
            curved = True
            x, y = (x + values[4], y + values[5]) if relative else (values[4], values[5])
        points.append((x, y))
        if command == "M":
            command = "L"
        elif command == "m":
            command = "l"
    if points:
        pieces.append((points, curved))
    return pieces


def main():
    svg, vx, vy, a1, a2, radius = sys.argv[1], *map(float, sys.argv[2:7])
    arcs, outlines = [], []
    for element in ET.parse(svg).iter():
        tag = element.tag.split("}")[-1]
        if tag == "path":
            for points, curved in subpaths(element.get("d", "")):
                (arcs if curved else outlines).append(points)
        elif tag in ("polygon", "polyline"):
            numbers = [float(t) for t in re.findall(r"[-+]?\d*\.?\d+", element.get("points", ""))]
            outlines.append(list(zip(numbers[0::2], numbers[1::2])))
    problems = []
    for degrees in (a1, a2):
        t = math.radians(degrees)
        end = (vx + radius * math.cos(t), vy + radius * math.sin(t))
        near = lambda p: math.hypot(p[0] - end[0], p[1] - end[1]) <= TOLERANCE
        if not any(near(piece[0]) or near(piece[-1]) for piece in arcs):
            problems.append("no arc ends on the ray at %.1f degrees (%.3f, %.3f)" % (degrees, *end))
        if not any(near(p) for piece in outlines for p in piece):
            problems.append("no arrowhead tip on the ray at %.1f degrees" % degrees)
    print("; ".join(problems) if problems else "ok")


if __name__ == "__main__":
    main()
