#!/usr/bin/env python3
"""Compares two renderings of a page in 8 x 8 pixel blocks, so that
anti-aliasing and dot patterns count as their average colour.
Prints "WORST MEAN": the largest and the mean block difference (0..255,
the largest channel).
usage: render_diff.py A.png B.png"""
import sys

import cairo
import numpy as np


def read_png(path):
    surface = cairo.ImageSurface.create_from_png(path)
    h, w, stride = surface.get_height(), surface.get_width(), surface.get_stride()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, :w * 4]
    return data.reshape(h, w, 4)[:, :, :3].astype(np.float64)


def blocks(image):
    h, w, _ = image.shape
    h, w = h - h % 8, w - w % 8
    return image[:h, :w].reshape(h // 8, 8, w // 8, 8, 3).mean(axis=(1, 3))


def main(a, b):
    x, y = blocks(read_png(a)), blocks(read_png(b))
    assert x.shape == y.shape, 'the pages differ in size'
    diff = np.abs(x - y).max(axis=2)
    print('%d %.2f' % (round(diff.max()), diff.mean()))


if __name__ == '__main__':
    main(*sys.argv[1:3])
