#!/usr/bin/python3
"""Writes the easy-shape templates, one file per resource id (NNNNN.inc).

Each file is the template's words in order, as a C++ initializer list that
shapekit_resources.cpp includes into the DTPL resource of that id: the
six header words, then the chunks (tag, 0, length in bytes, data). The
outline chunk 'BPts' is the column of long constants that the module's
"Easy Shape Template" command writes, so a drawn shape pasted in replaces
an outline here.

Outlines are fractions of the frame (0..65536, vertical first), in cubic
segments of four points: start, control 1, control 2, end.

usage: make_templates.py [FOLDER]   (default: this script's folder)
"""
import math
import os
import sys

ONE = 65536
KAPPA = 0.5522847498

# category -> (shape name list is given per template below)
CATEGORY_PREFIX = {1: 0x54, 2: 0x58, 3: 0x59, 4: 0x5A, 5: 0x55, 6: 0x5B, 7: 0x5C}


def fx(value):
    return max(0, min(ONE, int(round(value * ONE))))


def line(a, b):
    return [a, a, b, b]


def arc(center, radii, start, end):
    """Quarter-or-less elliptic arc as one cubic, angles in radians (screen: v down)."""
    (cv, ch), (rv, rh) = center, radii
    k = 4.0 / 3.0 * math.tan((end - start) / 4.0)
    p0 = (cv + rv * math.sin(start), ch + rh * math.cos(start))
    p3 = (cv + rv * math.sin(end), ch + rh * math.cos(end))
    c1 = (p0[0] + k * rv * math.cos(start), p0[1] - k * rh * math.sin(start))
    c2 = (p3[0] - k * rv * math.cos(end), p3[1] + k * rh * math.sin(end))
    return [p0, c1, c2, p3]


def ellipse(center, radii, pieces=4, start=0.0):
    step = 2 * math.pi / pieces
    out = []
    for i in range(pieces):
        out += arc(center, radii, start + i * step, start + (i + 1) * step)
    return out


def polygon(points):
    """Closed polygon of straight segments."""
    out = []
    for i, a in enumerate(points):
        out += line(a, points[(i + 1) % len(points)])
    return out


def split_longest(segments, total):
    """Splits the longest straight segments until there are `total` segments."""
    segs = [segments[i:i + 4] for i in range(0, len(segments), 4)]
    while len(segs) < total:
        def length(s):
            straight = s[0] == s[1] and s[2] == s[3]
            return math.dist(s[0], s[3]) if straight else -1.0
        i = max(range(len(segs)), key=lambda n: length(segs[n]))
        a, b = segs[i][0], segs[i][3]
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        segs[i:i + 1] = [line(a, m), line(m, b)]
    if len(segs) != total:
        raise ValueError("outline has more segments than asked for")
    return [p for s in segs for p in s]


def polyline_open(points):
    out = []
    for a, b in zip(points, points[1:]):
        out += line(a, b)
    return out


def rounded_rect(top, left, bottom, right, r):
    rv, rh = r, r
    out = []
    out += line((top, left + rh), (top, right - rh))
    out += arc((top + rv, right - rh), (rv, rh), -math.pi / 2, 0)
    out += line((top + rv, right), (bottom - rv, right))
    out += arc((bottom - rv, right - rh), (rv, rh), 0, math.pi / 2)
    out += line((bottom, right - rh), (bottom, left + rh))
    out += arc((bottom - rv, left + rh), (rv, rh), math.pi / 2, math.pi)
    out += line((bottom - rv, left), (top + rv, left))
    out += arc((top + rv, left + rh), (rv, rh), math.pi, 3 * math.pi / 2)
    return out


def rect(top, left, bottom, right):
    return polygon([(top, left), (top, right), (bottom, right), (bottom, left)])


# --- flow chart shapes (one to three subpaths each)

def wave_bottom(top, left, bottom, right):
    h = bottom - top
    return [(top, left), (top, right), (bottom - 0.1 * h, right)], \
        [(bottom - 0.1 * h, right), (bottom - 0.35 * h, (left + right) / 2 + 0.2), (bottom + 0.15 * h, (left + right) / 2 - 0.2),
         (bottom - 0.1 * h, left)]


def document(top=0.0, left=0.0, bottom=1.0, right=1.0):
    corners, wave = wave_bottom(top, left, bottom, right)
    out = polyline_open(corners) + wave + line(wave[3], (top, left))
    return out


FLOW = [
    ("process", [rect(0, 0, 1, 1)]),
    ("alternate process", [rounded_rect(0, 0, 1, 1, 0.15)]),
    ("decision", [polygon([(0, 0.5), (0.5, 1), (1, 0.5), (0.5, 0)])]),
    ("data", [polygon([(0, 0.2), (0, 1), (1, 0.8), (1, 0)])]),
    ("predefined process", [rect(0, 0, 1, 1), line((0, 0.12), (1, 0.12)), line((0, 0.88), (1, 0.88))]),
    ("internal storage", [rect(0, 0, 1, 1), line((0, 0.15), (1, 0.15)), line((0.15, 0), (0.15, 1))]),
    ("document", [document()]),
    ("multidocument", [document(0.2, 0, 1, 0.8), polyline_open([(0.2, 0.1), (0.1, 0.1), (0.1, 0.9), (0.8, 0.9)]),
                       polyline_open([(0.1, 0.2), (0, 0.2), (0, 1), (0.7, 1)])]),
    ("terminator", [rounded_rect(0, 0, 1, 1, 0.5)]),
    ("preparation", [polygon([(0.5, 0), (0, 0.2), (0, 0.8), (0.5, 1), (1, 0.8), (1, 0.2)])]),
    ("manual input", [polygon([(0.25, 0), (0, 1), (1, 1), (1, 0)])]),
    ("manual operation", [polygon([(0, 0), (0, 1), (1, 0.8), (1, 0.2)])]),
    ("connector", [ellipse((0.5, 0.5), (0.5, 0.5))]),
    ("off-page connector", [polygon([(0, 0), (0, 1), (0.75, 1), (1, 0.5), (0.75, 0)])]),
    ("card", [polygon([(0.2, 0), (0, 0.2), (0, 1), (1, 1), (1, 0)])]),
    ("summing junction", [ellipse((0.5, 0.5), (0.5, 0.5)), line((0.146, 0.146), (0.854, 0.854)),
                          line((0.146, 0.854), (0.854, 0.146))]),
    ("or", [ellipse((0.5, 0.5), (0.5, 0.5)), line((0, 0.5), (1, 0.5)), line((0.5, 0), (0.5, 1))]),
    ("collate", [polygon([(0, 0), (0, 1), (1, 0), (1, 1)])]),
    ("sort", [polygon([(0, 0.5), (0.5, 1), (1, 0.5), (0.5, 0)]), line((0.5, 0), (0.5, 1))]),
    ("extract", [polygon([(0, 0.5), (1, 1), (1, 0)])]),
    ("merge", [polygon([(0, 0), (0, 1), (1, 0.5)])]),
]

# --- plain arrows: thin shafts with heads, built pointing right and turned


def turn(points, direction):
    """Right-pointing points turned to `direction` (1 down, 2 left, 3 up, 4 right)."""
    table = {4: lambda v, h: (v, h), 1: lambda v, h: (h, 1 - v), 2: lambda v, h: (1 - v, 1 - h),
             3: lambda v, h: (1 - h, v)}
    return [table[direction](v, h) for v, h in points]


def thin_arrow():
    return [(0.4, 0), (0.4, 0.7), (0.15, 0.7), (0.5, 1), (0.85, 0.7), (0.6, 0.7), (0.6, 0)]


def double_arrow():
    return [(0.5, 0), (0.15, 0.3), (0.4, 0.3), (0.4, 0.7), (0.15, 0.7), (0.5, 1), (0.85, 0.7), (0.6, 0.7),
            (0.6, 0.3), (0.85, 0.3)]


def notched_arrow():
    return [(0.3, 0), (0.3, 0.6), (0, 0.6), (0.5, 1), (1, 0.6), (0.7, 0.6), (0.7, 0), (0.5, 0.2)]


def chevron():
    return [(0, 0), (0, 0.6), (0.5, 1), (1, 0.6), (1, 0), (0.5, 0.4)]


def pentagon_arrow():
    return [(0, 0), (0, 0.7), (0.5, 1), (1, 0.7), (1, 0)]


def bent_arrow():
    return [(1, 0), (0.4, 0), (0.4, 0.7), (0.15, 0.7), (0.5, 1), (0.85, 0.7), (0.6, 0.7), (0.6, 0.2), (1, 0.2)]


PLAIN_SHAPES = [
    # indexes 1-6: thin arrows right, left, up, down, left-right, up-down
    lambda: turn(thin_arrow(), 4), lambda: turn(thin_arrow(), 2), lambda: turn(thin_arrow(), 3),
    lambda: turn(thin_arrow(), 1), lambda: turn(double_arrow(), 4), lambda: turn(double_arrow(), 1),
    # 11-18: notched arrows and chevrons in four directions
    lambda: turn(notched_arrow(), 4), lambda: turn(notched_arrow(), 2), lambda: turn(notched_arrow(), 3),
    lambda: turn(notched_arrow(), 1), lambda: turn(chevron(), 4), lambda: turn(chevron(), 2),
    lambda: turn(chevron(), 3), lambda: turn(chevron(), 1),
    # 21-23: pentagon arrows
    lambda: turn(pentagon_arrow(), 4), lambda: turn(pentagon_arrow(), 2), lambda: turn(pentagon_arrow(), 1),
    # 26-28: bent arrows
    lambda: turn(bent_arrow(), 4), lambda: turn(bent_arrow(), 2), lambda: turn(bent_arrow(), 3),
    # 31-34: pentagon up, bent down, double arrows turned
    lambda: turn(pentagon_arrow(), 3), lambda: turn(bent_arrow(), 1), lambda: turn(double_arrow(), 2),
    lambda: turn(double_arrow(), 3),
]

# --- callouts, ribbon, miscellaneous: subpath point counts as shipped


def cloud_callout():
    body = []
    lobes = 11
    for i in range(lobes):
        a0 = 2 * math.pi * i / lobes
        a1 = 2 * math.pi * (i + 1) / lobes
        p0 = (0.35 + 0.35 * math.sin(a0), 0.5 + 0.45 * math.cos(a0))
        p1 = (0.35 + 0.35 * math.sin(a1), 0.5 + 0.45 * math.cos(a1))
        mid = (a0 + a1) / 2
        bulge = (0.35 + 0.45 * math.sin(mid), 0.5 + 0.55 * math.cos(mid))
        m = ((p0[0] + bulge[0]) / 2, (p0[1] + bulge[1]) / 2)
        n = ((p1[0] + bulge[0]) / 2, (p1[1] + bulge[1]) / 2)
        body += [p0, m, m, bulge] + [bulge, n, n, p1]
    bubbles = [ellipse((0.78, 0.3), (0.05, 0.05)), ellipse((0.88, 0.2), (0.035, 0.035)),
               ellipse((0.96, 0.12), (0.025, 0.025))]
    text = split_longest(rect(0.15, 0.25, 0.55, 0.75), 19)
    return [body] + bubbles + [text]


def pointer_callout(body_segments):
    """Tip, base A, the body's sides from A round to Z, back to the tip."""
    tip, a, z = (1, 0.15), (0.7, 0.2), (0.7, 0.35)
    if body_segments == 4:
        corners = [(0.7, 0), (0, 0), (0, 1), (0.7, 1)]
        out = line(tip, a) + line(a, corners[0])
        out += line(corners[0], corners[1]) + line(corners[1], corners[2]) + line(corners[2], corners[3])
        out += line(corners[3], z) + line(z, tip)
        text = rect(0.1, 0.1, 0.6, 0.9)
        return [out, text]
    r = 0.12
    out = line(tip, a) + line(a, (0.7, r))
    out += arc((0.7 - r, r), (r, r), math.pi / 2, math.pi) + line((0.7 - r, 0), (r, 0))
    out += arc((r, r), (r, r), math.pi, 3 * math.pi / 2) + line((0, r), (0, 1 - r))
    out += arc((r, 1 - r), (r, r), -math.pi / 2, 0) + line((r, 1), (0.7 - r, 1))
    out += arc((0.7 - r, 1 - r), (r, r), 0, math.pi / 2) + line((0.7, 1 - r), z) + line(z, tip)
    text = rect(0.1, 0.1, 0.6, 0.9)
    return [out, text]


def ribbon():
    main = polygon([(0.25, 0.15), (0.25, 0.85), (0.3, 0.85), (0.3, 1), (0.55, 0.92), (0.8, 1), (0.8, 0.85),
                    (0.75, 0.85), (0.75, 0.15), (0.8, 0.15), (0.8, 0), (0.55, 0.08), (0.3, 0), (0.3, 0.15)])
    main = split_longest(main, 30)
    fold_right = split_longest(polygon([(0.75, 0.85), (0.8, 0.85), (0.85, 0.9), (0.8, 0.8)]), 7)
    fold_left = split_longest(polygon([(0.75, 0.15), (0.8, 0.15), (0.8, 0.2)]), 6)
    text = rect(0.3, 0.2, 0.7, 0.8)
    return [main, fold_right, fold_left, text]


def cylinder():
    c, r = (0.15, 0.5), (0.15, 0.5)
    top = ellipse(c, r, pieces=11)
    quarter = math.pi / 4
    side = line((0.15, 0), (0.85, 0))
    side += [p for i in range(4) for p in arc((0.85, 0.5), r, math.pi - i * quarter, math.pi - (i + 1) * quarter)]
    side += line((0.85, 1), (0.15, 1))
    side += [p for i in range(4) for p in arc(c, r, i * quarter, (i + 1) * quarter)]
    return [top, split_longest(side, 11)]


# --- the template table


def chunk(tag, words):
    return [("tag", tag), 0, 4 * len(words)] + list(words)


def bpts(subpaths):
    words = []
    for i, points in enumerate(subpaths):
        if len(points) % 4:
            raise ValueError("a subpath is a whole number of segments")
        words += [len(subpaths) - 1 - i, len(points)]
        for v, h in points:
            words += [fx(v), fx(h)]
    return words


def template(index, bitmap, chunks):
    words = [0, index, bitmap, 28300, 28400, len(chunks)]
    for c in chunks:
        if isinstance(c, tuple):
            words.append(c)
        else:
            words += c
    return words


def templates():
    out = {}
    arrows = [(4, 0), (2, 0), (3, 0), (1, 0), (4, 16), (1, 1), (2, 1), (1, 17)]
    bitmaps = [28100, 28101, 28102, 28103, 28107, 28108, 28109, 28104]
    for n, ((dirc, symm), bitmap) in enumerate(zip(arrows, bitmaps)):
        out[28800 + n] = template(n + 1, bitmap, [chunk("kind", [1]), chunk("Dirc", [dirc]), chunk("Symm", [symm]),
                                                  chunk("Ctrl", [1, 2, 3])])
    callouts = [(7, 28106, [4], cloud_callout()), (8, 28110, [5], pointer_callout(4)),
                (9, 28111, [5], pointer_callout(8))]
    for n, (index, bitmap, ctrl, paths) in enumerate(callouts):
        out[28814 + n] = template(index, bitmap, [chunk("kind", [5]), chunk("Symm", [0]), chunk("Ctrl", ctrl),
                                                  chunk("WTxt", [0]), chunk("TxtP", [1]), ("BPts", bpts(paths))])
    for n, (_, paths) in enumerate(FLOW):
        out[28817 + n] = template(n + 1, 28112 + n, [chunk("kind", [3]), chunk("Symm", [0]), ("BPts", bpts(paths))])
    out[28850] = template(1, 28201, [chunk("kind", [4]), chunk("Symm", [0]), chunk("WTxt", [0]), chunk("TxtP", [1]),
                                     chunk("ShdP", [2, 3]), ("BPts", bpts(ribbon()))])
    ids = list(range(28860, 28866)) + list(range(28870, 28878)) + list(range(28880, 28883)) + \
        list(range(28885, 28888)) + list(range(28890, 28894))
    indexes = list(range(1, 7)) + list(range(11, 19)) + list(range(21, 24)) + list(range(26, 29)) + list(range(31, 35))
    bitmaps = list(range(28150, 28156)) + list(range(28160, 28168)) + list(range(28170, 28173)) + \
        list(range(28175, 28178)) + list(range(28180, 28184))
    for rid, index, bitmap, shape in zip(ids, indexes, bitmaps, PLAIN_SHAPES):
        out[rid] = template(index, bitmap, [chunk("kind", [6]), chunk("Symm", [0]), ("BPts", bpts([polygon(shape())]))])
    out[29001] = template(1, 29001, [chunk("kind", [7]), chunk("Symm", [0]), chunk("ShdP", [2]),
                                     ("BPts", bpts(cylinder()))])
    return out


def write(folder, rid, words):
    lines = ["// Easy-shape template %d, written by make_templates.py." % rid]
    i = 0
    header = words[:6]
    lines.append("%d, %d, %d, %d, %d, %d," % tuple(header))
    rest = words[6:]
    while i < len(rest):
        item = rest[i]
        if isinstance(item, tuple) and item[0] == "BPts":
            data = item[1]
            lines.append('lm::FourCC("BPts"), 0,')
            lines.append("%dL," % (4 * len(data)))
            lines += ["%dL," % w for w in data]
            i += 1
            continue
        tag = item[1]
        length = rest[i + 2]
        data = rest[i + 3:i + 3 + length // 4]
        lines.append('lm::FourCC("%s"), 0, %d, %s' % (tag, length, "".join("%d, " % w for w in data).rstrip()))
        i += 3 + length // 4
    with open(os.path.join(folder, "%d.inc" % rid), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    table = templates()
    assert len(table) == 58
    for rid, words in table.items():
        write(folder, rid, words)


if __name__ == "__main__":
    main()
