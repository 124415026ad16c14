"""The picture a full-opacity Normal Blend drag from the first column to the
last across a flat photo gives for each "Behavior" choice, modelled with
colorsys: column c is the gradient's index c; a straight gradient runs from
the paint colour to white, the spectra run round the hue circle (hue as
16-bit turns, down or up) with saturation and value straight, and the
transparent ones lay the paint colour over the photo at coverage 255 - c
or c.
usage: blend_behavior_model.py BEHAVIOR PHOTO.ppm COLOUR.ppm OUT.png"""
import colorsys
import sys

import numpy as np
from PIL import Image

behavior = sys.argv[1]
photo = np.array(Image.open(sys.argv[2]).convert("RGB"), np.float64)
colour = np.array(Image.open(sys.argv[3]).convert("RGB"), np.float64)[0, 0]
white = np.array([255.0, 255.0, 255.0])
index = np.arange(photo.shape[1], dtype=np.float64)
t = index / 255.0


def spectrum(upward):
    sh, ss, sv = colorsys.rgb_to_hsv(*(colour / 255))
    eh, es, ev = colorsys.rgb_to_hsv(*(white / 255))
    sh, eh = round(sh * 65536) % 65536, round(eh * 65536) % 65536
    ss, sv, es, ev = (round(v * 65535) for v in (ss, sv, es, ev))
    if upward:
        dh = eh + 65536 - sh if eh < sh else eh - sh
    else:
        dh = eh - sh - 65536 if eh > sh else eh - sh
    row = []
    for f in t:
        h = (sh + int(dh * f)) % 65536
        s = int(ss + (es - ss) * f)
        v = int(sv + (ev - sv) * f)
        rgb = colorsys.hsv_to_rgb(h / 65536, s / 65535, v / 65535)
        row.append([round(c * 65535) >> 8 for c in rgb])
    return np.array(row, np.float64)


if behavior == "Foreground To Background":
    row = np.trunc(colour + (white - colour) * t[:, None])
elif behavior in ("Foreground To Transparent", "Transparent To Foreground"):
    cover = (255 - index if behavior.startswith("Foreground") else index)[:, None] / 255
    row = None
    out = photo + (colour - photo) * cover[None, :, :]
elif behavior == "Clockwise Spectrum":
    row = spectrum(False)
else:
    row = spectrum(True)
if row is not None:
    out = np.broadcast_to(row[None, :, :], photo.shape)
Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGB").save(sys.argv[4])
