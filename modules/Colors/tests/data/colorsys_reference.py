#!/usr/bin/python3
"""Reference colour conversions for the host's, from Python's colorsys.

Reads lines of "R G B" (16-bit components) on stdin and writes, for each,
"H L S R' G' B' Y C M Y K": the HLS of the colour (16-bit, hue in 1/65536
turns), the RGB made back from those 16-bit words, the YIQ luma as a grey level, and
the CMYK with all the grey taken into black.
"""
import colorsys
import sys


def word(unit):
    return int(round(min(max(unit, 0.0), 1.0) * 65535))


for line in sys.stdin:
    r, g, b = (int(v) / 65535.0 for v in line.split())
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    hue, lightness, saturation = int(round(h * 65536)) % 65536, word(l), word(s)
    # Back from the 16-bit words, as the host is given them; the host takes a
    # hue within one word of a primary or secondary as exactly that one.
    sixths = hue * 6 / 65536.0
    turns = round(sixths) % 6 / 6.0 if abs(sixths - round(sixths)) < 6 / 65536.0 else hue / 65536.0
    back = colorsys.hls_to_rgb(turns, lightness / 65535.0, saturation / 65535.0)
    y = colorsys.rgb_to_yiq(r, g, b)[0]
    k = 1 - max(r, g, b)
    if k >= 1:
        cmyk = (0, 0, 0, 65535)
    else:
        cmyk = (word((1 - r - k) / (1 - k)), word((1 - g - k) / (1 - k)), word((1 - b - k) / (1 - k)), word(k))
    out = [hue, lightness, saturation] + [word(v) for v in back] + [word(y)] + list(cmyk)
    print(" ".join(str(v) for v in out))
