#!/usr/bin/python3
"""One pixel limit for every writer that draws a page into pixels: a small
document of a 30240 x 21384 pt page is refused at once by the PSD writer,
the HTML page picture and the raster writers alike, each naming the limit,
and leaves no output.

usage: picture_limit_test.py LUMARO MODULE_DIR
"""
import json
import os
import time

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

for target in ("out.psd", "out.html", "out.png", "out.tif"):
    out = path(target)
    began = time.monotonic()
    done = lumaro("convert", big, out, timeout=120)
    took = time.monotonic() - began
    check(target + ": refused", done.returncode == 1, done.stderr[-300:])
    check(target + ": names the limit", "at most 33554432 pixels" in done.stderr, done.stderr[-300:])
    check(target + ": at once", took < 20, "%.1f s" % took)
    check(target + ": no output", not os.path.exists(out))

finish("picture limit")
