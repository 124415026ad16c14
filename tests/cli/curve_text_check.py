#!/usr/bin/python3
"""Reads the curve text of a host document file, independently of the
module that wrote it.

  curve_text_check.py text DOC.json
      the characters of each curve-text object, one object a line
  curve_text_check.py entries DOC.json
      each character's bytes in hexadecimal
  curve_text_check.py marked DOC.json
      the characters with the misspelled ones in brackets: "a [wrold] b"
  curve_text_check.py sizes DOC.json
      each character's style size in points, with the face bits after a
      slash where there are any: "12 12 24/1"
  curve_text_check.py centre-of DOC.json N
      character N's centre in page points: H, V
  curve_text_check.py centres DOC.json
      each placed character's centre on the page: CHAR H V
  curve_text_check.py on-circle DOC.json CIRCLE_NAME TOLERANCE
      exit 1 unless every placed character's centre lies on the outline of
      the named circle within TOLERANCE points: the circle of its frame as
      four quarter cubics, the usual way of drawing one
"""
import base64
import json
import math
import struct
import sys

HEADER = 176
STYLE = 72
CHAR = 60
NOT_PLACED = -0x80000000


def objects(doc):
    for page in doc["pages"]:
        for layer in page["layers"]:
            yield from layer["objects"]


def records(doc):
    for o in objects(doc):
        if o.get("owner") == "LmTe" and "plugin" in o and "hidden" not in o.get("flags", []):
            yield record_of(base64.b64decode(o["plugin"]))


MARK = 100564


def record_of(block):
    """The record of a stored block: after its size word when the block
    ends in the trailer, else the block itself."""
    if len(block) > 16 and struct.unpack_from("<I", block, len(block) - 16)[0] == MARK:
        return block[4:4 + struct.unpack_from("<I", block, 0)[0]]
    return block


def chars(record):
    count = struct.unpack_from("<h", record, 96)[0]
    offset = struct.unpack_from("<h", record, 106)[0]
    origin_v, origin_h = struct.unpack_from("<ii", record, 88)
    first = HEADER + STYLE * offset
    for i in range(count):
        at = first + CHAR * i
        txt = record[at + 2:at + 2 + record[at + 4]]
        angle = struct.unpack_from("<i", record, at + 8)[0]
        cv, ch = struct.unpack_from("<ii", record, at + 20)
        yield txt, angle, (ch + origin_h) / 65536.0, (cv + origin_v) / 65536.0


def marks(record):
    """Whether each character's style carries the misspelling bit (0x80000
    of the style's flags, 44 bytes into its element)."""
    count = struct.unpack_from("<h", record, 96)[0]
    offset = struct.unpack_from("<h", record, 106)[0]
    first = HEADER + STYLE * offset
    for i in range(count):
        style = struct.unpack_from("<h", record, first + CHAR * i)[0]
        flags = struct.unpack_from("<I", record, HEADER + STYLE * style + 44)[0]
        yield flags & 0x80000 != 0


def styles(record):
    """Each character's style size and face bits (the host's style record
    starts 8 bytes into its element: face at 8, size at 10)."""
    count = struct.unpack_from("<h", record, 96)[0]
    offset = struct.unpack_from("<h", record, 106)[0]
    first = HEADER + STYLE * offset
    for i in range(count):
        style = struct.unpack_from("<h", record, first + CHAR * i)[0]
        element = HEADER + STYLE * style + 8
        yield struct.unpack_from("<h", record, element + 10)[0], record[element + 8]


def quarter_cubics(ch, cv, radius):
    k = 4.0 / 3.0 * math.tan(math.pi / 8)
    for i in range(4):
        a, b = i * math.pi / 2, (i + 1) * math.pi / 2
        p0 = (math.sin(a), -math.cos(a))
        p3 = (math.sin(b), -math.cos(b))
        t0 = (math.cos(a), math.sin(a))
        t1 = (math.cos(b), math.sin(b))
        ctrl = [p0, (p0[0] + k * t0[0], p0[1] + k * t0[1]), (p3[0] - k * t1[0], p3[1] - k * t1[1]), p3]
        yield [(ch + radius * x, cv + radius * y) for x, y in ctrl]


def outline(ch, cv, radius, samples=4000):
    points = []
    for c in quarter_cubics(ch, cv, radius):
        for j in range(samples):
            t = j / samples
            u = 1 - t
            w = (u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t)
            points.append((sum(w[n] * c[n][0] for n in range(4)), sum(w[n] * c[n][1] for n in range(4))))
    return points


def distance_to(points, h, v):
    best = float("inf")
    for i in range(len(points)):
        (ah, av), (bh, bv) = points[i], points[(i + 1) % len(points)]
        dh, dv = bh - ah, bv - av
        t = max(0.0, min(1.0, ((h - ah) * dh + (v - av) * dv) / ((dh * dh + dv * dv) or 1.0)))
        best = min(best, math.hypot(h - ah - dh * t, v - av - dv * t))
    return best


def main():
    what, path = sys.argv[1], sys.argv[2]
    doc = json.load(open(path))
    if what == "text":
        for record in records(doc):
            print(b"".join(t for t, _, _, _ in chars(record)).decode("latin-1"))
    elif what == "entries":
        # Each character's bytes in hexadecimal: a double-byte one is one entry of two.
        for record in records(doc):
            print(" ".join(t.hex() for t, _, _, _ in chars(record)))
    elif what == "marked":
        for record in records(doc):
            shown, inside = "", False
            for (txt, _, _, _), marked in zip(chars(record), marks(record)):
                if marked != inside:
                    shown += "[" if marked else "]"
                inside = marked
                shown += txt.decode("latin-1")
            print(shown + ("]" if inside else ""))
    elif what == "sizes":
        for record in records(doc):
            print(" ".join("%d/%d" % (size, face) if face else str(size) for size, face in styles(record)))
    elif what == "centre-of":
        # Character N's centre in page points from the page's top left.
        _, _, h, v = list(chars(next(records(doc))))[int(sys.argv[3])]
        top, left = doc["pages"][0]["rect"][:2]
        print("%.3f, %.3f" % (h - left, v - top))
    elif what == "centres":
        for record in records(doc):
            for txt, angle, h, v in chars(record):
                if angle != NOT_PLACED:
                    print(txt.decode("latin-1"), "%.4f %.4f" % (h, v))
    elif what == "on-circle":
        circle = next(o for o in objects(doc) if o.get("name") == sys.argv[3])
        top, left, bottom, right = circle["frame"]
        ch, cv, radius = (left + right) / 2, (top + bottom) / 2, (right - left) / 2
        tolerance = float(sys.argv[4])
        path = outline(ch, cv, radius)
        worst = 0.0
        placed = 0
        for record in records(doc):
            for _, angle, h, v in chars(record):
                if angle == NOT_PLACED:
                    continue
                placed += 1
                worst = max(worst, distance_to(path, h, v))
        print("%d placed, farthest %.5f pt from the circle" % (placed, worst))
        sys.exit(0 if placed > 0 and worst <= tolerance else 1)
    else:
        sys.exit("unknown question " + what)


main()
