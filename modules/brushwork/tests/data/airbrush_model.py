#!/usr/bin/python3
"""A model of one brush stroke, written apart from the module: it reads the
played script (the tool, its clock steps, the options dialog's answers, a
digit key and the pointer's press, moves and release), lays the dabs of the
tool's starting brush by its spacing and timing rules at every position the
pointer passes (one pixel apart between the script's points) into a coverage
plane, composites the pending coverage into the image in the same batches
with the Normal blend, and writes the picture. The Airbrush ('pair') sprays
and builds up; the Paintbrush ('pbrs'), Eraser ('eras'), Marker ('pmrk') and
Neon ('neon') raise coverage toward their amount and differ in how their
dab counter runs and when a batch is composited; the Pencil ('penc') sets
single pixels. The Eraser paints the background colour (white).

usage: airbrush_model.py SCRIPT.json IN.png OUT.png
"""
import json
import sys

import numpy as np
from PIL import Image

from pointer_path import travel
from tool_brushes import tool_brush

AMOUNT = 128
FORE = (0, 0, 0)  # the host's fill colour
BACK = (255, 255, 255)  # and its pen colour
# The amounts the tools start with.
DEFAULT_AMOUNT = {"pair": 128, "pbrs": 255, "eras": 255, "pmrk": 255, "neon": 200, "penc": 255}


def fixed(value):
    return int(round(value * 65536))


def read_script(path):
    steps = json.load(open(path))
    clock, points = 0, []
    options = {"fadeSteps": 32, "fadeAmount": False, "fadeSize": False, "tool": "pair"}
    for step in steps:
        if "tool" in step:
            options["tool"] = step["tool"]
            options["amount"] = DEFAULT_AMOUNT[step["tool"]]
        elif "key" in step and len(step["key"]) == 1 and step["key"].isdigit():
            digit = int(step["key"])
            percent = 100 if digit == 0 else 10 * digit
            options["amount"] = (percent * 255 + 50) // 100
        elif "clock" in step:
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
                    if kind != "press":
                        travel(points, x, y, clock)
                    points.append((x, y, clock))
    samples = [(fixed(x), fixed(y), ms) for x, y, ms in points]
    if options["fadeSize"] or (options["tool"] != "pair" and options["fadeAmount"]):
        raise SystemExit("the model lays dabs of one size and strength only")
    return samples, options


class Stroke:
    def __init__(self, image, options):
        self.image = image.astype(np.int64)
        self.rows, self.columns = image.shape[:2]
        self.coverage = np.zeros((self.rows, self.columns), np.int64)
        self.mask, self.hotspot, self.spacing = tool_brush(options["tool"])
        self.size = self.mask.shape[0]
        self.fade_steps = options["fadeSteps"] if options["fadeAmount"] else 0
        self.fade_amount = options["fadeAmount"]
        self.threshold = int(self.size * self.size * 2.26 + 4093.0)
        self.counter = self.spacing
        self.fade = 1.0
        self.pending = None  # (top, left, bottom, right)
        self.last_composite = 0.0
        self.repeat = 0.0
        self.last = (-1, -1)

    def composite(self, now, colour=FORE):
        if self.pending is not None:
            t, l, b, r = self.pending
            w = self.coverage[t:b, l:r]
            for p in range(3):
                plane = self.image[t:b, l:r, p]
                n = colour[p]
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
        b, r = min(top + self.size, self.rows), min(left + self.size, self.columns)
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


def area(rect):
    if rect is None:
        return 0
    t, l, b, r = rect
    return (b - t) * (r - l)


def unite(rect, other):
    if rect is None:
        return other
    return (min(rect[0], other[0]), min(rect[1], other[1]), max(rect[2], other[2]), max(rect[3], other[3]))


class RaisedStroke(Stroke):
    """The Paintbrush, Eraser, Marker and Neon: coverage raised toward the
    amount; the rules of each tool's counter and batches."""

    def __init__(self, image, options):
        super().__init__(image, options)
        self.tool = options["tool"]
        self.amount = 255 if self.tool == "neon" else options["amount"]
        self.glow = options["amount"]
        self.colour = BACK if self.tool == "eras" else FORE
        # The Eraser and the Neon batch while the union wastes no more than 8
        # pixels and keep their clock in whole seconds.
        self.wasteful = self.tool in ("eras", "neon")

    def flush(self, now):
        if self.tool == "neon":
            self.glow_composite(now)
        else:
            self.composite(now, self.colour)
        if self.wasteful:
            self.last_composite = float(int(now))

    def glow_composite(self, now):
        """The Neon lays, through the coverage, a ramp from the pen colour to
        the fill colour bent by its glow."""
        if self.pending is not None:
            t, l, b, r = self.pending
            w = self.coverage[t:b, l:r]
            a = (255 - self.glow) / 255.0
            x = w / 255.0
            with np.errstate(divide="ignore", invalid="ignore"):
                bias = np.where(x <= 0.0, 0.0, np.where(x >= 1.0, 1.0 if a > 0.0 else 0.0,
                                                        x / ((1.0 / a - 2.0) * (1.0 - x) + 1.0) if a > 0.0 else 0.0))
            u = np.trunc(255.0 * bias).astype(np.int64)
            for p in range(3):
                ramp = (FORE[p] * u + BACK[p] * (255 - u)) // 255
                plane = self.image[t:b, l:r, p]
                self.image[t:b, l:r, p] = (plane * (255 - w) + ramp * w) // 255
        self.pending = None
        self.last_composite = now

    def due(self, rect, now):
        united = area(unite(self.pending, rect))
        if self.wasteful:
            return united > area(self.pending) + area(rect) + 8 or now - self.last_composite > 1.0
        return self.threshold <= united or now - self.last_composite >= 1.0

    def dab(self, h, v, now):
        if self.tool == "pbrs":
            self.counter -= self.spacing
        elif self.tool in ("pmrk", "neon"):
            self.counter = int(self.counter - (self.spacing + 0.5))
        top, left = (v >> 16) - self.hotspot[0], (h >> 16) - self.hotspot[1]
        t, l = max(top, 0), max(left, 0)
        b, r = min(top + self.size, self.rows), min(left + self.size, self.columns)
        if t >= b or l >= r:
            return
        rect = (t, l, b, r)
        if self.tool == "eras" and self.due(rect, now):
            self.flush(now)
        m = self.mask[t - top:b - top, l - left:r - left]
        c = self.coverage[t:b, l:r]
        a = self.amount
        # The Marker takes its amount at once wherever the brush reaches.
        raised = np.full_like(c, a) if self.tool == "pmrk" else c + ((a - c) * m) // 255
        self.coverage[t:b, l:r] = np.where((m > 0) & (c < a), np.minimum(raised, a), c)
        if self.tool != "eras" and self.due(rect, now):
            self.flush(now)
        self.pending = unite(self.pending, rect)

    def step(self, h, v, now):
        if (h, v) == self.last:
            self.flush(now)
            return
        self.counter += 1
        if self.counter >= self.spacing:
            self.dab(h, v, now)
            if self.tool == "eras":
                self.counter -= self.spacing
        self.last = (h, v)

    def end(self, now):
        self.flush(now)


class PencilStroke(Stroke):
    """Single pixels at full coverage, batched while they stay together and
    within 15 ms of the last compositing."""

    def __init__(self, image, options):
        super().__init__(image, options)
        self.tick = 0
        self.colour = FORE

    def start(self, h, v):
        y, x = min(max(v >> 16, 0), self.rows - 1), min(max(h >> 16, 0), self.columns - 1)
        if tuple(int(p) for p in self.image[y, x, :3]) == FORE:
            self.colour = BACK

    def flush(self, ms):
        self.composite(ms / 1000.0, self.colour)
        self.tick = ms

    def step(self, h, v, ms):
        if (h, v) == self.last:
            self.flush(ms)
            return
        y, x = v >> 16, h >> 16
        self.last = (h, v)
        if not (0 <= y < self.rows and 0 <= x < self.columns):
            return
        self.coverage[y, x] = 255
        pixel = (y, x, y + 1, x + 1)
        if area(unite(self.pending, pixel)) > area(self.pending) + 1 + 8 or ms - self.tick > 15:
            self.flush(ms)
        self.pending = unite(self.pending, pixel)

    def end(self, ms):
        self.flush(ms)


def main():
    samples, options = read_script(sys.argv[1])
    image = np.array(Image.open(sys.argv[2]).convert("RGB"))
    tool = options["tool"]
    if tool == "pair":
        stroke = Stroke(image, options)
        for h, v, ms in samples:
            stroke.step(h, v, ms / 1000.0)
        stroke.composite(samples[-1][2] / 1000.0 if samples else 0.0)
    elif tool == "penc":
        stroke = PencilStroke(image, options)
        if samples:
            stroke.start(samples[0][0], samples[0][1])
        for h, v, ms in samples:
            stroke.step(h, v, ms)
        stroke.end(samples[-1][2] if samples else 0)
    else:
        stroke = RaisedStroke(image, options)
        for h, v, ms in samples:
            stroke.step(h, v, ms / 1000.0)
        stroke.end(samples[-1][2] / 1000.0 if samples else 0.0)
    Image.fromarray(stroke.image.astype(np.uint8), "RGB").save(sys.argv[3])


if __name__ == "__main__":
    main()
