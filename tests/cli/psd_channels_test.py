#!/usr/bin/python3
"""A Photoshop document of more channels than a document keeps (RGB and 27
alpha channels, 30 in all, as the format allows up to 56) is read: its
colours are those written, its channels past the 24th passed over.

usage: psd_channels_test.py LUMARO MODULE_DIR
"""
import struct

import numpy
from PIL import Image

from lumaro_script import check, finish, lumaro, path, start

start("psd-channels-")
W, H, CHANNELS = 7, 5, 30
planes = numpy.zeros((CHANNELS, H, W), numpy.uint8)
for c in range(CHANNELS):
    planes[c] = (numpy.arange(W * H).reshape(H, W) * 7 + c * 31) % 256
header = b"8BPS" + struct.pack(">H6xHIIHH", 1, CHANNELS, H, W, 8, 3)
# No colour data, no resources, no layers; the merged image raw.
document = header + struct.pack(">III", 0, 0, 0) + struct.pack(">H", 0) + planes.tobytes()
with open(path("many.psd"), "wb") as f:
    f.write(document)
done = lumaro("convert", path("many.psd"), path("many.png"))
if check("30 channels: converts", done.returncode == 0, done.stderr.strip()):
    with Image.open(path("many.png")) as image:
        got = numpy.asarray(image.convert("RGB"))
    want = numpy.dstack(planes[:3])
    check("30 channels: the colours written", got.shape == want.shape and (got == want).all(),
          "%s against %s" % (got.shape, want.shape))
finish("psd-channels")
