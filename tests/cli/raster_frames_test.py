#!/usr/bin/python3
"""Files of several images and icons' masks through the command line, every
module loaded: an animated GIF, a multi-page TIFF and an icon of several
sizes open with a page for each image, so that `convert f out.png` writes the
first image at its own size; icons' AND masks and 32-bit alpha become the
picture's transparency. Files made by ImageMagick and Pillow (and icons of
plain bitmap entries written here byte by byte, as Pillow writes only PNG
entries), compared with Pillow's reading within 2 levels. A TIFF of
old-style JPEG (which libtiff and Pillow read, but nothing here does) is
refused naming its compression, leaving nothing.

usage: raster_frames_test.py LUMARO MODULE_DIR
"""
import base64
import io
import json
import os
import struct
import subprocess
import sys
import zlib

import numpy as np
from PIL import Image

from lumaro_script import check, finish, lumaro, path, start  # noqa: E402

WORK = start("raster-frames-")
IM = "/usr/bin/convert"


def pillow_frames(name):
    """Every image of a file as Pillow reads it, RGBA, in the file's order
    (Pillow lists an icon's entries largest first)."""
    image = Image.open(path(name))
    if image.format == "ICO":
        by_size = {image.ico.frame(i).size: image.ico.frame(i).convert("RGBA") for i in range(len(image.ico.entry))}
        return [by_size[size] for size in own_sizes(name)]
    frames = []
    for i in range(getattr(image, "n_frames", 1)):
        image.seek(i)
        frames.append(image.convert("RGBA"))
    return frames


def own_sizes(name):
    """Each image's own size, as ImageMagick reads it (Pillow composes a
    GIF's later frames on the whole screen)."""
    told = subprocess.run(["/usr/bin/identify", "-format", "%w %h\n", path(name)], capture_output=True, text=True)
    return [tuple(int(v) for v in line.split()) for line in told.stdout.split("\n") if line]


def off_by(ours, want, alpha=True):
    """Pixels off by more than 2 levels: colours everywhere (a picture keeps
    the colours its file stores under clear pixels), alpha when asked."""
    a = np.asarray(ours.convert("RGBA")).astype(int)
    b = np.asarray(want).astype(int)
    off = (np.abs(a[..., :3] - b[..., :3]) > 2).any(axis=2)
    if alpha:
        off |= np.abs(a[..., 3] - b[..., 3]) > 2
    return int(off.sum())


def object_picture(obj):
    """A paint object of the document as RGBA: its image's channels, its
    mask as the alpha (opaque without one)."""
    def planes(image):
        return [np.frombuffer(zlib.decompress(base64.b64decode(c["pixels"])), np.uint8).reshape(image["height"],
                                                                                                  image["width"])
                for c in image["channels"]]
    image = obj["content"]["image"]
    colours = planes(image)
    if image["mode"] == 1:
        colours = colours[:1] * 3
    elif image["mode"] == 2:
        table = np.frombuffer(base64.b64decode(image["colorTable"]), np.uint8).reshape(3, 256)
        colours = [table[c][colours[0]] for c in range(3)]
    alpha = planes(obj["content"]["mask"])[0] if "mask" in obj["content"] else np.full_like(colours[0], 255)
    return Image.fromarray(np.dstack(colours[:3] + [alpha]))


def bmp_icon(name, entries):
    """An icon of bitmap entries: (bits, width, height, rgba rows) each, the
    colours as a palette for 8 bits, the AND mask from alpha 0, and for 32
    bits the alpha in the pixels as well."""
    images = []
    for bits, width, height, rgba in entries:
        rows = []
        palette = b""
        if bits == 8:
            colours = sorted({tuple(p[:3]) for row in rgba for p in row})
            index = {c: i for i, c in enumerate(colours)}
            palette = b"".join(bytes((c[2], c[1], c[0], 0)) for c in colours) + b"\0" * 4 * (256 - len(colours))
        for row in reversed(rgba):
            if bits == 8:
                data = bytes(index[tuple(p[:3])] for p in row)
            elif bits == 24:
                data = b"".join(bytes((p[2], p[1], p[0])) for p in row)
            else:
                data = b"".join(bytes((p[2], p[1], p[0], p[3])) for p in row)
            rows.append(data + b"\0" * (-len(data) % 4))
        mask = []
        for row in reversed(rgba):
            bitsrow = bytearray((width + 7) // 8)
            for x, p in enumerate(row):
                if p[3] == 0:
                    bitsrow[x // 8] |= 0x80 >> (x % 8)
            mask.append(bytes(bitsrow) + b"\0" * (-len(bitsrow) % 4))
        header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, 256 if bits == 8 else 0, 0)
        images.append((width, height, bits, header + palette + b"".join(rows) + b"".join(mask)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, bits, data in images:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, _, _, data in images)
    with open(path(name), "wb") as f:
        f.write(out)


def picture(width, height, clear):
    """A picture of smooth colours whose pixels where `clear` holds are clear."""
    return [[(x * 255 // width, y * 255 // height, (x + y) * 7 % 256, 0 if clear(x, y) else 255)
             for x in range(width)] for y in range(height)]


# The fixtures: ImageMagick's animation of three frames of different sizes
# (the later ones at an offset), Pillow's TIFF of three pages and icon of
# three sizes, and icons whose transparency is an AND mask or an alpha.
subprocess.run([IM, "-size", "40x30", "gradient:red-blue", "(", "-size", "20x10", "gradient:lime-black",
                "-repage", "+5+7", ")", "(", "-size", "40x30", "xc:gold", ")", path("anim.gif")], check=True)
pages = [Image.linear_gradient("L").resize((50, 40)).convert("RGB"), Image.new("RGB", (20, 60), (10, 200, 30)),
         Image.new("RGB", (33, 17), (250, 0, 99))]
pages[0].save(path("pages.tif"), save_all=True, append_images=pages[1:])
icon = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
icon.paste(Image.linear_gradient("L").resize((40, 40)).convert("RGBA"), (4, 4))
icon.save(path("sizes.ico"), sizes=[(48, 48), (32, 32), (16, 16)])
ring = lambda x, y: (x - 12) ** 2 + (y - 12) ** 2 > 100  # noqa: E731
two_colours = [[(200, 40, 90, 0 if ring(x, y) else 255) if x < 12 else (20, 40, 250, 0 if ring(x, y) else 255)
                for x in range(24)] for y in range(24)]
bmp_icon("mask8.ico", [(8, 24, 24, two_colours)])
bmp_icon("mask24.ico", [(24, 24, 24, picture(24, 24, ring))])
bmp_icon("alpha32.ico", [(32, 16, 16, [[(x * 16, 255 - y * 16, 128, (x * 17) % 256) for x in range(16)]
                                       for y in range(16)])])
bmp_icon("two.ico", [(24, 16, 16, picture(16, 16, lambda x, y: x < 3)), (8, 8, 8, [[(0, 0, 255, 255)] * 8] * 8)])

# Each file: convert to PNG writes its first image at its size, with the
# colours Pillow reads; opened as a document, each image has a page of its
# own, holding that image with its transparency as Pillow reads it (a GIF's
# later frames: their size, Pillow composing them on the screen).
for name in ["anim.gif", "pages.tif", "sizes.ico", "mask8.ico", "mask24.ico", "alpha32.ico", "two.ico"]:
    frames, own = pillow_frames(name), own_sizes(name)
    run = lumaro("convert", path(name), path(name + ".png"))
    if not check(name + ": converts to PNG", run.returncode == 0, run.stderr):
        continue
    ours = Image.open(path(name + ".png"))
    if check(name + ": the PNG is the first image's size", ours.size == own[0], "%s, not %s" % (ours.size, own[0])):
        check(name + ": the PNG has the first image's colours", off_by(ours, frames[0], alpha=False) == 0,
              "%d pixels off by more than 2" % off_by(ours, frames[0], alpha=False))
    run = lumaro("convert", path(name), path(name + ".json"))
    if not check(name + ": converts to a document", run.returncode == 0, run.stderr):
        continue
    doc = json.load(open(path(name + ".json")))
    objects = [[o for layer in page["layers"] for o in layer["objects"]] for page in doc["pages"]]
    sizes = [[(o["content"]["image"]["width"], o["content"]["image"]["height"]) for o in page] for page in objects]
    if not check(name + ": a page for each image, holding that image", sizes == [[s] for s in own],
                 "pages hold %s, the file's images are %s" % (sizes, own)):
        continue
    for i, (page, want) in enumerate(zip(objects, frames)):
        if want.size == own[i]:
            got = off_by(object_picture(page[0]), want)
            check("%s: image %d and its transparency" % (name, i + 1), got == 0, "%d pixels off by more than 2" % got)

# A TIFF page of old-style JPEG: Pillow's JPEG of a gradient behind the
# directory that points at it, as such writers laid it out.
gradient = Image.linear_gradient("L").resize((32, 24)).convert("RGB")
jpeg_file = io.BytesIO()
gradient.save(jpeg_file, "JPEG", quality=95)
jpeg = jpeg_file.getvalue()
tags = sorted([(256, 3, 1, 32), (257, 3, 1, 24), (258, 3, 3, 158), (259, 3, 1, 6), (262, 3, 1, 6), (273, 4, 1, 164),
               (277, 3, 1, 3), (278, 3, 1, 24), (279, 4, 1, len(jpeg)), (284, 3, 1, 1), (513, 4, 1, 164),
               (514, 4, 1, len(jpeg))])
tiff = b"II*\0" + struct.pack("<IH", 8, len(tags))
for tag, kind, count, value in tags:
    tiff += struct.pack("<HHI", tag, kind, count) + struct.pack("<HH" if kind == 3 and count == 1 else "<I",
                                                               *((value, 0) if kind == 3 and count == 1 else (value,)))
tiff += struct.pack("<I", 0) + struct.pack("<HHH", 8, 8, 8)
assert len(tiff) == 164
with open(path("old-jpeg.tif"), "wb") as f:
    f.write(tiff + jpeg)
check("Pillow reads the old-style JPEG TIFF", off_by(Image.open(path("old-jpeg.tif")), gradient.convert("RGBA")) < 24)
run = lumaro("convert", path("old-jpeg.tif"), path("old-jpeg.png"))
check("old-style JPEG is refused naming it", run.returncode == 1 and run.stderr.strip().endswith(
    "Could not open the file because the image compression format is not supported "
    "(old-style JPEG (TIFF compression 6))."), run.stderr)
check("the refusal leaves nothing", not os.path.exists(path("old-jpeg.png")))

finish("raster-frames")
