"""Checks the library's integer RGB -> HSL -> RGB of the colours given against
colorsys, scaled to 0..255 (hue to degrees). Input: 11 bytes a colour: r, g,
b, hue (big-endian 16 bits), saturation, lightness, the three components
back from our HSL, a pad byte. Exits 1 when a hue, saturation
or lightness is more than one level (degree) from colorsys's, or a
component back more than two: HslToRgb truncates twice (the m2 term and
the ramp between m1 and m2), which puts it up to 1.93 levels from the
exact conversion of the same integer HSL."""
import colorsys
import sys

import numpy as np

data = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(-1, 11).astype(np.int32)
worst = {"hue": 0, "sat": 0, "light": 0, "back": 0}
bad = 0
for row in data:
    r, g, b = (int(v) for v in row[:3])
    oh = int(row[3]) * 256 + int(row[4])
    osat, olight = int(row[5]), int(row[6])
    back = tuple(int(v) for v in row[7:10])
    h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
    if r == g == b:
        dh = 0  # no hue to agree on
    else:
        dh = abs(oh - h * 360)
        dh = min(dh, 360 - dh)
    ds = abs(osat - s * 255)
    dl = abs(olight - l * 255)
    br, bg, bb = colorsys.hls_to_rgb(oh / 360, olight / 255, osat / 255)
    db = max(abs(back[0] - br * 255), abs(back[1] - bg * 255), abs(back[2] - bb * 255))
    for key, d in (("hue", dh), ("sat", ds), ("light", dl), ("back", db)):
        worst[key] = max(worst[key], d)
    if dh > 1 + 1e-9 or ds > 1 + 1e-9 or dl > 1 + 1e-9 or db > 2 + 1e-9:
        bad += 1
        if bad <= 5:
            print("off by more than the tolerance:", (r, g, b), (oh, osat, olight), back,
                  (h * 360, s * 255, l * 255), (br * 255, bg * 255, bb * 255))
print("worst", {k: round(v, 3) for k, v in worst.items()}, "colours off:", bad, "of", len(data))
sys.exit(1 if bad else 0)
