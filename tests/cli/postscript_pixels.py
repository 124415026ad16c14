#!/usr/bin/env python3
"""Ghostscript's renderings of PostScript output compared.

usage: postscript_pixels.py page   PAGE.ps EPS FRAME_TOP FRAME_LEFT [A B C D E F]
           the page's rendering against the EPS file's own, placed with
           its bounding box's top left at the frame's (points from the
           page's top left, 612 x 792 points) and then, when given, moved
           by the object's matrix in the page's coordinates (x' = A x +
           C y + E, y' = B x + D y + F): the share of pixels that differ
           by more than a quarter of the range, in hundredths of a percent
           (PAGE.ps may be an EPS file of such a page)
       postscript_pixels.py drawn PAGE.ps PAGE.png
           the page's rendering against the host's picture of it (lumaro
           render at 72 dpi): the share of pixels that differ by more than
           a quarter of the range, in hundredths of a percent
       postscript_pixels.py plates COMPOSITE.ps CYAN.ps MAGENTA.ps YELLOW.ps BLACK.ps
           the plates, each rendered in grey, printed over each other (red
           1 - min(1, cyan + black), as PostScript turns CMYK into RGB)
           against the composite's rendering: the share of pixels off by
           more than 3 % of the range, in hundredths of a percent
       postscript_pixels.py grey PLATE.ps X,Y ...
           the plate rendered in grey: its level (0 to 255) at each point
           (points from the page's top left)
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image


def render(path, device, folder, *options):
    out = os.path.join(folder, os.path.basename(path) + "." + device)
    # Pages of 612 x 792 points, also for EPS files, which set none.
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device, "-r72",
                    "-dDEVICEWIDTHPOINTS=612", "-dDEVICEHEIGHTPOINTS=792", "-dFIXEDMEDIA", *options,
                    "-sOutputFile=" + out, path], check=True)
    return np.asarray(Image.open(out), dtype=float)


def page(args, folder):
    ps, eps, top, left = args[0], args[1], float(args[2]), float(args[3])
    text = open(eps, "rb").read()
    box = re.search(rb"%%BoundingBox:\s*(-?\d+)\s+(-?\d+)\s+(-?\d+)\s+(-?\d+)", text)
    llx, lly, urx, ury = (int(v) for v in box.groups())
    placed = os.path.join(folder, "placed.ps")
    with open(placed, "wb") as out:
        out.write(b"%!PS\n<< /PageSize [612 792] >> setpagedevice\n")
        if len(args) == 10:
            # In the page's coordinates from its top left, y downwards.
            out.write(b"[1 0 0 -1 0 792] concat [%s] concat\n" % " ".join(args[4:10]).encode())
            out.write(b"%f %f translate 1 -1 scale %d %d translate\n" % (left, top, -llx, -ury))
        else:
            out.write(b"%f %f translate %d %d translate\n" % (left, 792 - top - (ury - lly), -llx, -lly))
        out.write(b"save /showpage {} def\n" + text + b"\nrestore showpage\n")
    a, b = render(ps, "png16m", folder), render(placed, "png16m", folder)
    return int((np.abs(a - b).max(axis=2) > 64).mean() * 10000)


def drawn(args, folder):
    a = render(args[0], "png16m", folder)
    b = np.asarray(Image.open(args[1]).convert("RGB"), dtype=float)
    return int((np.abs(a - b).max(axis=2) > 64).mean() * 10000) if a.shape == b.shape else "sizes differ"


def plates(args, folder):
    # CMYK turned into RGB by PostScript's own rule, without colour management.
    composite = render(args[0], "png16m", folder, "-dUseFastColor")
    c, m, y, k = (255 - render(p, "pnggray", folder) for p in args[1:5])
    printed = np.stack([255 - np.minimum(255, ink + k) for ink in (c, m, y)], axis=2)
    return int((np.abs(printed - composite).max(axis=2) > 0.03 * 255).mean() * 10000)


def grey(args, folder):
    plate = render(args[0], "pnggray", folder)
    return " ".join(str(int(plate[int(y), int(x)])) for x, y in (point.split(",") for point in args[1:]))


with tempfile.TemporaryDirectory() as folder:
    print({"page": page, "drawn": drawn, "plates": plates, "grey": grey}[sys.argv[1]](sys.argv[2:], folder))
