#!/usr/bin/python3
"""Pictures of Pillow's own test corpus, converted to PNG with every module
loaded, against Pillow's reading of the same file (its first frame, turned
upright by its orientation tag), or ImageMagick's where Pillow refuses the
file or turns a TIFF's orientation twice, both flattened on white. A file
matches when its PNG has the reference's size and fewer than 1% of its
pixels are off by more than 24 in a channel; one that matches ImageMagick's
reading where Pillow reads it otherwise is counted apart, and one that
neither this program nor any reference reads (a damaged one) agrees too.

The corpus lies outside the tree: the folder named by LUMARO_PILLOW_CORPUS,
or shared/corpora/pillow beside the checkout. By default a fixed sample of
its files is checked, each of which must match (what CI runs); with
LUMARO_PILLOW_CORPUS_ALL=1 every file whose extension `lumaro modules` says a
module opens is converted, a line per file and a table of the results are
printed (matching, refused with the reason, at another size, differing) and
the run fails when less than LUMARO_PILLOW_CORPUS_MIN percent agree (95 by
default); LUMARO_CORPUS_JOBS conversions run at a time (4 by default):

  LUMARO_PILLOW_CORPUS_ALL=1 tests/cli/pillow_corpus_test.py build/bin/lumaro build/modules

usage: pillow_corpus_test.py LUMARO MODULE_DIR
"""
import os
import subprocess
import sys
import warnings

from PIL import Image, ImageOps

from corpus_compare import convert, corpus_folder, flattened, run_all, share_off
from lumaro_script import LUMARO, MODULES, check, finish, path, start

warnings.simplefilter("ignore")
ORIENTATION = 0x0112
SAMPLE = [
    "hopper.png", "hopper.gif", "hopper.bmp", "hopper.tif", "hopper.jpg", "flower.jpg", "transparent.png",
    "rgb32rle.tga", "la.tga", "tga/common/200x32_la.png", "tga/common/200x32_la_bl_rle.tga", "p_trns_single.png",
    "uncompressed_la.png", "hopper_mask.ico", "transparent_dispose.gif", "first_frame_transparency.gif",
    "dispose_bgnd_transparency.gif", "bmp/b/rletopdown.bmp", "exif.png", "pil123p.png",
]


def openers():
    """The extensions `lumaro modules` lists as opened by some module."""
    done = subprocess.run([LUMARO, "--modules", MODULES, "--quiet", "modules"], capture_output=True, text=True)
    found = set()
    for line in done.stdout.splitlines():
        words = line.split()
        if len(words) >= 2 and words[0].startswith(".") and words[1] != "-":
            found.add(words[0])
    return found


def pillow_reference(file):
    """Pillow's reading over white, or None when Pillow refuses the file."""
    try:
        with Image.open(file) as image:
            image.load()
            if image.format == "TIFF" and image.getexif().get(ORIENTATION, 1) != 1:
                return None  # turned by ImageMagick instead
            return flattened(ImageOps.exif_transpose(image))
    except Exception:  # noqa: BLE001 - Pillow refuses damaged files in many ways
        return None


def magick_reference(file, name):
    """ImageMagick's reading of the first picture, turned upright, over white; None when it refuses the file."""
    out = path(name.replace("/", "_") + ".magick.png")
    done = subprocess.run(["/usr/bin/convert", file + "[0]", "-auto-orient", "png32:" + out], capture_output=True)
    if done.returncode != 0 or not os.path.exists(out):
        return None
    try:
        with Image.open(out) as image:
            return flattened(image)
    except Exception:  # noqa: BLE001 - a picture Pillow will not open even from ImageMagick
        return None
    finally:
        os.remove(out)


def reference(file, name):
    """Pillow's reading; where Pillow refuses the file or turns a TIFF's orientation twice, ImageMagick's."""
    want = pillow_reference(file)
    return want if want is not None else magick_reference(file, name)


def compare(name):
    """(kind, detail): matches, both-refuse, refused, size, differs or unread (read here, not by Pillow)."""
    file = os.path.join(ROOT, name)
    out = path(name.replace("/", "_") + ".png")
    status, said, _ = convert(LUMARO, MODULES, file, out, timeout=60)
    want = reference(file, name)
    if status != 0:
        return ("both-refuse" if want is None else "refused"), said
    if want is None:
        return "unread", "neither Pillow nor ImageMagick reads it"
    try:
        with Image.open(out) as image:
            got = flattened(image)
    except Exception as error:  # noqa: BLE001
        return "differs", "the PNG written does not open: %s" % error
    finally:
        if os.path.exists(out):
            os.remove(out)
    if got.shape == want.shape and share_off(got, want) < 0.01:
        return "matches", "%.1f%% of pixels off" % (100 * share_off(got, want))
    # Where the two readers disagree, ImageMagick's reading is the other one to match.
    other = magick_reference(file, name)
    if other is not None and got.shape == other.shape and share_off(got, other) < 0.01:
        return "matches-im", "Pillow reads it otherwise; %.1f%% of pixels off ImageMagick's" % (
            100 * share_off(got, other))
    if got.shape != want.shape:
        return "size", "%s, reference %s" % (got.shape[1::-1], want.shape[1::-1])
    return "differs", "%.1f%% of pixels off" % (100 * share_off(got, want))


start("pillow-corpus-")
ROOT = corpus_folder("LUMARO_PILLOW_CORPUS", "pillow", "Tests", "images")
if ROOT is None:
    print("skip pillow-corpus: the Pillow corpus is not beside the checkout (set LUMARO_PILLOW_CORPUS)")
    sys.exit(0)
if os.environ.get("LUMARO_PILLOW_CORPUS_ALL") == "1":
    opened = openers()
    names = sorted(os.path.relpath(os.path.join(d, f), ROOT) for d, _, files in os.walk(ROOT) for f in files
                   if os.path.splitext(f)[1].lower() in opened)
    results = run_all(compare, names, lambda name, r: print("%-11s %-55s %s" % (r[0], name, r[1]), flush=True))
    kinds = ("matches", "matches-im", "both-refuse", "refused", "size", "differs", "unread")
    counts = {kind: sum(1 for r in results.values() if r[0] == kind) for kind in kinds}
    agree = counts["matches"] + counts["matches-im"] + counts["both-refuse"]
    print("%d files: %d match, %d match ImageMagick where Pillow reads them otherwise, %d refused by both, "
          "%d refused, %d at another size, %d differ, %d read that no reference reads"
          % (len(names), counts["matches"], counts["matches-im"], counts["both-refuse"], counts["refused"],
             counts["size"], counts["differs"], counts["unread"]))
    least = float(os.environ.get("LUMARO_PILLOW_CORPUS_MIN", "95"))
    share = 100.0 * agree / max(len(names), 1)
    check("at least %g%% of %d files agree" % (least, len(names)), share >= least, "%.1f%%" % share)
else:
    for name in SAMPLE:
        if not os.path.exists(os.path.join(ROOT, name)):
            check(name + ": in the corpus", False, "missing from " + ROOT)
            continue
        kind, detail = compare(name)
        check(name + ": matches", kind in ("matches", "matches-im", "both-refuse"), "%s: %s" % (kind, detail))
finish("pillow-corpus")
