#!/usr/bin/python3
"""Photoshop files of psd-tools' own test corpus, converted to PNG with every
module loaded, against psd-tools' composite of the same file (or, where it
composes none, ImageMagick's reading of the file's merged image), both
flattened on white. A file matches when its PNG has the canvas's size and
fewer than 1% of its pixels are off by more than 24 in a channel.

The corpus lies outside the tree: the folder named by LUMARO_PSD_CORPUS, or
shared/corpora/psd-tools beside the checkout. By default a fixed sample of
its files is checked, each of which must match (what CI runs); with
LUMARO_PSD_CORPUS_ALL=1 every file is converted, a line per file and a table
of the results are printed (matching, refused with the reason, at another
size, differing; and of the matching files those whose layers came in as
layers apart from those that came in as their merged image) and the run fails
when less than LUMARO_PSD_CORPUS_MIN percent match (95 by default);
LUMARO_CORPUS_JOBS conversions run at a time (4 by default):

  LUMARO_PSD_CORPUS_ALL=1 tests/cli/psd_corpus_test.py build/bin/lumaro build/modules

usage: psd_corpus_test.py LUMARO MODULE_DIR
"""
import functools
import json
import logging
import os
import subprocess
import sys
import warnings

from PIL import Image

from corpus_compare import convert, corpus_folder, flattened, run_all, share_off
from lumaro_script import LUMARO, MODULES, check, finish, path, start

# psd-tools warns of every block it does not know.
warnings.simplefilter("ignore")
logging.disable(logging.WARNING)
MERGED_NOTE = "come in as the file's merged image"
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
    "16bit5x5.psd", "32bit5x5.psd", "colormodes/4x4_16bit_grayscale.psd", "colormodes/4x4_32bit_grayscale.psd",
    # Fill and shape layers without pixels, vector masks, Lab and multichannel pictures, group fill opacity,
    # and what comes in as the merged image (knockouts, mask feathers).
    "layers-minimal/solid-color-fill.psd", "note.psd", "masks/2.psd", "vector-mask.psd", "pen-text.psd",
    "colormodes/4x4_8bit_lab.psd", "colormodes/4x4_16bit_multichannel.psd", "passthrough_fill_blendmode.psd",
    "transparency/knockout-isolated-groups.psd", "layer_mask_data.psd",
    # A gradient fill drawn from its stops where the file holds no merged image, artboards' background colours,
    # and layers dissolving at part opacity (the merged image).
    "layers-minimal/gradient-fill.psd", "artboard-bgcolor.psd", "blend-modes/dissolve.psd",
    # A grey picture with a transparency, whose merged image psd-tools leaves composed over white.
    "gray0.psd",
]

# Of the sample, files whose layers (16 and 32 bits, ZIP with prediction, painted fills, vector masks) must come in
# as layers.
LAYERED = {"16bit5x5.psd", "32bit5x5.psd", "2layers.psd", "note.psd", "masks/2.psd", "vector-mask.psd",
           "passthrough_fill_blendmode.psd", "layers-minimal/gradient-fill.psd",
           "artboard-bgcolor.psd"}


def unmatted_grey(image):
    """A merged image keeps its colours composed over white; psd-tools takes that white out of RGB pictures with a
    transparency but leaves it in grey ones, which flattening on white would then compose twice."""
    if image.mode != "LA":
        return image
    import numpy
    grey, alpha = (numpy.asarray(band, numpy.float64) for band in image.split())
    share = alpha / 255.0
    clear = numpy.where(share > 0, (grey - 255.0 * (1 - share)) / numpy.maximum(share, 1e-9), 0)
    return Image.merge("LA", (Image.fromarray(numpy.clip(clear, 0, 255).round().astype(numpy.uint8)),
                              Image.fromarray(alpha.astype(numpy.uint8))))


def reference(file):
    """(psd-tools' composite, else ImageMagick's merged image, or None; the canvas size; the count of layers)."""
    from psd_tools import PSDImage  # slow to import: only when a file is compared
    try:
        psd = PSDImage.open(file)
        size, layers = psd.size, sum(1 for layer in psd.descendants() if not layer.is_group())
        image = psd.composite()
        if image is not None:
            return flattened(unmatted_grey(image)), size, layers
    except Exception:  # noqa: BLE001 - psd-tools refuses files in many ways
        size, layers = None, 0
    merged = path(os.path.basename(file) + ".merged.png")
    done = subprocess.run(["/usr/bin/convert", file + "[0]", "-background", "white", "-flatten", merged],
                          capture_output=True)
    if done.returncode != 0:
        return None, size, layers
    with Image.open(merged) as image:
        return flattened(image), size or image.size, layers


def paint_objects(document):
    """How many paint objects a document file holds, in groups or not."""
    def count(objects):
        return sum(count(o.get("members", [])) if o.get("kind") == 99 else int(o.get("kind") == 55) for o in objects)
    with open(document) as f:
        pages = json.load(f)["pages"]
    return sum(count(layer["objects"]) for page in pages for layer in page["layers"])


def how_it_came(file, name, stderr, layers):
    """'layers', 'merged' (the file's layers came in as its merged image) or 'flat' (the file has no layers)."""
    if MERGED_NOTE in stderr:
        return "merged"
    if layers == 0:
        return "flat"
    document = path(name.replace("/", "_") + ".json")
    status, _, _ = convert(LUMARO, MODULES, file, document)
    made = paint_objects(document) if status == 0 else 0
    return "layers" if made >= 2 or layers == 1 else "merged"


def compare(name, count_layers=False):
    """(kind, detail, how): kind refused, size, differs, matches or unread; how as how_it_came gives it."""
    file = os.path.join(ROOT, name)
    out = path(name.replace("/", "_") + ".png")
    status, said, stderr = convert(LUMARO, MODULES, file, out)
    if status != 0:
        return "refused", said, ""
    want, canvas, layers = reference(file)
    how = how_it_came(file, name, stderr, layers) if count_layers else ""
    with Image.open(out) as image:
        got = flattened(image)
    if canvas is not None and got.shape[1::-1] != tuple(canvas):
        return "size", "%s, canvas %s" % (got.shape[1::-1], tuple(canvas)), how
    if want is None:
        return "unread", "no reference reads it", how
    if got.shape != want.shape:
        return "size", "%s, reference %s" % (got.shape[1::-1], want.shape[1::-1]), how
    off = share_off(got, want)
    return ("matches" if off < 0.01 else "differs"), "%.1f%% of pixels off" % (100 * off), how


start("psd-corpus-")
ROOT = corpus_folder("LUMARO_PSD_CORPUS", "psd-tools", "tests", "psd_files")
if ROOT is None:
    print("skip psd-corpus: the psd-tools corpus is not beside the checkout (set LUMARO_PSD_CORPUS)")
    sys.exit(0)
if os.environ.get("LUMARO_PSD_CORPUS_ALL") == "1":
    names = sorted(os.path.relpath(os.path.join(d, f), ROOT)
                   for d, _, files in os.walk(ROOT) for f in files if f.lower().endswith(".psd"))
    results = run_all(functools.partial(compare, count_layers=True), names,
                      lambda name, r: print("%-8s %-6s %-50s %s" % (r[0], r[2], name, r[1]), flush=True))
    counts = {kind: sum(1 for r in results.values() if r[0] == kind)
              for kind in ("matches", "differs", "size", "refused", "unread")}
    matched = {how: sum(1 for r in results.values() if r[0] == "matches" and r[2] == how)
               for how in ("layers", "merged", "flat")}
    print("%d files: %d opened, %d refused, %d match, %d differ, %d at another size, %d without a reference"
          % (len(names), len(names) - counts["refused"], counts["refused"], counts["matches"], counts["differs"],
             counts["size"], counts["unread"]))
    print("of the %d that match: %d came in as layers, %d as their merged image in place of layers, %d have no layers"
          % (counts["matches"], matched["layers"], matched["merged"], matched["flat"]))
    least = float(os.environ.get("LUMARO_PSD_CORPUS_MIN", "95"))
    share = 100.0 * counts["matches"] / max(len(names), 1)
    check("at least %g%% of %d files match" % (least, len(names)), share >= least, "%.1f%%" % share)
else:
    for name in SAMPLE:
        if not os.path.exists(os.path.join(ROOT, name)):
            check(name + ": in the corpus", False, "missing from " + ROOT)
            continue
        kind, detail, how = compare(name, count_layers=name in LAYERED)
        check(name + ": matches", kind == "matches", "%s: %s" % (kind, detail))
        if name in LAYERED:
            check(name + ": comes in as layers", how == "layers", how)
finish("psd-corpus")
