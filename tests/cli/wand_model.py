"""A model of what a Wand click and Delete leave in a picture.

usage: wand_model.py OUT SRC TOLERANCE ANTI_ALIAS THROUGHOUT X,Y [X,Y ...]
Each click adds its region to the selection; Delete makes the selection
white. Contiguous: the 4-connected pixels around the click whose summed
channel difference from it is at most 3 x TOLERANCE, with anti-aliasing a
fringe of 96 / 255 on the other pixels beside them. Throughout: every pixel
whose channels each lie within TOLERANCE of the click's. Prints how many
pixels of OUT differ from the model by more than one level.
"""
import sys
from collections import deque

import numpy as np
from PIL import Image


def region_of(src, x, y, tol, throughout):
    h, w, _ = src.shape
    seed = src[y, x]
    if throughout:
        return (np.abs(src - seed) <= tol).all(axis=2)
    close = np.abs(src - seed).sum(axis=2) <= 3 * tol
    region = np.zeros((h, w), bool)
    region[y, x] = True
    todo = deque([(y, x)])
    while todo:
        r, c = todo.popleft()
        for rr, cc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
            if 0 <= rr < h and 0 <= cc < w and close[rr, cc] and not region[rr, cc]:
                region[rr, cc] = True
                todo.append((rr, cc))
    return region


def beside(region):
    near = np.zeros_like(region)
    near[1:] |= region[:-1]
    near[:-1] |= region[1:]
    near[:, 1:] |= region[:, :-1]
    near[:, :-1] |= region[:, 1:]
    return near & ~region


def main():
    out = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
    src = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int32)
    tol, anti, throughout = (int(a) for a in sys.argv[3:6])
    selected = np.zeros(src.shape[:2], bool)
    fringe = np.zeros_like(selected)
    for click in sys.argv[6:]:
        x, y = (int(v) for v in click.split(","))
        region = region_of(src, x, y, tol, throughout)
        selected |= region
        if anti and not throughout:
            fringe |= beside(region)
    fringe &= ~selected
    want = src.copy()
    want[fringe] = (src + (96 * (255 - src)) // 255)[fringe]
    want[selected] = 255
    print(int((np.abs(out - want).max(axis=2) > 1).sum()))


main()
