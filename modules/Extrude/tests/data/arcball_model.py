#!/usr/bin/python3
"""An independent model of the extrude module's edit mode (row vectors,
p' = p M), read from the first extruded object of host documents:
  turn BEFORE.json AFTER.json DX DY: one arc-ball step. The ball's radius
    is half the diagonal of the object's bounds; a movement (dx, dy) turns
    the pole +z toward (dx, dy, radius) after the orientation the object
    had. Prints the largest difference from the stored orientation, then
    'agree' when it is within 1e-9.
  handle DOC.json FACE: where the centre of a face of the edit box (1 front,
    2 back, 3 left, 4 right, 5 top, 6 bottom) and the box's centre project,
    in whole points of the page: 'H V CH CV'.
  size DOC.json: the object's size along x, y and z.
usage: arcball_model.py turn|handle|size ..."""
import base64
import json
import struct
import sys

import numpy as np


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
    # Rodrigues about the axis that is perpendicular to +z and the target.
    target = np.array([dx, dy, radius], dtype=float)
    target /= np.linalg.norm(target)
    z = np.array([0.0, 0.0, 1.0])
    axis = np.cross(z, target)
    axis /= np.linalg.norm(axis)
    angle = np.arccos(np.clip(np.dot(z, target), -1, 1))
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    column = np.eye(3) + np.sin(angle) * k + (1 - np.cos(angle)) * k @ k
    return column.T  # the row-vector form


def turn(before_doc, after_doc, dx, dy):
    before_obj, before = first_extrusion(json.load(open(before_doc)))
    _, after = first_extrusion(json.load(open(after_doc)))
    top, left, bottom, right = before_obj["bounds"]
    radius = np.hypot(right - left, bottom - top) / 2
    expected = orientation(before) @ pole_turn(radius, float(dx), float(dy))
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


def main():
    commands = {"turn": turn, "handle": handle, "size": size}
    commands[sys.argv[1]](*sys.argv[2:])


if __name__ == "__main__":
    main()
