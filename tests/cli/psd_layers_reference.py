"""The picture a layered document's layers make over white, composed from
psd-tools' reading of each layer (its pixels, transparency, mask, opacity and
blend mode) with the separable blend formulas; and how far a picture is from
it. usage: psd_layers_reference.py FILE.psd PICTURE.png [SKIP_TOP SKIP_LEFT SKIP_BOTTOM SKIP_RIGHT]
prints the share of pixels more than 3 levels apart."""
import sys

import numpy as np
from PIL import Image
from psd_tools import PSDImage

BLENDS = {
    "NORMAL": lambda b, s: s,
    "MULTIPLY": lambda b, s: b * s,
    "SCREEN": lambda b, s: b + s - b * s,
    "DARKEN": np.minimum,
    "LIGHTEN": np.maximum,
    "DIFFERENCE": lambda b, s: np.abs(b - s),
    "HARD_LIGHT": lambda b, s: np.where(s <= 0.5, 2 * b * s, 1 - 2 * (1 - b) * (1 - s)),
    "OVERLAY": lambda b, s: np.where(b <= 0.5, 2 * b * s, 1 - 2 * (1 - b) * (1 - s)),
}


def laid(psd):
    out = np.ones((psd.height, psd.width, 3))
    for layer in psd:
        if not layer.visible:
            continue
        pixels = np.asarray(layer.topil().convert("RGBA"), dtype=float) / 255
        top, left = layer.top, layer.left
        h, w = pixels.shape[:2]
        cover = pixels[:, :, 3] * layer.opacity / 255
        if layer.has_mask():
            mask = np.full((h, w), layer.mask.background_color / 255)
            m = np.asarray(layer.mask.topil().convert("L"), dtype=float) / 255
            mt, ml = layer.mask.top - top, layer.mask.left - left
            for y in range(m.shape[0]):
                for x in range(m.shape[1]):
                    if 0 <= y + mt < h and 0 <= x + ml < w:
                        mask[y + mt, x + ml] = m[y, x]
            cover = cover * mask
        for y in range(h):
            for x in range(w):
                py, px = y + top, x + left
                if not (0 <= py < psd.height and 0 <= px < psd.width):
                    continue
                b = out[py, px]
                s = pixels[y, x, :3]
                mixed = BLENDS[layer.blend_mode.name](b, s)
                out[py, px] = b + (mixed - b) * cover[y, x]
    return np.round(out * 255).astype(int)


def main():
    psd = PSDImage.open(sys.argv[1])
    want = laid(psd)
    got = np.asarray(Image.open(sys.argv[2]).convert("RGB"), dtype=int)[: psd.height, : psd.width]
    apart = np.abs(got - want).max(axis=2) > 3
    if len(sys.argv) > 3:
        t, l, b, r = (int(v) for v in sys.argv[3:7])
        apart[t:b, l:r] = False
    print("%.3f" % apart.mean())


if __name__ == "__main__":
    main()
