#!/usr/bin/python3
"""Define Brush through lumaro play, every module loaded: in a PNG made by
ImageMagick a Marquee rectangle is selected and the Brushes palette's
"Define Brush" makes the sixteenth brush. Saved to an .ABR file and read by
an independent reader (host/tests/data/painting/abr_v1_reader.py), the brush
is the selection cut to its ink and equals ImageMagick's
`-crop -fx GRAY -negate` of it within one level (GRAY the weights 77, 150
and 28 of 255); a click with it
paints those pixels (NumPy). A selection of white pixels tells the user the
area is empty and adds nothing; ink in the selection's last column alone
gives a brush one pixel wide; outside paint editing the entry is disabled.

usage: define_brush_test.py LUMARO MODULE_DIR
"""
import json
import os
import subprocess

import numpy as np
from PIL import Image

from lumaro_script import check, finish, lumaro, path, start  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
READER = os.path.join(HERE, "..", "..", "host", "tests", "data", "painting", "abr_v1_reader.py")

start("define-brush-")
subprocess.run(["/usr/bin/convert", "-size", "120x80", "xc:white", "-fill", "rgb(40,120,200)", "-draw",
                "rectangle 30,20 59,44", "-fill", "black", "-draw", "rectangle 45,30 70,50", "-fill", "gray",
                "-draw", "rectangle 100,60 100,70", "PNG24:" + path("ink.png")], check=True)


def define(name, corners, after=()):
    (x0, y0), (x1, y1) = corners
    steps = [{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "marq"}, {"press": [x0, y0]},
             {"move": [(x0 + x1) / 2, (y0 + y1) / 2]}, {"release": [x1, y1]}, {"tool": "pbrs"}, {"dialog": [1]},
             {"menu": ["Window", "Show Brushes"]}, {"dialog": [103, {"menu": "Define Brush"}]},
             {"dialog": [103, {"menu": "Save Brushes..."}]}, {"file": path(name + ".abr")}] + list(after)
    json.dump(steps, open(path(name + ".json"), "w"))
    # Each play starts from the default brushes: a run's brush list is kept in its preferences.
    run = lumaro("play", path("ink.png"), path(name + ".json"), path(name + ".png"),
                 settings=path(name + "-settings"))
    listed = subprocess.run(["/usr/bin/python3", READER, path(name + ".abr")], capture_output=True, text=True)
    brushes = [json.loads(line) for line in listed.stdout.splitlines()] if listed.returncode == 0 else []
    return run, brushes


def imagemagick(crop):
    # The brush's gray, (77 R + 150 G + 28 B) / 255 truncated, as ImageMagick's -fx computes it.
    fx = "floor((77*r + 150*g + 28*b) * 255 / 255 + 1e-6) / 255"
    out = subprocess.run(["/usr/bin/convert", path("ink.png"), "-crop", crop, "+repage", "-fx", fx,
                          "-negate", "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    return np.frombuffer(out, np.uint8).astype(np.int64)


# The selection (20, 10)-(65, 47) holds ink from (30, 20) to (64, 46).
# The click lies inside the selection, which limits what is painted.
run, brushes = define("rgb", ((20, 10), (65, 47)), [{"dialog": [100, {"cell": 16}]}, {"press": [42, 28]},
                                                    {"release": [42, 28]}])
check("rgb: plays", run.returncode == 0 and run.stderr == "", run.stderr)
check("rgb: a sixteenth brush", len(brushes) == 16, str(len(brushes)))
if len(brushes) == 16:
    brush = brushes[15]
    check("rgb: cut to the ink", brush["type"] == "sampled" and (brush["rows"], brush["columns"]) == (27, 35),
          json.dumps(brush)[:120])
    pixels = np.frombuffer(bytes.fromhex(brush["pixels"]), np.uint8).astype(np.int64)
    want = imagemagick("35x27+30+20")
    check("rgb: equals ImageMagick's gray negated", pixels.shape == want.shape and np.abs(pixels - want).max() <= 1,
          str(np.abs(pixels - want).max() if pixels.shape == want.shape else pixels.shape))
    if run.returncode == 0 and pixels.shape == want.shape:
        # Black through the coverage over what was there, plane by plane.
        dab = np.array(Image.open(path("rgb.png")).convert("RGB"), np.int64)[28 - 13:28 + 14, 42 - 17:42 + 18]
        before = np.array(Image.open(path("ink.png")).convert("RGB"), np.int64)[28 - 13:28 + 14, 42 - 17:42 + 18]
        model = before - (pixels.reshape(27, 35)[:, :, None] * before) // 255
        check("rgb: a click paints the brush", np.abs(dab - model).max() <= 1, str(np.abs(dab - model).max()))

# White alone: the user is told the area is empty and the list keeps 15.
run, brushes = define("white", ((2, 2), (20, 15)))
said = run.stdout + run.stderr
check("white: the area is empty", "the area is empty" in said, said)
check("white: nothing added", len(brushes) == 15, str(len(brushes)))

# Ink in the selection's last column alone: the gray line at x = 100, rows
# 60 to 70.
run, brushes = define("column", ((90, 55), (101, 75)))
check("column: plays", run.returncode == 0, run.stderr)
if len(brushes) == 16:
    brush = brushes[15]
    check("column: one pixel wide, the line's rows", (brush["rows"], brush["columns"]) == (11, 1), json.dumps(brush))
    gray = int(np.array(Image.open(path("ink.png")).convert("L"))[65, 100])
    check("column: the line's gray inverted", set(bytes.fromhex(brush["pixels"])) == {255 - gray}, brush["pixels"])
else:
    check("column: a sixteenth brush", False, str(len(brushes)))

# Outside paint editing the palette offers no Define Brush.
json.dump([{"menu": ["Window", "Show Brushes"]}, {"dialog": [103, {"menu": "Define Brush"}]}],
          open(path("outside.json"), "w"))
run = lumaro("play", path("ink.png"), path("outside.json"), path("outside.png"), settings=path("outside-settings"))
check("outside: Define Brush is disabled", run.returncode == 1 and 'enabled entry "Define Brush"' in run.stderr,
      run.stderr)

finish("define brush")
