#!/usr/bin/python3
"""Writes Photoshop documents whose merged image carries transparency, with
psd-tools' own writer: the colour planes composed over white (as the format
stores a merged image with transparency), then the transparency plane, and
the layer-state resource that marks it.

usage: psd_transparency_fixture.py OUT_DIR
Writes ramp.psd (raw rows), ramp_rle.psd (PackBits rows), ramp16.psd
(16 bits per sample) and ramp_zip.psd (ZIP-compressed rows).
"""
import sys

import numpy as np
from psd_tools.constants import ColorMode, Compression, Resource
from psd_tools.psd import PSD
from psd_tools.psd.color_mode_data import ColorModeData
from psd_tools.psd.header import FileHeader
from psd_tools.psd.image_data import ImageData
from psd_tools.psd.image_resources import ImageResource, ImageResources
from psd_tools.psd.layer_and_mask import LayerAndMaskInformation

HEIGHT, WIDTH = 30, 40


def planes():
    yy, xx = np.mgrid[0:HEIGHT, 0:WIDTH]
    colours = [(xx * 6) % 256, (yy * 8) % 256, np.full((HEIGHT, WIDTH), 60)]
    alpha = ((xx + yy) * 5) % 256
    over_white = [255 - alpha + (alpha * c) // 255 for c in colours]
    return over_white + [alpha]


def write(path, compression, depth):
    data = planes()
    if depth == 16:
        samples = [(p.astype(np.uint16) * 257).astype(">u2").tobytes() for p in data]
    else:
        samples = [p.astype(np.uint8).tobytes() for p in data]
    header = FileHeader(channels=4, height=HEIGHT, width=WIDTH, depth=depth, color_mode=ColorMode.RGB)
    resources = ImageResources()
    resources[Resource.LAYER_STATE_INFO] = ImageResource(key=Resource.LAYER_STATE_INFO, data=b"\0\0")
    image = ImageData(compression=compression)
    image.set_data(samples, header)
    psd = PSD(header=header, color_mode_data=ColorModeData(), image_resources=resources,
              layer_and_mask_information=LayerAndMaskInformation(), image_data=image)
    with open(path, "wb") as f:
        psd.write(f)


out = sys.argv[1]
write(f"{out}/ramp.psd", Compression.RAW, 8)
write(f"{out}/ramp_rle.psd", Compression.RLE, 8)
write(f"{out}/ramp16.psd", Compression.RAW, 16)
write(f"{out}/ramp_zip.psd", Compression.ZIP, 8)
