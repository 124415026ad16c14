#!/usr/bin/python3
"""Image > Mode while a paint tool is in use, with every module loaded: the
picture's pixels are converted (read with Pillow against its own conversion
of the input) and the Paintbrush's option bar offers the blend modes the new
mode takes (its mode pop-up's entries in the snapshot's item list): all in
RGB, none of the component modes in greyscale, and in an indexed picture
only the whole-pixel ones, its first entry then "Threshold". A mode no
image is edited in, or one the menu lacks, is refused by name.

usage: image_mode_test.py LUMARO MODULE_DIR"""
import glob
import json
import os
import subprocess

import numpy as np
from PIL import Image

from lumaro_script import check, finish, lumaro, path, start

start("image-mode-")
POPUP = 102  # the Brushes palette's mode pop-up
# Four colours in quarters, and a grey ramp below them.
subprocess.run(["/usr/bin/convert", "-size", "40x20", "xc:#d03010", "xc:#1060e0", "+append",
                "(", "-size", "40x20", "xc:#20b040", "xc:#f0e0a0", "+append", ")", "-append",
                "(", "-size", "80x10", "gradient:black-white", "-rotate", "-90", "-resize", "80x10!", ")",
                "-append", "PNG24:" + path("picture.png")], check=True)
source = Image.open(path("picture.png")).convert("RGB")
HEAD = [{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pbrs"}, {"dialog": [1]},
        {"menu": ["Window", "Show Brushes"]}]


def play(name, steps, out_ext="png"):
    """Plays HEAD + steps; the run, the output's path and the mode pop-up as the end snapshot shows it."""
    json.dump(HEAD + steps, open(path(name + ".json"), "w"))
    shots = path(name + "-shots")
    os.makedirs(shots, exist_ok=True)
    out = path(name + "." + out_ext)
    run = lumaro("--snapshot", shots, "play", path("picture.png"), path(name + ".json"), out)
    popup = None
    for shown in sorted(glob.glob(shots + "/*-end.json")):
        items = json.load(open(shown))["items"]
        popup = next((i for i in items if i["id"] == POPUP and "entries" in i), popup)
    return run, out, popup


def disabled(popup):
    """The places of the modes that cannot be chosen (the separators left out)."""
    if popup is None:
        return None
    return sorted(p for p in popup.get("disabled", []) if popup["entries"][p - 1] != "-")


# RGB as it came: every mode offered.
run, _, popup = play("rgb", [])
check("rgb: plays", run.returncode == 0, run.stderr)
check("rgb: every mode offered", popup is not None and disabled(popup) == [], popup)
check("rgb: first entry Normal", popup is not None and popup["entries"][0] == "Normal", popup)

# Greyscale: the picture is Pillow's grey of it, the component modes go.
run, out, popup = play("gray", [{"menu": ["Image", "Mode/Grayscale"]}])
check("gray: plays", run.returncode == 0, run.stderr)
if run.returncode == 0:
    got = Image.open(out)
    want = np.asarray(source.convert("L")).astype(int)
    worst = np.abs(np.asarray(got.convert("L")).astype(int) - want).max()
    check("gray: one plane", got.mode in ("L", "LA"), got.mode)
    check("gray: Pillow's grey of the picture", worst <= 1, worst)
check("gray: the component modes disabled", disabled(popup) == [14, 15, 16, 17], popup)

# Indexed: every colour kept through the table, only whole-pixel modes.
run, out, popup = play("indexed", [{"menu": ["Image", "Mode/Indexed Color"]}], "tif")
check("indexed: plays", run.returncode == 0, run.stderr)
if run.returncode == 0:
    got = Image.open(out)
    check("indexed: a palette picture", got.mode == "P", got.mode)
    worst = np.abs(np.asarray(got.convert("RGB")).astype(int) - np.asarray(source).astype(int)).max()
    check("indexed: the picture's colours", worst == 0, worst)
want = [4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17]
check("indexed: only whole-pixel modes", disabled(popup) == want, popup)
check("indexed: first entry Threshold", popup is not None and popup["entries"][0] == "Threshold", popup)

# Back to RGB from greyscale: grey pixels, every mode again.
run, out, popup = play("back", [{"menu": ["Image", "Mode/Grayscale"]}, {"menu": ["Image", "Mode/RGB Color"]}])
check("back: plays", run.returncode == 0, run.stderr)
if run.returncode == 0:
    got = np.asarray(Image.open(out).convert("RGB")).astype(int)
    grey = np.asarray(source.convert("L")).astype(int)
    check("back: grey in three planes", np.abs(got - grey[..., None]).max() <= 1, np.abs(got - grey[..., None]).max())
check("back: every mode offered", disabled(popup) == [], popup)

# Refusals name what is missing.
json.dump([{"menu": ["Image", "Mode/Grayscale"]}], open(path("none.json"), "w"))
run = lumaro("play", path("picture.png"), path("none.json"), path("none.png"))
check("no image edited: refused", run.returncode == 1 and "no image is edited" in run.stderr, run.stderr)
run, _, _ = play("unknown", [{"menu": ["Image", "Mode/Sepia"]}])
check("unknown mode: refused with the items", run.returncode == 1 and '"Mode/Indexed Color"' in run.stderr,
      run.stderr)

finish("image mode")
