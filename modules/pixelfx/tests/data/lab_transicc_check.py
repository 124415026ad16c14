#!/usr/bin/python3
"""The host's Lab of sRGB colours against lcms2's transicc.

usage: lab_transicc_check.py FILE
FILE holds N rows of six bytes: r, g, b, then the host's L, a, b bytes
(L x 2.55, a + 128, b + 128). The host's Lab is relative to sRGB's own
white, D65; transicc's Lab is relative to D50, reached by Bradford
adaptation. The host's bytes are taken back to XYZ, adapted to D50 the same
way, and must agree with transicc within 2 levels of the host's bytes.
"""
import subprocess
import sys

import numpy

D65 = numpy.array([0.95047, 1.0, 1.08883])
D50 = numpy.array([0.9642, 1.0, 0.8249])
BRADFORD = numpy.array([[0.8951, 0.2664, -0.1614], [-0.7502, 1.7135, 0.0367], [0.0389, -0.0685, 1.0296]])
DELTA = 6.0 / 29.0


def lab_to_xyz(lab, white):
    fy = (lab[:, 0] + 16) / 116
    f = numpy.stack([fy + lab[:, 1] / 500, fy, fy - lab[:, 2] / 200], axis=1)
    t = numpy.where(f > DELTA, f ** 3, 3 * DELTA * DELTA * (f - 4.0 / 29.0))
    return t * white


def xyz_to_lab(xyz, white):
    t = xyz / white
    f = numpy.where(t > DELTA ** 3, numpy.cbrt(t), t / (3 * DELTA * DELTA) + 4.0 / 29.0)
    return numpy.stack([116 * f[:, 1] - 16, 500 * (f[:, 0] - f[:, 1]), 200 * (f[:, 1] - f[:, 2])], axis=1)


def adapt(xyz, source, target):
    cone_s, cone_t = BRADFORD @ source, BRADFORD @ target
    m = numpy.linalg.inv(BRADFORD) @ numpy.diag(cone_t / cone_s) @ BRADFORD
    return xyz @ m.T


def to_bytes(lab):
    return numpy.stack([lab[:, 0] * 2.55, lab[:, 1] + 128, lab[:, 2] + 128], axis=1)


def main():
    rows = numpy.fromfile(sys.argv[1], dtype=numpy.uint8).reshape(-1, 6)
    rgb, host = rows[:, :3], rows[:, 3:].astype(numpy.float64)
    text = "".join(f"{r} {g} {b}\n" for r, g, b in rgb)
    done = subprocess.run(["transicc", "-i", "*sRGB", "-o", "*Lab", "-n"], input=text, capture_output=True,
                          text=True, check=True)
    lines = [line for line in done.stdout.splitlines() if line.strip() and not line[0].isalpha()]
    reference = to_bytes(numpy.array([[float(v) for v in line.split()] for line in lines]))
    if reference.shape != host.shape:
        sys.exit(f"transicc gave {reference.shape[0]} colours for {host.shape[0]}")
    host_lab = numpy.stack([host[:, 0] / 2.55, host[:, 1] - 128, host[:, 2] - 128], axis=1)
    adapted = to_bytes(xyz_to_lab(adapt(lab_to_xyz(host_lab, D65), D65, D50), D50))
    # The host's bytes are clamped to 0..255; so is the reference.
    worst = numpy.abs(adapted.clip(0, 255) - reference.clip(0, 255)).max(axis=1)
    unadapted = numpy.abs(host - reference.clip(0, 255)).max()
    print(f"largest difference {worst.max():.2f} levels adapted, {unadapted:.2f} without adaptation")
    bad = numpy.nonzero(worst > 2)[0]
    if bad.size:
        i = bad[0]
        sys.exit(f"{bad.size} colours differ by more than 2, first rgb {rgb[i]}: host {host[i]} "
                 f"adapted {adapted[i].round(2)} transicc {reference[i].round(2)}")


main()
