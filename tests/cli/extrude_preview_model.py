"""Renders the extrude palette's light preview on its own, from the
surface's geometry and the light model below, and compares it with the preview
picture of a palette snapshot.

The surface: a 12-point arc (30 to 300 degrees of a unit circle) mirrored,
moved off a vertical axis by its width (radius ratio 2) and turned a full turn in 10 steps,
scaled to 40 x 30 x 30 points, turned as a new record is and seen
from 4000 points with a projection distance of 2000; back-facing facets are
left out, the rest painted far to near. Each facet takes
  mix(S, Lc, diffuse) * (S * ambient + Lc * diffuse * max(0, L.N / |L|))
per channel, every step clamped to 0..1 and truncated to a 255th, with L the
light direction (0.5 - position) * 4 * the arc's own size on each axis:
the direction is derived when the settings are written, before the
surface is given its 40 x 30 x 30 size.

The material and light come from the extruded object's record (the
palette's settings applied), read by offsets of the stored layout.

Facets cover a few pixels each and the host fills polygons with its own
rule for pixels an edge crosses, so only pixels whose centre lies at least
EDGE_MARGIN pixels inside one facet (and away from the light handle) are
compared: with every pixel of the picture taken, about 86 % agreed within
3 per channel, the misses all on facet edges; half a pixel in, more than
99 % agree. Both the compared pixels as a whole and those on the surface
alone must agree within 3 per channel on 98 % of them.

With --light X Y the model is lit from that position instead of the
record's, to show that the comparison notices a wrong light.

usage: extrude_preview_model.py SNAPSHOT.png DOC.json LEFT TOP WIDTH HEIGHT [--light X Y]"""
import base64
import json
import math
import os
import struct
import sys

import numpy as np
from PIL import Image

# The facet normal (Newell's formula) is the one the painting model of the
# module's own tests uses.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules", "Extrude", "tests",
                                "data"))
from painter_model import newell  # noqa: E402

# Writing the palette's settings into a record leaves its orientation alone,
# so the surface keeps the turn every new record starts with.
NEW_RECORD_ORIENTATION = np.array([
    [0.96879686041115, 0.021640078565166, 0.24690959936218],
    [0.033828609138894, 0.9753146269588, -0.21821320685047],
    [-0.24553669473466, 0.21975687802645, 0.94414969475124]])
EDGE_MARGIN = 0.5
TOLERANCE = 3
SHARE = 0.98


def record_of(doc_path):
    doc = json.load(open(doc_path))
    for obj in doc["pages"][0]["layers"][0]["objects"]:
        if obj.get("owner") == "Extr":
            return base64.b64decode(obj["plugin"])
    sys.exit("no extruded object")


def rgb_digits(block, offset):
    """The red, green and blue digits of a colour stored in the RGB model."""
    channels = struct.unpack_from("<3d", block, offset)
    flag = int(math.floor((channels[2] * 255 - math.floor(channels[2] * 255)) * 255))
    if flag != 0:
        sys.exit("a CMYK colour is not modelled here")
    return np.array([math.floor(c * 255) for c in channels], dtype=float)


def digit(x):
    """A colour component as the stored colour keeps it: clamped, truncated to a 255th."""
    return np.floor(np.clip(x, 0.0, 1.0) * 255.0) / 255.0


def facet_colour(surface, light, ambient, diffuse, cosine):
    mixed = digit(surface * (1 - diffuse) + light * diffuse)
    lit = digit(surface * ambient) if ambient >= 0 else surface
    if cosine > 0:
        lit = digit(lit + digit(light * (cosine * diffuse)))
    return np.floor(digit(mixed * lit) * 255.0)


def arc_points():
    """(x, y) of the profile after the mirror about its box and the reversal."""
    step = 1.5 * math.pi / 11
    t = math.radians(30) + step * np.arange(12)
    h = np.round(np.cos(t) * 65536) / 65536
    v = np.round(np.sin(t) * 65536) / 65536
    h = h.min() + (h.max() - h)
    return h[::-1], v[::-1]


def to_unit(values):
    return 2 * (values - values.min()) / (values.max() - values.min()) - 1


def surface(steps=10, ratio=2.0):
    h, v = arc_points()
    x, y = to_unit(h), to_unit(v)
    offset = abs(ratio) * (x.max() - x.min()) / 2
    rings = []
    for j in range(steps):
        a = math.radians(j * 360.0 / steps)
        rings.append(np.stack([math.cos(a) * (offset + x), y, math.sin(a) * (offset + x)], axis=1))
    verts = np.concatenate(rings)
    for k in range(3):
        verts[:, k] = to_unit(verts[:, k])
    n = len(x)
    quads = []
    for j in range(steps):
        jn = (j + 1) % steps
        for k in range(n - 1):
            quads.append([j * n + k, jn * n + k, jn * n + k + 1, j * n + k + 1])
    return verts, np.array(quads), (h.max() - h.min(), v.max() - v.min())


def inside(px, py, poly):
    """Pixel centres inside a convex or concave polygon, with their distance to its edges."""
    crossings = np.zeros(px.shape, dtype=bool)
    distance = np.full(px.shape, np.inf)
    for i in range(len(poly)):
        (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % len(poly)]
        straddle = (y0 > py) != (y1 > py)
        with np.errstate(divide="ignore", invalid="ignore"):
            xcross = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
        crossings ^= straddle & (px < xcross)
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        t = np.clip(((px - x0) * dx + (py - y0) * dy) / length2, 0, 1) if length2 else 0
        distance = np.minimum(distance, np.hypot(px - (x0 + t * dx), py - (y0 + t * dy)))
    return crossings, distance


def render(block, width, height, light_at=None):
    colour = rgb_digits(block, 736) / 255
    ambient, diffuse = struct.unpack_from("<2d", block, 760)
    shade, = struct.unpack_from("<I", block, 788)
    if shade:
        sys.exit("depth shading is not modelled here")
    position = np.array(struct.unpack_from("<3d", block, 800))
    handle_at = position.copy()
    if light_at is not None:
        position[:2] = light_at
    light_colour = rgb_digits(block, 848) / 255

    verts, quads, arc_size = surface()
    size = np.array([40.0, 30.0, 30.0])
    world = (verts * size) @ NEW_RECORD_ORIENTATION
    eye_point = np.array([0.0, 0.0, 4000.0])
    direction = (0.5 - position) * 4.0 * np.array([arc_size[0], arc_size[1], arc_size[0]])
    light = direction / np.linalg.norm(direction) if np.linalg.norm(direction) else direction
    # The item's drawing area starts 5 pixels in and ends 4 before its far side.
    left, top, right, bottom = 5, 5, width - 4, height - 4
    centre = (left + (right - left) // 2, top + (bottom - top) // 2)
    screen = 2000.0 * world[:, :2] / (4000.0 - world[:, 2:3]) + centre

    picture = np.full((height, width, 3), 255.0)
    owner = np.full((height, width), -1)
    margin = np.zeros((height, width))
    py, px = np.mgrid[0:height, 0:width] + 0.5
    facets = []
    for q in quads:
        normal = newell(world[q[:3]])
        if normal @ (eye_point - world[q[0]]) < 0:
            facets.append((world[q, 2].max(), q, normal))
    for _, q, normal in sorted(facets, key=lambda f: f[0]):
        hit, distance = inside(px, py, screen[q])
        picture[hit] = facet_colour(colour, light_colour, ambient, diffuse, light @ normal)
        owner[hit] = q[0]
        margin[hit] = distance[hit]
    # Pixels of the object away from every facet edge, and the erased ground.
    ground = owner < 0
    near_object = np.zeros_like(ground)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            near_object |= np.roll(np.roll(~ground, dy, 0), dx, 1)
    usable = (~ground & (margin >= EDGE_MARGIN)) | (ground & ~near_object)
    usable[:left + 1, :] = usable[bottom - 1:, :] = usable[:, :left + 1] = usable[:, right - 1:] = False
    # The light handle sits over the picture at the clamped light position.
    hx = int(left + (right - left) * min(max(handle_at[0], 0.06), 0.94))
    hy = int(top + (bottom - top) * min(max(handle_at[1], 0.07), 0.92))
    usable[max(hy - 5, 0):hy + 6, max(hx - 5, 0):hx + 6] = False
    return picture, usable, ~ground


def main():
    snapshot, doc, left, top, width, height = sys.argv[1:7]
    left, top, width, height = int(left), int(top), int(width), int(height)
    shot = np.asarray(Image.open(snapshot).convert("RGB"), dtype=float)[top:top + height, left:left + width]
    light_at = None
    if len(sys.argv) == 10 and sys.argv[7] == "--light":
        light_at = float(sys.argv[8]), float(sys.argv[9])
    model, usable, object_pixels = render(record_of(doc), width, height, light_at)
    difference = np.abs(shot - model).max(axis=2)
    compared = int(usable.sum())
    agree = int((usable & (difference <= TOLERANCE)).sum())
    surface_pixels = usable & object_pixels
    on_surface = int(surface_pixels.sum())
    surface_agree = int((surface_pixels & (difference <= TOLERANCE)).sum())
    good = (compared > 0 and agree >= SHARE * compared and on_surface > 0
            and surface_agree >= SHARE * on_surface)
    print("%s: %d of %d pixels within %d, %d of %d on the surface" % (
        "agrees" if good else "differs", agree, compared, TOLERANCE, surface_agree, on_surface))
    sys.exit(0 if good else 1)


if __name__ == "__main__":
    main()
