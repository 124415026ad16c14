#!/usr/bin/python3
"""An independent reader of version 1 brush files (.abr), written from the
file layout alone: big-endian words, a 16-bit version (1) and a 16-bit brush
count, then per brush a 16-bit type and a 32-bit count of the bytes that
follow.
  type 1 (computed): 32-bit misc, 16-bit spacing, diameter, roundness,
                     angle, hardness;
  type 2 (sampled):  32-bit misc, 16-bit spacing, 8-bit anti-alias, the
                     bounds as four 16-bit and again as four 32-bit values
                     (top, left, bottom, right), 16-bit depth, 8-bit
                     compression (0 raw), then depth-8 rows of pixels.
Prints one JSON object a brush; fails (exit 1) on anything that does not
add up, also on bytes left over at the end.

usage: abr_v1_reader.py FILE.abr"""
import json
import struct
import sys


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    data = open(sys.argv[1], "rb").read()
    if len(data) < 4:
        fail("no header")
    version, count = struct.unpack_from(">HH", data, 0)
    if version != 1:
        fail("version %d" % version)
    at = 4
    for index in range(count):
        if at + 6 > len(data):
            fail("brush %d: no record head" % index)
        kind, size = struct.unpack_from(">HI", data, at)
        at += 6
        body = data[at : at + size]
        if len(body) != size:
            fail("brush %d: record cut short" % index)
        at += size
        if kind == 1:
            if size != 14:
                fail("brush %d: computed record of %d bytes" % (index, size))
            _, spacing, diameter, roundness, angle, hardness = struct.unpack(">IHHHhH", body)
            print(json.dumps({"type": "computed", "spacing": spacing, "diameter": diameter,
                              "roundness": roundness, "angle": angle, "hardness": hardness}))
        elif kind == 2:
            _, spacing, antialias = struct.unpack_from(">IHB", body, 0)
            short_bounds = struct.unpack_from(">4h", body, 7)
            top, left, bottom, right = struct.unpack_from(">4i", body, 15)
            depth, compression = struct.unpack_from(">HB", body, 31)
            if short_bounds != (top, left, bottom, right):
                fail("brush %d: the two bounds differ" % index)
            if depth != 8 or compression != 0:
                fail("brush %d: depth %d, compression %d" % (index, depth, compression))
            pixels = body[34:]
            if len(pixels) != (bottom - top) * (right - left):
                fail("brush %d: %d pixel bytes for %d x %d" % (index, len(pixels), bottom - top, right - left))
            print(json.dumps({"type": "sampled", "spacing": spacing, "antialias": antialias,
                              "rows": bottom - top, "columns": right - left,
                              "pixels": pixels.hex()}))
        else:
            fail("brush %d: type %d" % (index, kind))
    if at != len(data):
        fail("%d bytes after the last brush" % (len(data) - at))


main()
