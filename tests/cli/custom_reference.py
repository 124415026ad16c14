"""Custom's oracle: the convolution by SciPy, the kernel files by their layout.

usage: custom_reference.py model IN OUT SCALE OFFSET W0 .. W24
         (prints "N samples differ" against the model)
       custom_reference.py near A B   (prints "largest difference N")
       custom_reference.py read-acf FILE   (prints the 25 weights, the scale and the offset)
       custom_reference.py write-acf FILE SCALE OFFSET W0 .. W24
       custom_reference.py kernels SEED COUNT   (COUNT random kernels, one a line: SCALE OFFSET W0 .. W24)
"""
import random
import struct
import sys

import numpy
import PIL.Image
import scipy.ndimage


def planes(path):
    a = numpy.asarray(PIL.Image.open(path)).astype(numpy.int64)
    return a[:, :, None] if a.ndim == 2 else a


def model(path, scale, offset, weights):
    """The weighted sum of each 5 x 5 window (first weight two rows up, two left), edges replicated,
    divided toward zero by the scale, the offset added, clamped."""
    source = planes(path)
    if scale == 0:
        return source
    w = numpy.array(weights, numpy.int64).reshape(5, 5)
    out = numpy.empty_like(source)
    for p in range(source.shape[2]):
        total = scipy.ndimage.correlate(source[:, :, p], w, mode="nearest")
        quotient = numpy.sign(total) * (numpy.abs(total) // abs(scale)) * numpy.sign(scale)
        out[:, :, p] = numpy.clip(offset + quotient, 0, 255)
    return out


def main():
    command = sys.argv[1]
    if command == "model":
        got = planes(sys.argv[3])
        scale, offset = int(sys.argv[4]), int(sys.argv[5])
        want = model(sys.argv[2], scale, offset, [int(v) for v in sys.argv[6:31]])
        print(f"{int(numpy.count_nonzero(got != want))} samples differ of {want.size}")
    elif command == "near":
        a, b = planes(sys.argv[2]), planes(sys.argv[3])
        print(f"largest difference {int(numpy.abs(a - b).max())}")
    elif command == "read-acf":
        data = open(sys.argv[2], "rb").read()
        if len(data) != 54:
            sys.exit(f"{len(data)} bytes, not 54")
        values = struct.unpack(">27h", data)
        print(" ".join(str(v) for v in values))
    elif command == "write-acf":
        scale, offset = int(sys.argv[3]), int(sys.argv[4])
        weights = [int(v) for v in sys.argv[5:30]]
        with open(sys.argv[2], "wb") as f:
            f.write(struct.pack(">27h", *weights, scale, offset))
    elif command == "kernels":
        rng = random.Random(int(sys.argv[2]))
        for _ in range(int(sys.argv[3])):
            weights = [rng.choice([0, 0, rng.randint(-30, 30), rng.randint(-999, 999)]) for _ in range(25)]
            print(rng.randint(1, 400), rng.randint(-300, 300), *weights)
    else:
        sys.exit(__doc__)


main()
