#!/usr/bin/python3
"""Photoshop files of psd-tools' own test corpus, converted to PNG with every
module loaded, against psd-tools' composite of the same file (or, where it
composes none, ImageMagick's reading of the file's merged image), both
flattened on white. A file matches when its PNG has the canvas's size and
fewer than 1% of its pixels are off by more than 24 in a channel.

The corpus lies outside the tree: the folder named by LUMARO_PSD_CORPUS, or
shared/corpora/psd-tools beside the checkout. By default a fixed sample of
its files is checked, each of which must match (what CI runs); with
LUMARO_PSD_CORPUS_ALL=1 every file is converted, a table of the results is
printed (opened, refused with the reason, matching) and the run fails when
fewer than LUMARO_PSD_CORPUS_MIN files match (200 by default):

  LUMARO_PSD_CORPUS_ALL=1 tests/cli/psd_corpus_test.py build-test/bin/lumaro build-test/modules

usage: psd_corpus_test.py LUMARO MODULE_DIR
"""
import logging
import os
import subprocess
import sys
import warnings

import numpy
from PIL import Image

from lumaro_script import check, finish, lumaro, path, start

# psd-tools warns of every block it does not know.
warnings.simplefilter("ignore")
logging.disable(logging.WARNING)
HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = [
    "1layer.psd", "2layers.psd", "group.psd", "hidden-layer.psd", "empty-layer.psd", "clipping-mask.psd",
    "background-red-opacity-80.psd", "blend-modes/multiply.psd", "blend-modes/screen.psd", "masks.psd",
    "layers-minimal/pixel-layer.psd", "colormodes/4x4_8bit_cmyk.psd", "colormodes/4x4_16bit_rgb.psd",
    "colormodes/4x4_8bit_index_color.psd", "path-operations/combine.psd", "metadata.psd",
    "colormodes/4x4_32bit_rgb.psd", "adjustments/levels_rgb.psd", "adjustments/exposure_rgb.psd",
    "layer_params.psd", "blend-modes/color-burn.psd", "blend-modes/linear-burn.psd", "blend-modes/hue.psd",
    "opacity-fill.psd", "hidden-groups.psd", "mask-disabled.psd", "clipping-mask3.psd",
    "mask-density-layermask.psd", "descriptors/stroke-color-descriptors-gray.psd", "semi-transparent-layers.psd",
    "blend-modes/hard-mix.psd", "blend-modes/vivid-light.psd",
]


def corpus():
    named = os.environ.get("LUMARO_PSD_CORPUS")
    candidates = [named] if named else [
        os.path.join(HERE, up, "shared", "corpora", "psd-tools", "tests", "psd_files")
        for up in ("../../..", "../../../..")
    ]
    return next((c for c in candidates if c and os.path.isdir(c)), None)


def flattened(image):
    image = image.convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return numpy.asarray(Image.alpha_composite(white, image).convert("RGB"), numpy.int16)


def reference(file):
    """psd-tools' composite, else ImageMagick's merged image; None when neither reads it."""
    from psd_tools import PSDImage  # slow to import: only when a file is compared
    try:
        psd = PSDImage.open(file)
        size = psd.size
        image = psd.composite()
        if image is not None:
            return flattened(image), size
    except Exception:  # noqa: BLE001 - psd-tools refuses files in many ways
        size = None
    merged = path("merged.png")
    done = subprocess.run(["/usr/bin/convert", file + "[0]", "-background", "white", "-flatten", merged],
                          capture_output=True)
    if done.returncode != 0:
        return None, size
    with Image.open(merged) as image:
        return flattened(image), size or image.size


def compare(root, name):
    """('refused', reason), ('size', detail), ('differs', detail), ('matches', detail) or ('unread', why)."""
    file = os.path.join(root, name)
    out = path("out.png")
    if os.path.exists(out):
        os.remove(out)
    done = lumaro("convert", file, out, timeout=120)
    if done.returncode != 0:
        said = (done.stderr.strip().splitlines() or ["exit %d" % done.returncode])[-1]
        return "refused", said.replace(file + ": ", "").replace("lumaro: ", "")
    want, canvas = reference(file)
    with Image.open(out) as image:
        got = flattened(image)
    if canvas is not None and got.shape[1::-1] != tuple(canvas):
        return "size", "%s, canvas %s" % (got.shape[1::-1], tuple(canvas))
    if want is None:
        return "unread", "no reference reads it"
    if got.shape != want.shape:
        return "size", "%s, reference %s" % (got.shape[1::-1], want.shape[1::-1])
    off = float((numpy.abs(got - want).max(axis=2) > 24).mean())
    return ("matches" if off < 0.01 else "differs"), "%.1f%% of pixels off" % (100 * off)


start("psd-corpus-")
root = corpus()
if root is None:
    print("skip psd-corpus: the psd-tools corpus is not beside the checkout (set LUMARO_PSD_CORPUS)")
    sys.exit(0)
if os.environ.get("LUMARO_PSD_CORPUS_ALL") == "1":
    names = sorted(os.path.relpath(os.path.join(d, f), root)
                   for d, _, files in os.walk(root) for f in files if f.lower().endswith(".psd"))
    results = {}
    for name in names:
        results[name] = compare(root, name)
        print("%-8s %-50s %s" % (results[name][0], name, results[name][1]), flush=True)
    counts = {kind: sum(1 for r in results.values() if r[0] == kind)
              for kind in ("matches", "differs", "size", "refused", "unread")}
    opened = len(names) - counts["refused"]
    print("%d files: %d opened, %d refused, %d match, %d differ, %d at another size, %d without a reference"
          % (len(names), opened, counts["refused"], counts["matches"], counts["differs"], counts["size"],
             counts["unread"]))
    least = int(os.environ.get("LUMARO_PSD_CORPUS_MIN", "200"))
    check("at least %d of %d files match" % (least, len(names)), counts["matches"] >= least, counts["matches"])
else:
    for name in SAMPLE:
        if not os.path.exists(os.path.join(root, name)):
            check(name + ": in the corpus", False, "missing from " + root)
            continue
        kind, detail = compare(root, name)
        check(name + ": matches", kind == "matches", "%s: %s" % (kind, detail))
finish("psd-corpus")
