#!/usr/bin/python3
"""The circle tools write their radius and centre into the status line in the
document's unit, with every module loaded: Circle 3 Points through (100, 300),
(200, 300) and (150, 350) is the circle of radius 50 pt about (150, 300); the
last status text of field 3 (the --snapshot folder's NN-status.json) shows
those numbers in points, inches and centimetres, each with its unit's places.
The pointer position the tools show while they track is in the unit too.

usage: shapekit_status_test.py LUMARO MODULE_DIR
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules", "shapekit",
                                "tests", "data"))
from shapekit_fixture import document  # noqa: E402  the shapekit tests' documents

from lumaro_script import LUMARO, MODULES, check, finish, path, start  # noqa: E402

WORK = start("shapekit-status-")
CIRCLE = [{"tool": "TCi3"}, {"press": [100, 300]}, {"release": [100, 300]}, {"move": [150, 300]},
          {"press": [200, 300]}, {"release": [200, 300]}, {"move": [160, 330]}, {"press": [150, 350]},
          {"release": [150, 350]}]
# Points in a unit, and the places the host's unit table shows it with.
UNITS = {"points": (1.0, 1, "pt"), "inches": (72.0, 3, "in"), "centimetres": (72 / 2.54, 2, "cm")}


def status_texts(units):
    doc = document([])
    doc["document"]["units"] = units
    with open(path(units + ".json"), "w") as f:
        json.dump(doc, f)
    with open(path("circle.json"), "w") as f:
        json.dump(CIRCLE, f)
    snaps = path(units + "-snaps")
    run = subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), "--snapshot", snaps, "play",
                          path(units + ".json"), path("circle.json"), path(units + "-out.json")], cwd=WORK,
                         capture_output=True, text=True, timeout=300)
    check(units + ": the circle is drawn", run.returncode == 0, run.stderr)
    found = sorted(f for f in os.listdir(snaps) if f.endswith("-status.json")) if os.path.isdir(snaps) else []
    check(units + ": the status line is kept", len(found) == 1, str(found))
    return json.load(open(os.path.join(snaps, found[0]))) if found else []


def main():
    for units, (size, places, name) in UNITS.items():
        texts = [t["text"] for t in status_texts(units) if t["field"] == 3]
        shown = lambda points: "%.*f %s" % (places, points / size, name)
        want = "Radius: %s  Centre: %s, %s" % (shown(50), shown(150), shown(300))
        circles = [t for t in texts if t.startswith("Radius:")]
        check(units + ": the circle's status", circles and circles[-1] == want, str((circles[-1:], want)))
        pointer = "x %.2f y %.2f" % (150 / size, 300 / size)
        check(units + ": the pointer's position", pointer in texts, str((texts[:4], pointer)))
    finish("shapekit status line")


if __name__ == "__main__":
    main()
