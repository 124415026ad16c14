"""The positions a played pointer passes, written apart from the host: a
press, moves and release of a script are the points the hand moved through,
and the pointer reports every pixel on the straight way from one to the
next (one position a pixel along the longer axis), the clock taken along in
whole milliseconds."""
import math


def travel(points, x, y, clock):
    """Appends to `points` (x, y, clock) the positions strictly between its
    last point and (x, y)."""
    if not points:
        return
    x0, y0, t0 = points[-1]
    steps = math.ceil(max(abs(x - x0), abs(y - y0)))
    for k in range(1, steps):
        points.append((x0 + (x - x0) * k / steps, y0 + (y - y0) * k / steps, t0 + (clock - t0) * k // steps))

