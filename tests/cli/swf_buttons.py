#!/usr/bin/python3
"""Reads an SWF movie with yaswfp and lists its buttons and the extents of
its shapes, so a test can see which object each button lies over.

usage: swf_buttons.py FILE
prints, per DefineButton2 in file order:
  button STATES ON-RELEASE URL TARGET HIT
where STATES are the four records as state:character (u, o, d, h), with
"-" for a character the movie does not define and "area" for the hit
shape, ON-RELEASE is "release" when the action runs as the pointer is
released over the button, URL and TARGET the GetURL strings in brackets,
and HIT the hit shape's extent in twips (top left bottom right); then one
line "shapes" with the extents of the other shapes, in file order.
"""
import sys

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


movie = swfparser.parsefile(sys.argv[1])
shapes = {}
used = set()
lines = []
for tag in movie.tags:
    if tag.name.startswith("DefineShape"):
        shapes[tag.ShapeId] = tag
    elif tag.name == "DefineButton2":
        states = []
        hit = "none"
        for r in tag.Characters:
            state = "".join(c for c, on in zip("hdou", (r.ButtonStateHitTest, r.ButtonStateDown,
                                                         r.ButtonStateOver, r.ButtonStateUp)) if on)
            if r.ButtonStateHitTest and r.CharacterId in shapes and shapes[r.CharacterId].name == "DefineShape3":
                name, hit = "area", extent(shapes[r.CharacterId])
                used.add(r.CharacterId)
            else:
                name = str(r.CharacterId) if r.CharacterId in shapes else "-"
            states.append("%s:%s" % (state, name))
        for action in tag.Actions:
            release = "release" if action.CondOverDownToOverUp else "other"
            for a in action.Actions:
                if a.name == "ActionGetURL":
                    lines.append("button %s %s [%s] [%s] %s" % (" ".join(states), release, a.UrlString,
                                                                a.TargetString, hit))
print(*lines, sep="\n")
print("shapes", ", ".join(extent(s) for i, s in shapes.items() if i not in used))
