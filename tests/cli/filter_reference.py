#!/usr/bin/python3
"""The fixed 3 x 3 filters by scipy, for the command-line tests.

usage: filter_reference.py KERNEL IN.png OUT.png [KERNEL IN.png OUT.png]...
(several in one run: the imports cost more than the filtering). Every plane of IN is convolved with the kernel's weights, edges repeated
(mode='nearest'), the sum divided by the kernel's divisor and rounded to
nearest with halves up, then clamped to 0..255: the host's documented
kernels. Sharpen Edges is not a convolution and is not offered here.
"""
import sys

import numpy
from PIL import Image
from scipy import ndimage

KERNELS = {
    "blur": ([[1, 2, 1], [2, 4, 2], [1, 2, 1]], 16),
    "blurmore": ([[1, 1, 1], [1, 1, 1], [1, 1, 1]], 9),
    "sharpen": ([[-1, -1, -1], [-1, 12, -1], [-1, -1, -1]], 4),
    "sharpenmore": ([[-1, -1, -1], [-1, 9, -1], [-1, -1, -1]], 1),
}


def reference(kernel, source, target):
    weights, divisor = KERNELS[kernel]
    image = Image.open(source)
    pixels = numpy.asarray(image, dtype=numpy.int64)
    planes = pixels[..., numpy.newaxis] if pixels.ndim == 2 else pixels
    out = numpy.empty_like(planes)
    for p in range(planes.shape[2]):
        sums = ndimage.convolve(planes[..., p], numpy.array(weights, dtype=numpy.int64), mode="nearest")
        out[..., p] = numpy.clip(numpy.floor_divide(sums + divisor // 2, divisor), 0, 255)
    result = out[..., 0] if pixels.ndim == 2 else out
    Image.fromarray(result.astype(numpy.uint8), image.mode).save(target)


def main():
    arguments = sys.argv[1:]
    if not arguments or len(arguments) % 3 != 0:
        sys.exit(__doc__)
    for i in range(0, len(arguments), 3):
        reference(*arguments[i:i + 3])


if __name__ == "__main__":
    main()
