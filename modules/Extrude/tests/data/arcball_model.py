#!/usr/bin/python3
"""An independent model of the extrude module's edit mode (row vectors,
p' = p M), read from the first extruded object of host documents:
  turn BEFORE.json AFTER.json DX DY: one arc-ball step. The ball's radius
    is half the diagonal of the object's bounds; a movement (dx, dy) turns
    the pole +z toward (dx, dy, radius) after the orientation the object
    had. Prints the largest difference from the stored orientation, then
    'agree' when it is within 1e-9.
  twist BEFORE.json AFTER.json H0 V0 H1 V1: one step outside the ball's
    circle, from pointer (H0, V0) to (H1, V1) in pixels of the page: a turn
    about the view axis by the angle the pointer swept about the box's
    projected centre. Prints as turn does.
  handle DOC.json FACE: where the centre of a face of the edit box (1 front,
    2 back, 3 left, 4 right, 5 top, 6 bottom) and the box's centre project,
    in whole points of the page: 'H V CH CV'.
  size DOC.json: the object's size along x, y and z.
  feedback VIEW.png PAGE.png DOC.json: the view shown in edit mode against
    the page drawn without it: the pixels that differ must lie on the edit
    box's edges or its three axes as projected here (within 2 pixels);
    prints the count that differ and 'on the box' or 'off the box'.
usage: arcball_model.py turn|handle|size|feedback ..."""
import base64
import json
import struct
import sys

import numpy as np

from rotation_model import axis_rotation, rz


def first_extrusion(doc):
    for obj in doc["pages"][0]["layers"][0]["objects"]:
        if obj.get("owner") == "Extr":
            return obj, base64.b64decode(obj["plugin"])
    sys.exit("no extruded object")


def matrix(block, at):
    return np.array(struct.unpack_from("<16d", block, at)).reshape(4, 4)


def orientation(block):
    # The turn: points are moved by the upper 3 x 3, the fourth row adds.
    return matrix(block, 256)[:3, :3]


def pole_turn(radius, dx, dy):
    # The turn taking +z to the direction (dx, dy, radius).
    return axis_rotation(radius, dx, dy)


def turn(before_doc, after_doc, dx, dy):
    before_obj, before = first_extrusion(json.load(open(before_doc)))
    _, after = first_extrusion(json.load(open(after_doc)))
    top, left, bottom, right = before_obj["bounds"]
    radius = np.hypot(right - left, bottom - top) / 2
    expected = orientation(before) @ pole_turn(radius, float(dx), float(dy))
    difference = np.max(np.abs(expected - orientation(after)))
    print("%.3g" % difference)
    print("agree" if difference <= 1e-9 else "differ")


def whole(value):
    # Pixels round half away from zero.
    return int(np.floor(abs(value) + 0.5)) * (1 if value >= 0 else -1)


def twist(before_doc, after_doc, h0, v0, h1, v1):
    _, before = first_extrusion(json.load(open(before_doc)))
    _, after = first_extrusion(json.load(open(after_doc)))
    ch, cv = (whole(c) for c in project(before, (0, 0, 0)))
    swept = np.degrees(np.arctan2(float(v0) - cv, float(h0) - ch) - np.arctan2(float(v1) - cv, float(h1) - ch))
    expected = orientation(before) @ rz(swept)
    difference = np.max(np.abs(expected - orientation(after)))
    print("%.3g" % difference)
    print("agree" if difference <= 1e-9 else "differ")


FACE_CENTRES = {1: (0, 0, 1), 2: (0, 0, -1), 3: (-1, 0, 0), 4: (1, 0, 0), 5: (0, -1, 0), 6: (0, 1, 0)}


def project(block, point):
    # The model and viewing matrices, a perspective at the projection
    # distance, then the document around the object's centre.
    model, view = matrix(block, 0), matrix(block, 128)
    distance, = struct.unpack_from("<i", block, 384)
    cx, cy = struct.unpack_from("<2d", block, 456)
    rw, rh = struct.unpack_from("<2d", block, 544)
    sw, sh = struct.unpack_from("<2d", block, 560)
    world = np.array(point, dtype=float) @ model[:3, :3] + model[3, :3]
    eye = world @ view[:3, :3] + view[3, :3]
    x, y = distance * eye[0] / eye[2], distance * eye[1] / eye[2]
    return x * sw / rw + cx, y * sh / rh + cy


def handle(doc, face):
    _, block = first_extrusion(json.load(open(doc)))
    h, v = project(block, FACE_CENTRES[int(face)])
    ch, cv = project(block, (0, 0, 0))
    print("%d %d %d %d" % (round(h), round(v), round(ch), round(cv)))


def size(doc):
    _, block = first_extrusion(json.load(open(doc)))
    print("%.6f %.6f %.6f" % struct.unpack_from("<3d", block, 496))


CORNERS = [(x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]


def segment_distance(px, py, a, b):
    # Distance of every pixel centre (px, py) from the segment a-b.
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = np.clip(((px - ax) * dx + (py - ay) * dy) / length, 0, 1) if length > 0 else 0
    return np.hypot(px - (ax + t * dx), py - (ay + t * dy))


def feedback(view_png, page_png, doc):
    from PIL import Image
    _, block = first_extrusion(json.load(open(doc)))
    view = np.asarray(Image.open(view_png).convert("RGB"), dtype=int)
    page = np.asarray(Image.open(page_png).convert("RGB"), dtype=int)
    rows, columns = np.nonzero(np.any(view != page, axis=2))
    px, py = columns + 0.5, rows + 0.5
    edges = [(a, b) for a in CORNERS for b in CORNERS if a < b and sum(u != v for u, v in zip(a, b)) == 1]
    segments = [(project(block, a), project(block, b)) for a, b in edges]
    centre = project(block, (0, 0, 0))
    segments += [(centre, project(block, face)) for face in ((0, 0, -1), (1, 0, 0), (0, -1, 0))]
    nearest = np.full(len(px), np.inf)
    for a, b in segments:
        nearest = np.minimum(nearest, segment_distance(px, py, a, b))
    print(len(px))
    print("on the box" if len(px) > 0 and np.all(nearest <= 2.0) else "off the box")


def main():
    commands = {"turn": turn, "twist": twist, "handle": handle, "size": size, "feedback": feedback}
    commands[sys.argv[1]](*sys.argv[2:])


if __name__ == "__main__":
    main()
