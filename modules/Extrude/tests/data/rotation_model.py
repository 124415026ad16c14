#!/usr/bin/python3
"""An independent model of the extrude module's rotations (row vectors,
p' = p M): prints each case's transformed point as 'name x y z'."""
import numpy as np


def rx(a):
    c, s = np.cos(np.radians(a)), np.sin(np.radians(a))
    return np.array([[1, 0, 0], [0, c, s], [0, -s, c]])


def ry(a):
    c, s = np.cos(np.radians(a)), np.sin(np.radians(a))
    return np.array([[c, 0, -s], [0, 1, 0], [s, 0, c]])


def rz(a):
    c, s = np.cos(np.radians(a)), np.sin(np.radians(a))
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def rotation(ax, ay, az):
    # About x first, then z, then y.
    return rx(ax) @ rz(az) @ ry(ay)


def axis_rotation(a, b, c):
    # Rodrigues: the rotation taking +z to the direction (b, c, a).
    target = np.array([b, c, a], dtype=float)
    target /= np.linalg.norm(target)
    z = np.array([0.0, 0.0, 1.0])
    axis = np.cross(z, target)
    axis /= np.linalg.norm(axis)
    angle = np.arccos(np.dot(z, target))
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    column = np.eye(3) + np.sin(angle) * k + (1 - np.cos(angle)) * k @ k
    return column.T  # row-vector form


cases = {
    "rot_x90": (np.array([0, 1, 0]), rotation(90, 0, 0)),
    "rot_z90": (np.array([1, 0, 0]), rotation(0, 0, 90)),
    "rot_y90": (np.array([1, 0, 0]), rotation(0, 90, 0)),
    "rot_mixed": (np.array([0.3, -0.7, 0.2]), rotation(12, 13, 2)),
    "axis_010": (np.array([0, 0, 1]), axis_rotation(0, 1, 0)),
    "axis_110": (np.array([0, 0, 1]), axis_rotation(1, 1, 0)),
    "axis_mixed": (np.array([0, 0, 1]), axis_rotation(0.5, -0.4, 0.8)),
}
if __name__ == "__main__":
    for name, (p, m) in cases.items():
        q = p @ m
        print(name, *("%.12f" % v for v in q))
