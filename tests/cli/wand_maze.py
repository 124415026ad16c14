"""A maze for the Wand: one corridor, a pixel wide, winding inwards as a
square spiral between walls a pixel thick, cut shut near its centre so the
last stretch is a second region of the same colour.

usage: wand_maze.py make PNG SIZE     writes the picture, prints the click X,Y
       wand_maze.py check OUT SRC X,Y prints how many pixels of OUT differ
                                      from the corridor region around X,Y
                                      made white, found by scipy's labelling
"""
import sys

import numpy as np
from PIL import Image
from scipy import ndimage

CORRIDOR = np.array([200, 30, 30])


def make(path, n):
    corridor = np.zeros((n, n), bool)
    x, y, turn = 1, 1, 0
    steps = ((1, 0), (0, 1), (-1, 0), (0, -1))
    trail = [(x, y)]
    corridor[y, x] = True
    stuck = 0
    while stuck < 2:
        dx, dy = steps[turn % 4]
        inside = 1 <= x + dx <= n - 2 and 1 <= y + dy <= n - 2
        # A step keeps a wall between this arm and the one beside it.
        if inside and not corridor[y + dy, x + dx] and not corridor[y + 2 * dy, x + 2 * dx]:
            x, y, stuck = x + dx, y + dy, 0
            corridor[y, x] = True
            trail.append((x, y))
        else:
            turn, stuck = turn + 1, stuck + 1
    # Shut the corridor 50 pixels before its end.
    cx, cy = trail[-50]
    corridor[cy, cx] = False
    labels, count = ndimage.label(corridor)
    assert count == 2, count
    rng = np.random.default_rng(5)
    picture = np.zeros((n, n, 3), np.uint8)
    noise = rng.integers(-10, 11, (n, n, 3))
    picture[corridor] = (CORRIDOR + noise[corridor]).astype(np.uint8)
    Image.fromarray(picture).save(path)
    print(f"{trail[0][0]},{trail[0][1]}")


def check(out_path, src_path, at):
    x, y = map(int, at.split(","))
    src = np.array(Image.open(src_path).convert("RGB"), np.int32)
    out = np.array(Image.open(out_path).convert("RGB"), np.int32)
    corridor = src[:, :, 0] > 100
    labels, count = ndimage.label(corridor)
    region = labels == labels[y, x]
    want = src.copy()
    want[region] = 255
    # Sanity of the maze itself: the region winds through most of the image.
    assert count == 2 and region.sum() > src.shape[0] * src.shape[1] // 3
    print(int((np.abs(out - want) > 1).any(axis=2).sum()))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]))
    else:
        check(sys.argv[2], sys.argv[3], sys.argv[4])
