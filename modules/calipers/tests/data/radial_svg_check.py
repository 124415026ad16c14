"""Reads an SVG with an independent path reader and checks radius and
diameter dimensions of a circle: for each direction given, an arrowhead tip
on the circle there, and a straight leader on the line through the centre in
that direction that runs up to the arrowhead.

usage: radial_svg_check.py SVG CENTRE_X CENTRE_Y RADIUS DEGREES...
Directions in degrees clockwise from +x with y down, as on the page. The tips
are checked to 0.05 point; the SVG writer gives straight lines in whole
points, so the leader's line is checked to half a point. Prints "ok" or what
is wrong.
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

from angular_svg_check import subpaths

TIP = 0.05
LINE = 0.5
HEAD_LENGTH = 12


def main():
    svg, cx, cy, radius = sys.argv[1], *map(float, sys.argv[2:5])
    directions = [float(a) for a in sys.argv[5:]]
    segments, outlines = [], []
    for element in ET.parse(svg).iter():
        tag = element.tag.split("}")[-1]
        if tag == "line":
            segments.append([tuple(float(element.get(k, "0").removesuffix("px")) for k in pair)
                             for pair in (("x1", "y1"), ("x2", "y2"))])
        elif tag == "path":
            for points, curved in subpaths(element.get("d", "")):
                if curved:
                    continue
                (segments if len(points) == 2 else outlines).append(points)
        elif tag in ("polygon", "polyline"):
            numbers = [float(t) for t in re.findall(r"[-+]?\d*\.?\d+", element.get("points", ""))]
            outlines.append(list(zip(numbers[0::2], numbers[1::2])))
    problems = []
    for degrees in directions:
        t = math.radians(degrees)
        ux, uy = math.cos(t), math.sin(t)
        tip = (cx + radius * ux, cy + radius * uy)
        if not any(math.dist(p, tip) <= TIP for piece in outlines for p in piece):
            problems.append("no arrowhead tip on the circle at %.2f degrees (%.3f, %.3f)" % (degrees, *tip))
        off_line = lambda p: abs((p[0] - cx) * uy - (p[1] - cy) * ux)
        leaders = [s for s in segments if all(off_line(p) <= LINE for p in s)
                   and min(math.dist(p, tip) for p in s) <= HEAD_LENGTH + LINE]
        if not leaders:
            problems.append("no leader on the line at %.2f degrees up to its arrowhead" % degrees)
    print("; ".join(problems) if problems else "ok")


if __name__ == "__main__":
    main()
