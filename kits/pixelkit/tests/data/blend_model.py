"""A per-pixel model of the hue, saturation, color and luminosity blends on
colorsys: the pixel's and the colour's HLS recombined by the mode (a gray
pixel left alone by Hue and Saturation, a gray colour by Hue), back to RGB
and mixed by the mask byte, P + w (N - P) / 255. Input (from the test): the
colour, the image, the mask, then the library's four results. The library
works in integer HSL (whole degrees, truncated divisions), which moves a
saturated component by up to 255 / 60 levels per degree of hue: the model
allows that, and fails on anything further."""
import colorsys
import sys

import numpy as np

side = int(sys.argv[2])
raw = np.fromfile(sys.argv[1], dtype=np.uint8)
colour = raw[:3].astype(float) / 255
n = side * side
image = raw[3:3 + 3 * n].reshape(n, 3)
mask = raw[3 + 3 * n:3 + 4 * n].astype(np.int64)
ours = raw[3 + 4 * n:].reshape(4, n, 3).astype(np.int64)
ch, cl, cs = colorsys.rgb_to_hls(*colour)
colour_gray = cs == 0
TOLERANCE = 6
failed = False
for m, name in enumerate(("hue", "saturation", "color", "luminosity")):
    model = np.empty((n, 3), np.int64)
    for i in range(n):
        p = image[i]
        r, g, b = int(p[0]), int(p[1]), int(p[2])
        ph, pl, ps = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
        gray = r == g == b
        if (name in ("hue", "saturation") and gray) or (name == "hue" and colour_gray):
            model[i] = (r, g, b)
            continue
        h, l, s = {"hue": (ch, pl, ps), "saturation": (ph, pl, cs), "color": (ch, pl, cs),
                   "luminosity": (ph, cl, ps)}[name]
        target = np.array(colorsys.hls_to_rgb(h, l, s)) * 255
        w = mask[i]
        model[i] = [int(v + w * (t - v) / 255) for v, t in zip((r, g, b), target)]
    d = np.abs(ours[m] - model)
    print(name, "largest difference", int(d.max()), "mean", round(float(d.mean()), 3))
    if d.max() > TOLERANCE:
        failed = True
        i = int(np.argmax(d.max(axis=1)))
        print("  at pixel", i, image[i], "mask", mask[i], "ours", ours[m][i], "model", model[i])
sys.exit(1 if failed else 0)
