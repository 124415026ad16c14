#!/usr/bin/python3
"""A model of one airbrush stroke, written apart from the module: it reads
the played script (its clock steps, the options dialog's answers and the
pointer's press, moves and release), lays the dabs of the host's round brush
by the airbrush's spacing and timing rules into a coverage plane, composites
the pending coverage into the image in the same batches (threshold of the
brush area, one second, a stationary dab, the stroke's end) with the Normal
blend, and writes the picture.

usage: airbrush_model.py SCRIPT.json IN.png OUT.png
"""
import json
import sys

import numpy as np
from PIL import Image

BRUSH = 9  # the host's round brush
AMOUNT = 128
FORE = (0, 0, 0)  # the host's fill colour


def round_brush(d):
    r = d / 2.0
    y, x = np.mgrid[0:d, 0:d]
    inside = (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= r * r
    return np.where(inside, 255, 0).astype(np.int64), (d // 2, d // 2), max(1, d // 4)


def read_script(path):
    steps = json.load(open(path))
    clock, samples = 0, []
    options = {"fadeSteps": 32, "fadeAmount": False, "fadeSize": False}
    for step in steps:
        if "clock" in step:
            clock += step["clock"]
        elif "dialog" in step:
            answer = step["dialog"]
            if len(answer) == 2:
                item, value = answer
                if item == 110:
                    options["fadeSteps"] = int(value)
                elif item == 130:
                    options["fadeAmount"] = bool(value)
                elif item == 120:
                    options["fadeSize"] = bool(value)
        else:
            for kind in ("press", "move", "release"):
                if kind in step:
                    x, y = step[kind]
                    samples.append((int(round(x * 65536)), int(round(y * 65536)), clock))
    if options["fadeSize"]:
        raise SystemExit("the model lays full-size dabs only")
    return samples, options


class Stroke:
    def __init__(self, image, options):
        self.image = image.astype(np.int64)
        self.rows, self.columns = image.shape[:2]
        self.coverage = np.zeros((self.rows, self.columns), np.int64)
        self.mask, self.hotspot, self.spacing = round_brush(BRUSH)
        self.fade_steps = options["fadeSteps"] if options["fadeAmount"] else 0
        self.fade_amount = options["fadeAmount"]
        self.threshold = int(BRUSH * BRUSH * 2.26 + 4093.0)
        self.counter = self.spacing
        self.fade = 1.0
        self.pending = None  # (top, left, bottom, right)
        self.last_composite = 0.0
        self.repeat = 0.0
        self.last = (-1, -1)

    def composite(self, now):
        if self.pending is not None:
            t, l, b, r = self.pending
            w = self.coverage[t:b, l:r]
            for p in range(3):
                plane = self.image[t:b, l:r, p]
                n = FORE[p]
                up = n >= plane
                q = (w * np.abs(n - plane)) // 255
                self.image[t:b, l:r, p] = np.where(up, plane + q, plane - q)
        self.pending = None
        self.last_composite = now

    def dab(self, h, v, now):
        if self.fade_steps != 0 and self.fade > 0.0:
            self.fade -= 1.0 / self.fade_steps
            if self.fade < 0.0:
                self.fade, self.fade_steps = 0.0, 0
        a = AMOUNT
        if self.fade_amount:
            a = int(a * self.fade)
        self.counter -= int(self.spacing * 1.0 + 0.5)
        top, left = (v >> 16) - self.hotspot[0], (h >> 16) - self.hotspot[1]
        t, l = max(top, 0), max(left, 0)
        b, r = min(top + BRUSH, self.rows), min(left + BRUSH, self.columns)
        if t >= b or l >= r:
            return
        m = self.mask[t - top:b - top, l - left:r - left]
        c = self.coverage[t:b, l:r]
        gain = (m * a * (255 - c)) // 255 // 255
        self.coverage[t:b, l:r] = np.where(m > 0, np.minimum(c + gain, 255), c)
        if self.pending is not None:
            pt, pl, pb, pr = self.pending
            area = (pb - pt) * (pr - pl)
        else:
            area = 0
        if self.threshold <= area or now - self.last_composite >= 1.0:
            self.composite(now)
        if self.pending is None:
            self.pending = (t, l, b, r)
        else:
            pt, pl, pb, pr = self.pending
            self.pending = (min(pt, t), min(pl, l), max(pb, b), max(pr, r))

    def step(self, h, v, now):
        waited = now - self.repeat >= 0.25
        if (h, v) != self.last:
            self.repeat = now
            self.counter += 1
            if self.counter >= self.spacing:
                self.dab(h, v, now)
            self.last = (h, v)
        elif waited:
            self.counter = 0
            self.dab(h, v, now)
            self.composite(now)
            self.repeat = now
        else:
            self.composite(now)


def main():
    samples, options = read_script(sys.argv[1])
    image = np.array(Image.open(sys.argv[2]).convert("RGB"))
    stroke = Stroke(image, options)
    for h, v, ms in samples:
        stroke.step(h, v, ms / 1000.0)
    stroke.composite(samples[-1][2] / 1000.0 if samples else 0.0)
    Image.fromarray(stroke.image.astype(np.uint8), "RGB").save(sys.argv[3])


if __name__ == "__main__":
    main()
