#!/usr/bin/env bash
# The kit's arcs through the import, every module loaded: a stream script of
# three-point, centre and elliptical arcs, open, as pies and as chords, and a
# polygon set, converted to a document and checked against a model of the
# records written here in Python. An open arc's frame is its whole oval and
# its angles end it on the record's end points; a pie or a chord is one
# closed, filled outline from the arc's start to its end (through the centre
# for a pie) and back; the polygon set's fill areas are closed outlines.
# usage: import_arcs_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

compile=$(dirname "$lumaro")/gdsf-compile
if [ ! -e "$all_modules/Import.LMT" ] || [ ! -x "$compile" ]; then
  skip import-arcs "the build has no Import module or no gdsf-compile"
  exit 0
fi
use_all_modules
"$compile" "$root/modules/Import/tests/data/arcs.gdsf.txt" "$work/arcs.drw"
check convert-arcs 0 '^$' -- run convert "$work/arcs.drw" "$work/arcs.json"

check arcs-match-the-model 0 '^ok 10$' -- /usr/bin/python3 - "$work/arcs.json" <<'PY'
import json, math, sys

objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
# The corner-to-corner polyline shows the mapping: page h = x, v = 200 - y.
assert objects[0]["points"] == [[0.0, 200.0], [300.0, 0.0]], objects[0]["points"]
page = lambda x, y: (x, 200.0 - y)

def on_ellipse(cx, cy, a, b, vx, vy):  # where the ray from the centre meets the ellipse
    t = 1.0 / math.hypot(vx / a, vy / b)
    return page(cx + t * vx, cy + t * vy)

# Each arc as the records give it: its whole oval (top, left, bottom, right),
# its centre, start and end, in page points.
def model(cx, cy, a, b, start, end):
    c = page(cx, cy)
    return {"oval": [c[1] - b, c[0] - a, c[1] + b, c[0] + a], "centre": c, "start": start, "end": end}

arcs = []
for x in (40, 140, 240):  # three-point: (x + 20, 160), through 45 degrees, to (x, 180)
    arcs.append(model(x, 160, 20, 20, page(x + 20, 160), page(x, 180)))
for x in (40, 140, 240):  # centre: radius 25 from (1, 0) to (0, 1)
    arcs.append(model(x, 90, 25, 25, on_ellipse(x, 90, 25, 25, 1, 0), on_ellipse(x, 90, 25, 25, 0, 1)))
for x in (40, 140, 240):  # elliptical: half axes 30, 15 from (0, 1) to (-1, 0)
    arcs.append(model(x, 30, 30, 15, on_ellipse(x, 30, 30, 15, 0, 1), on_ellipse(x, 30, 30, 15, -1, 0)))

near = lambda p, q, within: math.hypot(p[0] - q[0], p[1] - q[1]) <= within
problems, checked = [], 0

def check(what, ok):
    global checked
    checked += ok
    if not ok:
        problems.append(what)

for n, (arc, o) in enumerate(zip(arcs, objects[1:10])):
    form = ("three-point", "centre", "elliptical")[n // 3] + " " + ("arc", "pie", "chord")[n % 3]
    if n % 3 == 0:
        # The host's arc: angles clockwise from the top of its frame's oval,
        # in whole degrees (a degree of these radii is at most 0.53 point).
        top, left, bottom, right = o["frame"]
        h, v, rh, rv = (left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2
        at = lambda d: (h + rh * math.sin(math.radians(d)), v - rv * math.cos(math.radians(d)))
        ends = at(o["arc"]["start"]), at(o["arc"]["start"] + o["arc"]["sweep"])
        frame = o["kind"] == 7 and all(abs(f - m) < 0.01 for f, m in zip(o["frame"], arc["oval"]))
        forward = near(ends[0], arc["start"], 0.6) and near(ends[1], arc["end"], 0.6)
        backward = near(ends[1], arc["start"], 0.6) and near(ends[0], arc["end"], 0.6)
        check("%s: frame %s, ends %s, the model's oval %s from %s to %s" %
              (form, o.get("frame"), ends, arc["oval"], arc["start"], arc["end"]), frame and (forward or backward))
        continue
    points = [tuple(p) for p in o.get("points", [])]
    anchors = points[::4] + points[3::4]
    closed = "closed" in o.get("flags", []) and "fill" in o and points and near(points[0], points[-1], 1e-6)
    ends = any(near(p, arc["start"], 0.6) for p in anchors) and any(near(p, arc["end"], 0.6) for p in anchors)
    centre = any(near(p, arc["centre"], 1e-3) for p in points)
    ok = o["kind"] == 10 and closed and ends and centre == (n % 3 == 1)
    check("%s: kind %s, flags %s, closed %s, ends %s, through the centre %s" %
          (form, o["kind"], o.get("flags"), bool(closed), ends, centre), ok)

fills = [m for m in objects[10]["members"]]
check("the polygon set's fill areas are closed: %s" % [m.get("flags") for m in fills],
      len(fills) == 2 and all("closed" in m.get("flags", []) and m["points"][0] == m["points"][-1] for m in fills))
print("\n".join(problems) if problems else "ok %d" % checked)
PY

finish
