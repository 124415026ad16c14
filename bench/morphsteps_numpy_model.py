#!/usr/bin/env python3
"""The NumPy model beside the blend benchmark: the same 200 steps between two
500-point outlines, each step every point a + (b - a) t in one vectorised
expression. Prints the seconds one blend takes (the best of several runs).

usage: morphsteps_numpy_model.py POINTS STEPS"""
import sys
import timeit

import numpy as np


def outline(points, radius, waves):
    a = np.linspace(0, 2 * np.pi, points, endpoint=False)
    r = radius * (1 + 0.1 * np.sin(waves * a))
    return np.stack([r * np.sin(a), r * np.cos(a)], axis=1)


def main():
    points, steps = int(sys.argv[1]), int(sys.argv[2])
    a, b = outline(points, 100, 7), outline(points, 60, 11) + 300
    t = (np.arange(1, steps + 1) / (steps + 1))[:, None, None]

    def blend():
        return a[None] + (b - a)[None] * t

    runs = timeit.repeat(blend, number=20, repeat=5)
    print(f"{min(runs) / 20:.9f}")


main()
