# The 3 x 3 kernels of PixelOpsService computed independently with SciPy:
# convolve.py IN OUT ROWS COLUMNS reads ROWS x COLUMNS bytes and writes the
# five results (Blur, BlurMore, Sharpen, SharpenMore, SharpenEdges) one after
# the other, edges extended as mode='nearest' does.
import sys

import numpy as np
from scipy import ndimage

source, target, rows, columns = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
image = np.fromfile(source, dtype=np.uint8).reshape(rows, columns).astype(np.int64)


def kernel(weights, divisor):
    total = ndimage.convolve(image, np.array(weights, dtype=np.int64), mode="nearest")
    return np.clip(np.floor_divide(total + divisor // 2, divisor), 0, 255)


blur = kernel([[1, 2, 1], [2, 4, 2], [1, 2, 1]], 16)
blur_more = kernel([[1, 1, 1], [1, 1, 1], [1, 1, 1]], 9)
sharpen = kernel([[-1, -1, -1], [-1, 12, -1], [-1, -1, -1]], 4)
sharpen_more = kernel([[-1, -1, -1], [-1, 9, -1], [-1, -1, -1]], 1)
contrast = ndimage.maximum_filter(image, size=3, mode="nearest") - ndimage.minimum_filter(image, size=3, mode="nearest")
sharpen_edges = np.where(contrast >= 32, sharpen, image)

with open(target, "wb") as out:
    for result in (blur, blur_more, sharpen, sharpen_more, sharpen_edges):
        out.write(result.astype(np.uint8).tobytes())
