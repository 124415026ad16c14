#!/usr/bin/python3
"""One pixel limit for every writer that draws a page into pixels, for a
small document of a 30240 x 21384 pt page: the PSD writer and the HTML page
picture refuse it at once, naming the limit, and leave no output; the
raster writers draw it at the largest resolution under the limit and say
so with the resolution, and the picture (read by Pillow) is within it.

usage: picture_limit_test.py LUMARO MODULE_DIR
"""
import json
import os
import re
import time

from PIL import Image

from lumaro_script import SAMPLE, check, finish, lumaro, path, start

WORK = start("picture-limit-")
with open(SAMPLE) as f:
    document = json.load(f)
document["document"]["pageSize"] = [30240.0, 21384.0]
document["pages"] = document["pages"][:1]
document["pages"][0]["rect"] = [0.0, 0.0, 21384.0, 30240.0]
big = path("big.json")
with open(big, "w") as f:
    json.dump(document, f)

for target in ("out.psd", "out.html"):
    out = path(target)
    began = time.monotonic()
    done = lumaro("convert", big, out, timeout=120)
    took = time.monotonic() - began
    check(target + ": refused", done.returncode == 1, done.stderr[-300:])
    check(target + ": names the limit", "at most 33554432 pixels" in done.stderr, done.stderr[-300:])
    check(target + ": at once", took < 20, "%.1f s" % took)
    check(target + ": no output", not os.path.exists(out))

Image.MAX_IMAGE_PIXELS = None
for target in ("out.png", "out.tif"):
    out = path(target)
    done = lumaro("convert", big, out, timeout=120)
    said = re.search(r"the picture at 72 dpi is more than 33554432 pixels: drawn at ([0-9.]+) dpi", done.stderr)
    check(target + ": drawn and said so", done.returncode == 0 and said is not None, done.stderr[-300:])
    if done.returncode != 0 or said is None:
        continue
    with Image.open(out) as picture:
        width, height = picture.size
    scale = float(said.group(1)) / 72
    check(target + ": the whole page at that resolution",
          abs(width - 30240 * scale) <= 1 and abs(height - 21384 * scale) <= 1, "%d x %d" % (width, height))
    check(target + ": just within the limit", 0.99 * 2 ** 25 < width * height <= 2 ** 25, "%d pixels" % (width * height))

finish("picture limit")
