"""The Color Range masks computed from their formulas with numpy, compared
exactly with the masks the command made.

usage: color_range_model.py CASE...   each CASE a file of: six little-endian
int32 (image mode, select mode, fuzziness, rows, columns, pixel bytes), the
pixels, the host's Lab copy of them (3 bytes a pixel, RGB and CMYK only) and
the mask.
"""
import sys

import numpy as np

HUES = {2: "reds", 3: "yellows", 4: "greens", 5: "cyans", 6: "blues", 7: "magentas"}
TONES = {8: (190, 255), 9: (104, 152), 10: (0, 66)}


def falloff(f):
    t = np.zeros(256, np.int64)
    t[0] = 255
    for d in range(1, f + 1):
        t[d] = int(np.exp(-((d + d) / f) ** 2) * 255.0 + 0.5)
    return t


def ranged(channels, pairs, table):
    distance = np.zeros(channels[0].shape, np.int64)
    for v, (low, high) in zip(channels, pairs):
        e = np.where(v < low, low - v, np.where(v > high, v - high, 0))
        distance = np.maximum(distance, e)
    return table[distance]


def hue(name, r, g, b):
    x = {"reds": r - np.maximum(g, b), "yellows": np.minimum(r, g) - b, "greens": g - np.maximum(r, b),
         "cyans": np.minimum(g, b) - r, "blues": b - np.maximum(r, g), "magentas": np.minimum(r, b) - g}[name]
    return np.clip(x, 0, 255)


def lab_hue(name, a, b):
    da, db = a - 128, b - 128
    x = {"yellows": db - abs(da), "greens": -da - abs(db), "blues": -db - abs(da), "magentas": da - abs(db)}[name]
    value = x * 255.0 / 127.0
    return np.where(value > 255, 255, np.where(value < 0, 0, np.trunc(value))).astype(np.int64)


def model(mode, select, fuzziness, pixels, lab):
    c = [pixels[..., k] for k in range(3)]
    empty = [(127, 126)] * 3
    if select == 1:
        source = lab if mode in (3, 4) else pixels
        return ranged([source[..., k] for k in range(3)], empty, falloff(fuzziness))
    if select in HUES:
        if mode == 9:
            return lab_hue(HUES[select], c[1], c[2])
        return hue(HUES[select], *c)
    low, high = TONES[select]
    pairs = [(low, high), (0, 255), (0, 255)] if mode == 9 else [(low, high)] * 3
    return ranged(c, pairs, falloff(38))


failed = 0
for path in sys.argv[1:]:
    raw = np.fromfile(path, np.uint8)
    mode, select, fuzziness, rows, columns, step = np.frombuffer(raw[:24].tobytes(), "<i4")
    n = rows * columns
    at = 24
    pixels = raw[at:at + n * step].reshape(rows, columns, step).astype(np.int64)
    at += n * step
    lab = None
    if mode in (3, 4):
        lab = raw[at:at + n * 3].reshape(rows, columns, 3).astype(np.int64)
        at += n * 3
    mask = raw[at:at + n].reshape(rows, columns).astype(np.int64)
    expected = model(mode, select, fuzziness, pixels, lab)
    wrong = int((expected != mask).sum())
    if wrong or expected.max() == 0:
        failed += 1
        print(f"{path}: mode {mode} rule {select}: {wrong} pixels differ, model's largest {expected.max()}")
sys.exit(1 if failed else 0)
