"""Each picture's area of a PDF page's rendering against the host's own:
pdf_images_match.py HOST.png PDF.png LEFT,TOP,WIDTH,HEIGHT ...
An area passes when at most 1 % of its pixels differ by more than 5 % of the
range in a channel; each area prints its count, and the exit status is 1
when any fails."""
import sys

import numpy
from PIL import Image


def main():
    host = numpy.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=numpy.int16)
    pdf = numpy.asarray(Image.open(sys.argv[2]).convert("RGB"), dtype=numpy.int16)
    if host.shape != pdf.shape:
        print(f"sizes differ: {host.shape} {pdf.shape}")
        return 1
    failed = 0
    for area in sys.argv[3:]:
        left, top, width, height = (int(v) for v in area.split(","))
        a = host[top:top + height, left:left + width]
        b = pdf[top:top + height, left:left + width]
        differ = int((numpy.abs(a - b) > 0.05 * 255).any(axis=2).sum())
        ok = differ <= 0.01 * width * height
        failed += not ok
        print(f"{area}: {differ} of {width * height} pixels differ{'' if ok else ' (FAIL)'}")
    return 1 if failed else 0


sys.exit(main())
