"""Checks the library's integer RGB -> HSL -> RGB of every colour against
colorsys, scaled to 0..255 (hue to degrees). Input: for r, g, b in order,
8 bytes each: hue (big-endian 16 bits), saturation, lightness, the three
components back from our HSL, a pad byte. Exits 1 when a hue, saturation
or lightness is more than one level (degree) from colorsys's, or a
component back more than two: HslToRgb truncates twice (the m2 term and
the ramp between m1 and m2), which puts it up to 1.93 levels from the
exact conversion of the same integer HSL."""
import colorsys
import sys

import numpy as np

data = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(256, 256, 256, 8).astype(np.int32)
ours_h = data[..., 0] * 256 + data[..., 1]
worst = {"hue": 0, "sat": 0, "light": 0, "back": 0}
bad = 0
for r in range(256):
    for g in range(256):
        for b in range(256):
            h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
            o = data[r, g, b]
            oh = int(ours_h[r, g, b])
            if r == g == b:
                dh = 0  # no hue to agree on
            else:
                dh = abs(oh - h * 360)
                dh = min(dh, 360 - dh)
            ds = abs(int(o[2]) - s * 255)
            dl = abs(int(o[3]) - l * 255)
            br, bg, bb = colorsys.hls_to_rgb(oh / 360, int(o[3]) / 255, int(o[2]) / 255)
            db = max(abs(int(o[4]) - br * 255), abs(int(o[5]) - bg * 255), abs(int(o[6]) - bb * 255))
            for key, d in (("hue", dh), ("sat", ds), ("light", dl), ("back", db)):
                worst[key] = max(worst[key], d)
            if dh > 1 + 1e-9 or ds > 1 + 1e-9 or dl > 1 + 1e-9 or db > 2 + 1e-9:
                bad += 1
                if bad <= 5:
                    print("off by more than the tolerance:", (r, g, b), (oh, int(o[2]), int(o[3])), tuple(int(v) for v in o[4:7]),
                          (h * 360, s * 255, l * 255), (br * 255, bg * 255, bb * 255))
print("worst", {k: round(v, 3) for k, v in worst.items()}, "colours off:", bad)
sys.exit(1 if bad else 0)
