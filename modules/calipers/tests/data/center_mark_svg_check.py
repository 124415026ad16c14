"""Reads an SVG with an independent path reader and checks the centre mark of
a circle: a cross of two equal arms centred on the circle's centre, and four
centre lines on the cross's axes that start a gap beyond its arms and end the
same distance past the circle.

usage: center_mark_svg_check.py SVG CENTRE_X CENTRE_Y RADIUS CROSS GAP
The SVG writer gives straight lines in whole points, so the places are
checked to half a point. Prints "ok" or what is wrong.
"""
import math
import sys
import xml.etree.ElementTree as ET

from angular_svg_check import subpaths

TOLERANCE = 0.5


def number(text):
    return float(text.removesuffix("px"))


def main():
    svg, cx, cy, radius, cross, gap = sys.argv[1], *map(float, sys.argv[2:7])
    segments = []
    for element in ET.parse(svg).iter():
        tag = element.tag.split("}")[-1]
        if tag == "line":
            x1, y1, x2, y2 = (number(element.get(k, "0")) for k in ("x1", "y1", "x2", "y2"))
            segments.append([(x1, y1), (x2, y2)])
        elif tag == "path":
            for points, curved in subpaths(element.get("d", "")):
                if not curved and len(points) == 2:
                    segments.append(points)
    distance = lambda p: math.hypot(p[0] - cx, p[1] - cy)
    arms = [s for s in segments if distance(((s[0][0] + s[1][0]) / 2, (s[0][1] + s[1][1]) / 2)) <= TOLERANCE]
    lines = [sorted(s, key=distance) for s in segments if s not in arms]
    # A centre line lies on an axis through the centre, outward from near the cross.
    lines = [s for s in lines if abs(distance(s[0]) - (cross / 2 + gap)) <= TOLERANCE]
    problems = []
    if len(arms) != 2 or any(abs(math.dist(*s) - cross) > TOLERANCE for s in arms):
        problems.append("no cross of two %.1f-point arms at the centre: %s" % (cross, arms))
    if len(lines) != 4:
        problems.append("%d centre lines start %.2f from the centre, not 4" % (len(lines), cross / 2 + gap))
    else:
        ends = [distance(s[1]) for s in lines]
        if max(ends) - min(ends) > 2 * TOLERANCE or min(ends) <= radius:
            problems.append("the centre lines end at %s, not one distance past the circle" % ends)
        for near, far in lines:
            across = (near[0] - cx) * (far[1] - cy) - (near[1] - cy) * (far[0] - cx)
            if abs(across) > TOLERANCE * distance(far):
                problems.append("a centre line is off its axis: %s" % ((near, far),))
    print("; ".join(problems) if problems else "ok")


if __name__ == "__main__":
    main()
