"""The picture a full-strength Hue, Saturation, Color or Luminosity dab of a
colour gives over a photo, from colorsys: the pixel's and the colour's HLS
recombined by the mode (Hue and Saturation leave a gray pixel alone, Hue
leaves everything when the colour is gray).
usage: hsl_blend_model.py MODE PHOTO.ppm COLOUR.ppm OUT.png"""
import colorsys
import sys

import numpy as np
from PIL import Image

mode = sys.argv[1]
photo = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int32)
colour = np.array(Image.open(sys.argv[3]).convert("RGB"), np.int32)[0, 0] / 255
ch, cl, cs = colorsys.rgb_to_hls(*colour)
out = photo.copy()
for y in range(photo.shape[0]):
    for x in range(photo.shape[1]):
        r, g, b = (int(v) for v in photo[y, x])
        ph, pl, ps = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
        if (mode in ("Hue", "Saturation") and r == g == b) or (mode == "Hue" and cs == 0):
            continue
        h, l, s = {"Hue": (ch, pl, ps), "Saturation": (ph, pl, cs), "Color": (ch, pl, cs),
                   "Luminosity": (ph, cl, ps)}[mode]
        out[y, x] = [round(v * 255) for v in colorsys.hls_to_rgb(h, l, s)]
Image.fromarray(out.astype(np.uint8), "RGB").save(sys.argv[4])
