#!/usr/bin/python3
"""Reads an SWF movie with yaswfp and lists its buttons and the extents of
its shapes, so a test can see which object each button lies over.

usage: swf_buttons.py FILE
prints, per DefineButton2 in file order:
  button STATES ON-RELEASE URL TARGET HIT
where STATES are the four records as state:character (u, o, d, h), with
"-" for a character the movie does not define, "area" for the hit shape
and WxH#rrggbb for a shape filled with a lossless bitmap of that size and
one colour (WxH#mixed for more colours), ON-RELEASE is "release" when the action runs as the pointer is
released over the button, URL and TARGET the GetURL strings in brackets,
and HIT the hit shape's extent in twips (top left bottom right); then one
line "shapes" with the extents of the other shapes, in file order.
"""
import struct
import sys
import zlib

from yaswfp import swfparser


def extent(shape):
    x = y = 0
    xs, ys = [], []
    for r in shape.Shapes.ShapeRecords:
        if r.TypeFlag == 0:
            if getattr(r, "StateMoveTo", 0):
                x, y = r.MoveDeltaX, r.MoveDeltaY
            else:
                continue
        elif r.StraightFlag:
            x += getattr(r, "DeltaX", 0)
            y += getattr(r, "DeltaY", 0)
        else:
            x += r.ControlDeltaX + r.AnchorDeltaX
            y += r.ControlDeltaY + r.AnchorDeltaY
        xs.append(x)
        ys.append(y)
    return "%d %d %d %d" % (min(ys), min(xs), max(ys), max(xs)) if xs else "empty"


def bitmap_name(payload):
    _, fmt, w, h = struct.unpack_from("<HBHH", payload)
    pixels = zlib.decompress(payload[7:]) if fmt == 5 else b""
    colours = {pixels[i + 1:i + 4] for i in range(0, len(pixels), 4)}
    return "%dx%d#%s" % (w, h, colours.pop().hex() if len(colours) == 1 else "mixed")


def name_of(shape):
    for style in getattr(shape.Shapes.FillStyles, "FillStyles", []):
        if getattr(style, "BitmapId", None) in bitmaps:
            return bitmaps[style.BitmapId]
    return str(shape.ShapeId)


class Bits:
    def __init__(self, data, at):
        self.data, self.bit = data, at * 8

    def u(self, n):
        v = 0
        for _ in range(n):
            v = v << 1 | (self.data[self.bit // 8] >> (7 - self.bit % 8) & 1)
            self.bit += 1
        return v

    def byte_end(self):
        return (self.bit + 7) // 8


class Record:
    pass


def records_of(payload):
    """The button records of a DefineButton2 the parser gave up on (one
    without condition actions, whose action offset is 0)."""
    at, out = 5, []
    while payload[at] != 0:
        r = Record()
        flags = payload[at]
        r.ButtonStateHitTest, r.ButtonStateDown = flags >> 3 & 1, flags >> 2 & 1
        r.ButtonStateOver, r.ButtonStateUp = flags >> 1 & 1, flags & 1
        r.CharacterId = struct.unpack_from("<H", payload, at + 1)[0]
        b = Bits(payload, at + 5)
        for _ in ("scale", "rotate"):  # the matrix's optional pairs, then its translation
            if b.u(1):
                b.u(2 * b.u(5))
        b.u(2 * b.u(5))
        b = Bits(payload, b.byte_end())
        add, mult, n = b.u(1), b.u(1), b.u(4)  # colour transform with alpha
        b.u(n * 4 * (add + mult))
        at = b.byte_end()
        out.append(r)
    return out


movie = swfparser.parsefile(sys.argv[1])
bitmaps = {}
shapes = {}
used = set()
lines = []
for tag in movie.tags:
    if tag.name == "DefineBitsLossless":
        bitmaps[struct.unpack_from("<H", tag.raw_payload)[0]] = bitmap_name(tag.raw_payload)
    elif tag.name.startswith("DefineShape"):
        shapes[tag.ShapeId] = tag
    elif tag.name == "DefineButton2":
        states = []
        hit = "none"
        characters = getattr(tag, "Characters", None)
        if characters is None:
            characters = records_of(tag.raw_payload)
            tag.Actions = []
        for r in characters:
            state = "".join(c for c, on in zip("hdou", (r.ButtonStateHitTest, r.ButtonStateDown,
                                                         r.ButtonStateOver, r.ButtonStateUp)) if on)
            if r.ButtonStateHitTest and r.CharacterId in shapes and shapes[r.CharacterId].name == "DefineShape3":
                name, hit = "area", extent(shapes[r.CharacterId])
                used.add(r.CharacterId)
            else:
                name = name_of(shapes[r.CharacterId]) if r.CharacterId in shapes else "-"
                used.add(r.CharacterId)
            states.append("%s:%s" % (state, name))
        if not any(a.name == "ActionGetURL" for c in tag.Actions for a in c.Actions):
            lines.append("button %s none [] [] %s" % (" ".join(states), hit))
        for action in tag.Actions:
            release = "release" if action.CondOverDownToOverUp else "other"
            for a in action.Actions:
                if a.name == "ActionGetURL":
                    lines.append("button %s %s [%s] [%s] %s" % (" ".join(states), release, a.UrlString,
                                                                a.TargetString, hit))
print(*lines, sep="\n")
print("shapes", ", ".join(extent(s) for i, s in shapes.items() if i not in used))
