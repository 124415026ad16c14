# The Gaussian kernels of PixelOpsService computed independently with numpy:
# gaussian_reference.py LINE SIGMA OUT reads a line of bytes, writes to OUT
# the one-sided weights (as float64) of the header's rule for SIGMA and then
# the line convolved with them (np.convolve, 'valid': n - 1 samples are used
# up at each end), rounded half up and clamped.
import sys

import numpy as np

line_path, sigma, target = sys.argv[1], float(sys.argv[2]), sys.argv[3]
line = np.fromfile(line_path, dtype=np.uint8).astype(np.float64)

j = np.arange(512, dtype=np.float64)
g = np.exp(-j * j / (2.0 * sigma * sigma))
below = np.nonzero(g < 1.0 / 4096.0)[0]
n = int(below[0]) if below.size else 512
g = g[:n] / (g[0] + 2.0 * g[1:n].sum())

kernel = np.concatenate([g[:0:-1], g])
out = np.clip(np.floor(np.convolve(line, kernel, mode="valid") + 0.5), 0, 255).astype(np.uint8)
with open(target, "wb") as f:
    f.write(np.int32(n).tobytes())
    f.write(g.astype(np.float64).tobytes())
    f.write(out.tobytes())
