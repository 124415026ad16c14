"""Fill's oracle: the host's Soft Light and the hue, saturation, colour and
luminosity blends from their integer formulas, and a comparison.

usage: fill_reference.py softlight IN OUT VALUE OPACITY   (prints "N samples differ")
       fill_reference.py hsl MODE IN OUT R G B OPACITY    (MODE hue, saturation, color, luminosity)
       fill_reference.py near A B                         (prints "largest difference N")
       fill_reference.py dissolve-bits IN.psd OUT.psd WORD SEED OPACITY WHITE [TOP LEFT BOTTOM RIGHT]
                                                          (bitmap Dissolve, inside the half-open
                                                          selected rectangle if given; prints
                                                          "N pixels differ")
"""
import sys

import numpy
import PIL.Image


def tdiv(a, b):
    """Integer division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def mix(p, n, w):
    return p + tdiv(w * (n - p), 255)


def rgb_to_hsl(r, g, b):
    mx, mn = max(r, g, b), min(r, g, b)
    light = (mx + mn) // 2
    d = mx - mn
    if d == 0:
        return None, 0, light
    sat = tdiv(d * 255, mx + mn) if light < 128 else tdiv(d * 255, 510 - mx - mn)
    if r == mx:
        hue = tdiv((g - b) * 60, d)
    elif g == mx:
        hue = tdiv((b - r) * 60, d) + 120
    else:
        hue = tdiv((r - g) * 60, d) + 240
    if hue > 359:
        hue -= 360
    if hue < 0:
        hue += 360
    return hue, max(0, min(255, sat)), light


def component(m1, m2, hue):
    if hue > 360:
        hue -= 360
    if hue < 0:
        hue += 360
    if hue < 60:
        return m1 + tdiv((m2 - m1) * hue, 60)
    if hue < 180:
        return m2
    if hue < 240:
        return m1 + tdiv((m2 - m1) * (240 - hue), 60)
    return m1


def hsl_to_rgb(hue, sat, light):
    if sat == 0:
        return light, light, light
    m2 = tdiv(light * (sat + 255), 255) if light <= 127 else light + sat - tdiv(light * sat, 255)
    m1 = 2 * light - m2
    return component(m1, m2, hue + 120), component(m1, m2, hue), component(m1, m2, hue - 120)


def hsl_blend(mode, pixel, colour, w):
    ph, ps, pl = rgb_to_hsl(*pixel)
    ch, cs, cl = rgb_to_hsl(*colour)
    if mode == "hue" and cs == 0:
        return pixel  # a grey colour has no hue to give
    if mode in ("hue", "saturation") and ps == 0:
        return pixel  # a grey pixel has no hue to keep
    h, s, l = (ph if ph is not None else 0), ps, pl
    if mode in ("hue", "color"):
        h = ch if ch is not None else 0
    if mode in ("saturation", "color"):
        s = cs
    if mode == "luminosity":
        l = cl
    target = hsl_to_rgb(h, s, l)
    return tuple(mix(p, n, w) for p, n in zip(pixel, target))


def load(path):
    """Three planes, whatever the file holds (a flat result may be stored grey)."""
    return numpy.asarray(PIL.Image.open(path).convert("RGB")).astype(numpy.int64)


def noise_tile(word):
    """The host's 128 x 128 Dissolve noise of an image's seed word."""
    mask = 0xFFFFFFFF
    i = numpy.arange(128 * 128, dtype=numpy.uint64)
    h = ((word * 0x27D4EB2F) & mask) ^ ((i * 0x9E3779B1) & mask)
    h ^= h >> 15
    h = (h * 0x2C1B3C6D) & mask
    h ^= h >> 12
    h = (h * 0x297A2D39) & mask
    h ^= h >> 15
    return (h % 255).reshape(128, 128)


def bits(path):
    """A bitmap document's pixels as True where black, read by psd-tools."""
    import psd_tools

    return numpy.asarray(psd_tools.PSDImage.open(path).composite().convert("L")) < 128


def main():
    command = sys.argv[1]
    if command == "softlight":
        a, got = load(sys.argv[2]), load(sys.argv[3])
        b, w = int(sys.argv[4]), int(sys.argv[5])
        blend = (a * (a * (255 - 2 * b) + 510 * b) + 32512) // 65025
        want = a + numpy.trunc(w * (blend - a) / 255).astype(numpy.int64)
        print(f"{int(numpy.count_nonzero(got != want))} samples differ of {want.size}")
    elif command == "hsl":
        mode = sys.argv[2]
        source, got = load(sys.argv[3]), load(sys.argv[4])
        colour = tuple(int(v) for v in sys.argv[5:8])
        w = int(sys.argv[8])
        want = numpy.empty_like(source)
        for r in range(source.shape[0]):
            for c in range(source.shape[1]):
                want[r, c, :3] = hsl_blend(mode, tuple(int(v) for v in source[r, c, :3]), colour, w)
        print(f"{int(numpy.count_nonzero(got[:, :, :3] != want[:, :, :3]))} samples differ of {want[:, :, :3].size}")
    elif command == "near":
        a, b = load(sys.argv[2]), load(sys.argv[3])
        print(f"largest difference {int(numpy.abs(a[..., :3] - b[..., :3]).max())}")
    elif command == "dissolve-bits":
        source, got = bits(sys.argv[2]), bits(sys.argv[3])
        word, seed, opacity, white = (int(v) for v in sys.argv[4:8])
        tile = noise_tile(word & 0xFFFFFFFF)
        rows, columns = numpy.indices(source.shape)
        s = abs(seed)
        noise = tile[(s // 128 + rows) % 128, (s % 128 + columns) % 128]
        inside = numpy.ones(source.shape, dtype=bool)
        if len(sys.argv) > 8:
            top, left, bottom, right = (int(v) for v in sys.argv[8:12])
            inside = (rows >= top) & (rows < bottom) & (columns >= left) & (columns < right)
        want = numpy.where(inside & (noise < opacity), not white, source)
        print(f"{int(numpy.count_nonzero(got != want))} pixels differ of {want.size}")
    else:
        sys.exit(__doc__)


main()
