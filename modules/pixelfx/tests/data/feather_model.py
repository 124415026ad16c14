"""Feather of a selection mask against scipy: the mask blurred by the same
Gaussian (sigma radius / 3, cut at three sigmas), nothing outside the image
selected, every pixel within one level.

usage: feather_model.py FILE   FILE: three little-endian int32 (radius, rows,
columns), the mask before, the mask after.
"""
import sys

import numpy as np
from scipy import ndimage

raw = np.fromfile(sys.argv[1], np.uint8)
radius, rows, columns = np.frombuffer(raw[:12].tobytes(), "<i4")
n = rows * columns
before = raw[12:12 + n].reshape(rows, columns).astype(np.float64)
after = raw[12 + n:12 + 2 * n].reshape(rows, columns).astype(np.int64)
sigma = radius / 3.0
taps = np.arange(-radius, radius + 1)
kernel = np.exp(-0.5 * (taps / sigma) ** 2)
kernel /= kernel.sum()
blurred = ndimage.correlate1d(before, kernel, axis=1, mode="constant", cval=0.0)
blurred = ndimage.correlate1d(blurred, kernel, axis=0, mode="constant", cval=0.0)
worst = int(np.abs(np.rint(blurred) - after).max())
if worst > 1:
    sys.exit(f"radius {radius}: levels differ by up to {worst}")
if after.max() == after.min():
    sys.exit("the feathered mask is flat")
