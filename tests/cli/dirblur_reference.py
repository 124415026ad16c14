#!/usr/bin/python3
"""Checks of Add Noise and Motion Blur outputs by numpy, for the command-line tests.

usage:
  dirblur_reference.py uniform IN.png OUT.png AMOUNT   the deltas cover -A..A-1 evenly (chi-square)
  dirblur_reference.py gaussian IN.png OUT.png AMOUNT  the deltas' deviation is A within 2 %
  dirblur_reference.py window IN.png OUT.png AXIS BEFORE AFTER
      OUT equals the truncated mean of BEFORE samples behind, the pixel and
      AFTER ahead, along rows (AXIS row, ahead = right) or columns (AXIS
      column, ahead = up), samples outside the image left out.
  dirblur_reference.py emboss IN.png OUT.png DOWN LEFT AMOUNT
      OUT equals clamp(128 + trunc(AMOUNT x 2 (p - q) / 100)) for each
      pixel p and its neighbour q DOWN rows below and LEFT columns left,
      edges repeated (Emboss at a height of 2: both neighbours are q).
  dirblur_reference.py difference A.png B.png LIMIT [BORDER]
      the mean absolute difference of the samples is below LIMIT (BORDER
      pixels at each edge left out).
  dirblur_reference.py ray PICTURE.png CX CY ANGLE R0 R1 dark|light
      in a dialog's picture, every point of the ray from (CX, CY) at ANGLE
      degrees (counter-clockwise, 0 = right) from R0 to R1 pixels out lies
      on a dark pixel (below 80, within one pixel) or none does.
Prints what it measured; exits 1 when the check fails.
"""
import sys

import numpy
from PIL import Image


def planes(path):
    image = Image.open(path)
    a = numpy.asarray(image if image.mode == "L" else image.convert("RGB"), dtype=numpy.int64)
    return a[..., numpy.newaxis] if a.ndim == 2 else a


def window(pixels, axis, before, after):
    # Rows: ahead is the next column; columns: ahead is the row above.
    a = pixels if axis == "row" else pixels[::-1].transpose(1, 0, 2)
    n = a.shape[1]
    sums = numpy.concatenate([numpy.zeros_like(a[:, :1]), numpy.cumsum(a, axis=1)], axis=1)
    k = numpy.arange(n)
    lo = numpy.maximum(0, k - before)
    hi = numpy.minimum(k + after, n - 1)
    out = (sums[:, hi + 1] - sums[:, lo]) // (hi + 1 - lo)[numpy.newaxis, :, numpy.newaxis]
    return out if axis == "row" else out.transpose(1, 0, 2)[::-1]


def ray(path, cx, cy, angle, r0, r1, want):
    gray = numpy.asarray(Image.open(path).convert("L"), dtype=numpy.int64)
    t = numpy.radians(angle)
    dark = 0
    for r in range(r0, r1 + 1):
        x, y = int(round(cx + r * numpy.cos(t))), int(round(cy - r * numpy.sin(t)))
        dark += int(gray[y - 1:y + 2, x - 1:x + 2].min() < 80)
    points = r1 - r0 + 1
    print(f"{dark} of {points} points dark")
    return dark == points if want == "dark" else dark == 0


def main():
    if sys.argv[1] == "ray":
        cx, cy, angle, r0, r1 = (int(v) for v in sys.argv[3:8])
        sys.exit(0 if ray(sys.argv[2], cx, cy, angle, r0, r1, sys.argv[8]) else 1)
    kind, before_path, after_path = sys.argv[1:4]
    src, out = planes(before_path), planes(after_path)
    delta = (out - src).ravel()
    if kind == "uniform":
        amount = int(sys.argv[4])
        counts = numpy.bincount(delta + amount, minlength=2 * amount)
        expected = delta.size / (2 * amount)
        chi2 = float(((counts - expected) ** 2 / expected).sum())
        print(f"range {delta.min()}..{delta.max()} chi2 {chi2:.1f}")
        ok = delta.min() == -amount and delta.max() == amount - 1 and chi2 < 2 * amount * 2
    elif kind == "gaussian":
        amount = int(sys.argv[4])
        sigma = float(delta.std())
        print(f"mean {delta.mean():.3f} sigma {sigma:.3f}")
        ok = abs(sigma - amount) <= 0.02 * amount and abs(delta.mean() + 0.5) < 0.3
    elif kind == "emboss":
        down, left, amount = (int(v) for v in sys.argv[4:7])
        rows, columns = src.shape[:2]
        r = numpy.clip(numpy.arange(rows) + down, 0, rows - 1)
        c = numpy.clip(numpy.arange(columns) - left, 0, columns - 1)
        q = src[r][:, c]
        d = amount * 2 * (src - q)
        model = numpy.clip(128 + numpy.trunc(d / 100).astype(numpy.int64), 0, 255)
        differ = int((model != out).sum())
        print(f"{differ} samples differ")
        ok = differ == 0
    elif kind == "difference":
        b = int(sys.argv[5]) if len(sys.argv) > 5 else 0
        inner = (slice(b, src.shape[0] - b), slice(b, src.shape[1] - b))
        mad = float(numpy.abs(src - out)[inner].mean())
        print(f"mean absolute difference {mad:.3f}")
        ok = mad < float(sys.argv[4])
    else:
        axis, before, after = sys.argv[4], int(sys.argv[5]), int(sys.argv[6])
        model = window(src, axis, before, after)
        differ = int((model != out).sum())
        print(f"{differ} samples differ")
        ok = differ == 0
    sys.exit(0 if ok else 1)


main()
