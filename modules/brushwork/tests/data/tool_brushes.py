"""The brush each paint tool starts with, written apart from the module and
the host: the tool's default place in the list of fifteen default brushes,
and that brush as the host renders it (a computed brush an ellipse sampled
4 x 4 per pixel, full inside its hardness and falling linearly to its edge;
the last a full 24 x 24 square), with its hot spot in the middle and its
spacing in pointer positions."""
import math

import numpy as np

# Where each tool's brush starts in the list; the Pencil paints with the
# host's own round brush of 9 pixels.
DEFAULT_INDEX = {"pair": 10, "pbrs": 10, "eras": 15, "pmrk": 5, "neon": 10, "blur": 5, "shrp": 5, "burn": 10,
                 "dodj": 10, "spng": 10, "smuj": 4, "stam": 10}


def default_brush_record(index):
    """(diameter, hardness, roundness, spacing percent) of default brush `index`, None for the square."""
    if index <= 5:
        return 6 * (index - 1) + 1, 100, 100, 25
    if index <= 10:
        return 6 * (index - 5) + 1, 0, 100, 25
    if index <= 13:
        return 18, 0, 20 * (index - 10), 25
    if index == 14:
        raise SystemExit("the model renders unturned brushes only")
    return None


def computed_mask(diameter, hardness, roundness):
    side = max(1, diameter)
    a = side / 2.0
    b = max(0.5, a * max(roundness, 1) / 100.0)
    hard = hardness / 100.0
    mask = np.zeros((side, side), np.int64)
    for y in range(side):
        for x in range(side):
            total = 0.0
            for sy in range(4):
                for sx in range(4):
                    dx, dy = x + (sx + 0.5) / 4 - a, y + (sy + 0.5) / 4 - a
                    u, v = dx / a, dy / b
                    t = math.sqrt(u * u + v * v)
                    total += 1.0 if t <= hard else 0.0 if t >= 1.0 else (1.0 - t) / (1.0 - hard)
            mask[y, x] = int(math.floor(total / 16 * 255 + 0.5))
    return mask


def round_mask(d):
    r = d / 2.0
    y, x = np.mgrid[0:d, 0:d]
    inside = (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= r * r
    return np.where(inside, 255, 0).astype(np.int64)


def brush_of_index(index):
    """(mask, hot spot (v, h), spacing) of default brush `index`; 0: the host's round brush."""
    if index == 0:
        return round_mask(9), (4, 4), 2
    record = default_brush_record(index)
    if record is None:
        return np.full((24, 24), 255, np.int64), (12, 12), 1
    diameter, hardness, roundness, spacing = record
    mask = computed_mask(diameter, hardness, roundness)
    return mask, (mask.shape[0] // 2, mask.shape[1] // 2), max(1, diameter * spacing // 100)


def tool_brush(tool):
    return brush_of_index(DEFAULT_INDEX.get(tool, 0))
