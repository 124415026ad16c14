#!/usr/bin/python3
"""A model of one stroke of a retouching tool, written apart from the module:
it reads the played script (the tool, the clock steps, a digit key for the
strength, a context-popup item for the mode or range, and the pointer's
press, moves and release), lays the dabs of the host's round brush at every
position the pointer passes (pointer_path.py) by the tool's spacing, timing and batching rules and writes the picture.

Blur ('blur') and Sharpen ('shrp') run their 3 x 3 kernel over every plane
under each dab and blend the result back through the brush at once (the
Blur repeats a dab every quarter second while the pointer rests). Burn
('burn'), Dodge ('dodj') and Sponge ('spng') raise a stroke coverage and
move the pending area through their tonal tables (the Sponge: its push of
the three channels from or to their mid-grey) whenever a batch is applied.
Smudge ('smuj') smears the colour its finger carries along the stroke (with
Finger Painting the finger starts with the foreground colour).

usage: retouch_model.py SCRIPT.json IN.png OUT.png
"""
import json
import sys

import numpy as np
from PIL import Image

from pointer_path import travel
from tool_brushes import tool_brush


BURN_MIDTONES = """
0 0 0 0 0 0 0 0 0 0 0 0 1 1 1 1 1 1 1 1 2 2 2 2 2 2 3 3 3 3 4 4 4 4 5 5 5 5 6 6 6 7 7 7 8 8 8 9
9 9 10 10 11 11 11 12 12 13 13 14 14 15 15 16 16 17 17 18 18 19 19 20 20 21 21 22 23 23 24 24
25 26 26 27 28 28 29 30 30 31 32 33 33 34 35 35 36 37 38 38 39 40 41 42 42 43 44 45 46 47 47 48
49 50 51 52 53 54 55 56 56 57 58 59 60 61 62 63 64 65 66 67 68 69 71 71 72 74 75 76 77 78 79 80
81 82 84 85 86 87 88 89 91 92 93 94 95 97 98 99 101 102 103 104 106 107 108 109 111 112 113 115
116 117 119 120 121 123 124 125 127 129 130 131 133 134 136 137 139 140 142 143 144 146 148 149
151 152 154 155 157 158 160 161 163 165 166 168 169 171 173 175 176 178 179 181 183 185 186 188
190 191 193 195 197 199 200 202 204 206 208 209 211 213 214 217 219 220 222 224 226 228 229 231
233 235 237 239 241 243 245 247 249 251 253 255"""
DODGE_MIDTONES = """
0 4 8 12 15 19 23 26 30 33 37 40 43 46 49 52 55 58 61 63 66 69 71 73 76 78 80 82 84 85 87 89
90 91 93 94 95 97 98 99 101 102 103 104 106 107 108 109 110 111 112 114 115 116 117 118 119 120
121 122 123 124 125 126 127 128 129 130 131 132 133 134 135 136 137 138 139 140 141 142 142 143
144 145 146 147 148 149 149 150 151 152 153 154 154 155 156 157 158 159 159 160 161 162 162 163
164 165 166 166 167 168 169 169 170 171 172 172 173 174 175 175 176 177 177 178 179 180 180 181
182 183 183 184 185 185 186 187 187 188 189 189 190 191 191 192 193 193 194 195 195 196 197 197
198 199 199 200 200 201 202 202 203 204 204 205 206 206 207 207 208 209 209 210 210 211 212 212
213 213 214 215 215 216 216 217 218 218 219 219 220 220 221 222 222 223 224 224 225 225 226 226
227 227 228 229 229 230 230 231 231 232 233 233 234 234 234 235 236 236 237 237 238 238 239 240
240 241 241 242 242 243 243 244 244 245 245 246 246 247 247 248 248 249 249 250 250 251 251 252
252 253 253 254 254 255"""
SPONGE_SATURATE = """
0 0 0 0 0 0 0 0 1 1 1 1 1 1 2 2 2 2 3 3 3 3 4 4 5 5 5 6 6 7 7 8 8 9 9 10 10 11 11 12 13 13 14 15
15 16 17 17 18 19 20 20 21 22 23 24 25 25 26 27 28 29 30 31 32 33 34 35 36 37 38 40 41 42 43 44
45 47 48 49 50 51 53 54 55 57 58 59 61 62 64 65 66 68 69 71 72 74 75 77 78 80 82 83 85 86 88 90
91 93 95 97 98 100 102 104 106 107 109 111 113 115 117 119 121 123 125 127 128 130 132 134 136
138 140 142 143 145 147 149 151 153 154 156 158 160 161 163 165 166 168 170 171 173 175 176 178
179 181 182 184 185 187 188 190 191 193 194 195 197 198 199 201 202 203 204 206 207 208 209 211
212 213 214 215 216 217 218 220 221 222 223 224 225 226 227 227 228 229 230 231 232 233 234 234
235 236 237 237 238 239 240 240 241 242 242 243 244 244 245 245 246 246 247 247 248 248 249 249
250 250 250 251 251 251 252 252 252 253 253 253 253 254 254 254 254 254 254 255 255 255 255 255
255 255 255"""


def table(text):
    values = np.array([int(x) for x in text.split()], np.int64)
    assert values.size == 256
    return values


V = np.arange(256)
TABLES = {
    "burn": {1: np.clip(2 * V - 254, 0, 255), 2: table(BURN_MIDTONES), 3: V >> 1},
    "dodj": {1: 128 + (V >> 1), 2: table(DODGE_MIDTONES), 3: np.clip(2 * V - 1, 0, 255)},
}
SPONGE_TABLES = {1: table(SPONGE_SATURATE), 2: np.where(V < 128, 64 + (V >> 1), 64 + ((V + 1) >> 1))}
# Items of the context popup and what the option bar then shows.
ITEMS = {"Normal": 1, "Darken": 3, "Lighten": 4, "Shadows": 1, "Midtones": 2, "Highlights": 3,
         "Saturate": 1, "Desaturate": 2}
DEFAULT_MODE = {"blur": 1, "shrp": 1, "burn": 1, "dodj": 1, "spng": 2, "smuj": 1}


def trunc_div(a, b):
    """Integer division rounding toward zero, as C does."""
    return np.sign(a) * (np.abs(a) // b)


def read_script(path):
    clock, points = 0, []
    options = {"amount": 128, "mode": None}
    for step in json.load(open(path)):
        if "tool" in step:
            options["tool"] = step["tool"]
        elif "key" in step and len(step["key"]) == 1 and step["key"].isdigit():
            digit = int(step["key"])
            options["amount"] = ((100 if digit == 0 else 10 * digit) * 255 + 50) // 100
        elif "dialog" in step and step["dialog"][:2] == [100, 1] and options.get("tool") == "smuj":
            options["finger"] = True  # Finger Painting
        elif "context" in step:
            options["mode"] = ITEMS[step["context"][2]]
        elif "clock" in step:
            clock += step["clock"]
        else:
            for kind in ("press", "move", "release"):
                if kind in step:
                    x, y = step[kind]
                    if kind != "press":
                        travel(points, x, y, clock)
                    points.append((x, y, clock))
    samples = [(int(round(x * 65536)), int(round(y * 65536)), ms / 1000.0) for x, y, ms in points]
    if options["mode"] is None:
        options["mode"] = DEFAULT_MODE[options["tool"]]
    return samples, options


def area(rect):
    return 0 if rect is None else (rect[2] - rect[0]) * (rect[3] - rect[1])


def unite(rect, other):
    if rect is None:
        return other
    return (min(rect[0], other[0]), min(rect[1], other[1]), max(rect[2], other[2]), max(rect[3], other[3]))


class Stroke:
    def __init__(self, image, options):
        self.image = image.astype(np.int64)
        self.rows, self.columns = self.image.shape[:2]
        self.tool, self.amount, self.mode = options["tool"], options["amount"], options["mode"]
        self.mask, _, self.spacing = tool_brush(self.tool)
        self.size = self.mask.shape[0]
        self.counter = self.spacing
        self.pending = None
        self.last_apply = 0.0
        self.last = (-1, -1)

    def place(self, h, v, margin):
        top, left = (v >> 16) - self.size // 2, (h >> 16) - self.size // 2
        t, l = max(top, margin), max(left, margin)
        b, r = min(top + self.size, self.rows - margin), min(left + self.size, self.columns - margin)
        if t >= b or l >= r:
            return None, None
        return (t, l, b, r), self.mask[t - top:b - top, l - left:r - left]


class KernelStroke(Stroke):
    repeat = 0.0  # the Blur's, kept for the module's life

    def kernel(self, plane, t, l, b, r):
        window = lambda dv, dh: plane[t + dv:b + dv, l + dh:r + dh]
        v = window(0, 0)
        corners = window(-1, -1) + window(-1, 1) + window(1, -1) + window(1, 1)
        edges = window(-1, 0) + window(0, -1) + window(0, 1) + window(1, 0)
        if self.tool == "blur":
            return v, (corners + 2 * edges + 4 * v + 8) >> 4
        return v, np.clip((16 * v - edges - corners + 4) >> 3, 0, 255)

    def dab(self, h, v, now):
        self.counter = int(self.counter - (self.spacing + 0.5))
        rect, m = self.place(h, v, 1)
        if rect is None:
            return
        t, l, b, r = rect
        for p in range(3):
            plane = self.image[:, :, p].copy()
            source, k = self.kernel(plane, t, l, b, r)
            moved = source + trunc_div(self.amount * (k - source) + 128, 255)
            target = {1: moved, 9: np.minimum(source, moved), 10: np.maximum(source, moved)}[self.blend]
            self.image[t:b, l:r, p] = source + trunc_div((target - source) * m, 255)

    def step(self, h, v, now):
        if (h, v) == self.last:
            if self.tool == "blur" and now - KernelStroke.repeat >= 0.25:
                self.counter = 0
                self.dab(h, v, now)
                KernelStroke.repeat = now
            return
        if self.tool == "blur":
            KernelStroke.repeat = now
        self.counter += 1
        if self.counter >= self.spacing:
            self.dab(h, v, now)
        self.last = (h, v)

    @property
    def blend(self):
        return {1: 1, 3: 9, 4: 10}[self.mode]

    def end(self, now):
        pass


class ToneStroke(Stroke):
    def __init__(self, image, options):
        super().__init__(image, options)
        self.coverage = np.zeros((self.rows, self.columns), np.int64)

    def apply(self, now):
        if self.pending is not None:
            t, l, b, r = self.pending
            c = self.coverage[t:b, l:r]
            if self.tool == "spng":
                px = self.image[t:b, l:r, :3]
                mid = (px.max(axis=2) + px.min(axis=2)) >> 1
                push = trunc_div((mid[:, :, None] - px) * c[:, :, None], 255)
                self.image[t:b, l:r, :3] = np.clip(px + push if self.mode == 2 else px - push, 0, 255)
            else:
                tab = TABLES[self.tool][self.mode]
                for p in range(3):
                    s = self.image[t:b, l:r, p]
                    self.image[t:b, l:r, p] = s + trunc_div((tab[s] - s) * c, 255)
        self.pending = None
        self.last_apply = now if self.tool == "dodj" else float(int(now))

    def due(self, rect, now):
        united = area(unite(self.pending, rect))
        return united > area(self.pending) + area(rect) + 8 or now - self.last_apply > 1.0

    def dab(self, h, v, now):
        self.counter = int(self.counter - (self.spacing + 0.5))
        rect, m = self.place(h, v, 0)
        if rect is None:
            return
        t, l, b, r = rect
        if self.tool == "spng" and self.due(rect, now):
            self.apply(now)
        c = self.coverage[t:b, l:r]
        a = self.amount
        if self.tool == "spng":
            raised = np.minimum(c + ((a - c) * m) // 255, a)
            self.coverage[t:b, l:r] = np.where((m > 0) & (c < a), raised, c)
        else:
            gain = (m * a * (255 - c)) // 255 // 255
            self.coverage[t:b, l:r] = np.where(m > 0, np.minimum(c + gain, 255), c)
            if self.due(rect, now):
                self.apply(now)
        self.pending = unite(self.pending, rect)

    def step(self, h, v, now):
        if (h, v) == self.last:
            self.apply(now)
            return
        self.counter += 1
        if self.counter >= self.spacing:
            self.dab(h, v, now)
        self.last = (h, v)

    def end(self, now):
        self.apply(now)


class SmudgeStroke(Stroke):
    """The finger: loaded under the pointer's nearest pixel (the edge
    repeated), laid into every plane at each new position and taking up the
    pixels it passes over. The script's points lie at half pixels, where the
    small brush's sub-pixel placement leaves the mask as it is."""

    def __init__(self, image, options):
        super().__init__(image, options)
        self.carried = None
        self.finger = options.get("finger", False)

    def load(self, h, v):
        if self.finger:  # the foreground colour: black in a picture without one
            self.carried = np.zeros((self.size, self.size, 3), np.int64)
            return
        top, left = ((v + 32768) >> 16) - self.size // 2, ((h + 32768) >> 16) - self.size // 2
        ys = np.clip(np.arange(top, top + self.size), 0, self.rows - 1)
        xs = np.clip(np.arange(left, left + self.size), 0, self.columns - 1)
        self.carried = self.image[ys][:, xs].copy()

    def step(self, h, v, now):
        if self.carried is None:
            self.load(h, v)
        if (h, v) == self.last:
            return
        self.last = (h, v)
        top, left = (v >> 16) - self.size // 2, (h >> 16) - self.size // 2
        rect, m = self.place(h, v, 0)
        if rect is None:
            return
        t, l, b, r = rect
        s = self.amount
        under = self.image[t:b, l:r].copy()
        finger = self.carried[t - top:b - top, l - left:r - left]
        self.image[t:b, l:r] = under + trunc_div(s * m[:, :, None] * (finger - under), 65025)
        self.carried[t - top:b - top, l - left:r - left] = finger + trunc_div((under - finger) * s, 255)

    def end(self, now):
        pass


def main():
    samples, options = read_script(sys.argv[1])
    image = np.array(Image.open(sys.argv[2]).convert("RGB"))
    kind = {"blur": KernelStroke, "shrp": KernelStroke, "smuj": SmudgeStroke}.get(options["tool"], ToneStroke)
    stroke = kind(image, options)
    for h, v, now in samples:
        stroke.step(h, v, now)
    stroke.end(samples[-1][2] if samples else 0.0)
    Image.fromarray(stroke.image.astype(np.uint8), "RGB").save(sys.argv[3])


if __name__ == "__main__":
    main()
