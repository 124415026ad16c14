# Independent models and comparisons for blur_test.sh, with numpy and SciPy.
#   gaussian IN OURS SIGMA          the Gaussian Blur model (the taps over 2048,
#                                   correlate1d along rows then columns,
#                                   mode='nearest', each pass shifted by 11 and
#                                   saturated): prints the differing samples
#   mean IN OURS RADIUS             the truncated window mean, edges repeated
#   near A B LEVELS PERCENT         at least PERCENT of the samples within LEVELS
#   sharpened IN OURS THEIRS LEVELS PERCENT
#                                   the same over the samples OURS changed
import sys

import numpy as np
from PIL import Image
from scipy import ndimage


def samples(path):
    return np.asarray(Image.open(path), dtype=np.int64)


def planes(image):
    return [image] if image.ndim == 2 else [image[..., k] for k in range(image.shape[2])]


def gaussian_taps(sigma):
    j = np.arange(512, dtype=np.float64)
    g = np.exp(-j * j / (2.0 * sigma * sigma))
    below = np.nonzero(g < 1.0 / 4096.0)[0]
    n = int(below[0]) if below.size else 512
    g = g[:n] / (g[0] + 2.0 * g[1:n].sum())
    if n > 1:
        taps = [int(2048 * w) for w in g[::-1]] + [int(2048 * w) for w in g[1:]]
    else:
        taps = [int(2048 * g[0] / 3.0)] * 3
    middle = len(taps) // 2
    deficit = 2048 - sum(taps)
    if deficit:
        taps[middle] += 1
        deficit -= 1
        k = 1
        while k < n and deficit > 1:
            taps[middle - k] += 1
            taps[middle + k] += 1
            deficit -= 2
            k += 1
    return np.array(taps, dtype=np.int64)


def gaussian(plane, sigma):
    taps = gaussian_taps(sigma)
    rows = np.clip(ndimage.correlate1d(plane, taps, axis=1, mode="nearest") >> 11, 0, 255)
    return np.clip(ndimage.correlate1d(rows, taps, axis=0, mode="nearest") >> 11, 0, 255)


def report_near(a, b, levels, percent, what):
    diff = np.abs(a - b)
    within = 100.0 * np.count_nonzero(diff <= levels) / diff.size
    print(f"largest difference {int(diff.max()) if diff.size else 0}, {within:.3f} % within {levels} of {what}")
    return within >= percent


command = sys.argv[1]
if command == "gaussian":
    source, ours, sigma = samples(sys.argv[2]), samples(sys.argv[3]), float(sys.argv[4])
    wrong = sum(int(np.count_nonzero(gaussian(p, sigma) != q)) for p, q in zip(planes(source), planes(ours)))
    print(f"{wrong} samples differ")
    sys.exit(0 if wrong == 0 else 1)
if command == "mean":
    source, ours, r = samples(sys.argv[2]), samples(sys.argv[3]), int(sys.argv[4])
    side = 2 * r + 1
    wrong = 0
    for p, q in zip(planes(source), planes(ours)):
        total = ndimage.correlate(p, np.ones((side, side), dtype=np.int64), mode="nearest")
        wrong += int(np.count_nonzero(total // (side * side) != q))
    print(f"{wrong} samples differ")
    sys.exit(0 if wrong == 0 else 1)
if command == "near":
    ok = report_near(samples(sys.argv[2]), samples(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5]), "the samples")
    sys.exit(0 if ok else 1)
if command == "sharpened":
    source, ours, theirs = samples(sys.argv[2]), samples(sys.argv[3]), samples(sys.argv[4])
    changed = ours != source
    if not changed.any():
        print("nothing was sharpened")
        sys.exit(1)
    ok = report_near(ours[changed], theirs[changed], int(sys.argv[5]), float(sys.argv[6]), "the sharpened samples")
    sys.exit(0 if ok else 1)
sys.exit(f"unknown command {command}")
