#!/usr/bin/python3
"""Pictures written by other programs, converted to PNG with every module
loaded (or drawn on their page, where transparency shows), against Pillow's
reading of the same file (composed over white, turned upright by its
orientation tag) within 2 levels: transparency of PNG,
TGA and BMP files, JPEG Exif and PNG eXIf orientations. TIFF orientations are
against ImageMagick's -auto-orient: Pillow turns some of them twice. And
`lumaro modules` offers no format that nothing reads.

usage: foreign_rasters_test.py LUMARO MODULE_DIR
"""
import os
import subprocess
import sys

import numpy
from PIL import Image, ImageOps

from lumaro_script import LUMARO, MODULES, check, finish, path, start  # noqa: E402

start("foreign-rasters-")
MAGICK = "/usr/bin/convert"
W, H = 24, 16


def picture():
    """An RGBA picture no turn or mirror leaves alike, its alpha a ramp
    with fully clear and fully opaque pixels."""
    pixels = numpy.zeros((H, W, 4), numpy.uint8)
    for y in range(H):
        for x in range(W):
            pixels[y, x] = (x * 10, y * 15, 200 - x * 5, min(255, x * 12))
    return Image.fromarray(pixels, "RGBA")


def magick(source, target, *options):
    subprocess.run([MAGICK, source, *options, target], check=True)


def fixtures():
    """(file name, what it shows) of every case, made here."""
    rgba = picture()
    made = []
    rgba.save(path("rgba.png"))
    made.append(("rgba.png", "PNG RGBA"))
    rgba.convert("LA").save(path("grey_alpha.png"))
    made.append(("grey_alpha.png", "PNG grey and alpha"))
    indexed = rgba.convert("RGB").quantize(16)
    indexed.info["transparency"] = 3
    indexed.save(path("trns.png"), transparency=3)
    made.append(("trns.png", "PNG palette with tRNS"))
    rgba.save(path("rgba.tga"))
    rgba.save(path("rgba_rle.tga"), rle=True)
    made += [("rgba.tga", "TGA 32-bit"), ("rgba_rle.tga", "TGA 32-bit RLE")]
    magick(path("rgba.png"), path("alpha.bmp"))
    made.append(("alpha.bmp", "BMP with an alpha mask"))
    for value in range(1, 9):
        name = "orient%d.tif" % value
        rgba.convert("RGB").save(path(name), tiffinfo={0x0112: value})
        magick(path(name), path(name + ".upright.png"), "-auto-orient")
        made.append((name, "TIFF orientation %d" % value))
    for value in range(1, 9):
        name = "orient%d.jpg" % value
        exif = Image.Exif()
        exif[0x0112] = value
        rgba.convert("RGB").save(path(name), exif=exif, quality=95)
        made.append((name, "JPEG Exif orientation %d" % value))
        name = "orient%d.png" % value
        rgba.save(path(name), exif=exif)
        made.append((name, "PNG eXIf orientation %d" % value))
    return made


def expected(name):
    """Pillow's first image of the file (or of ImageMagick's upright copy),
    upright, over white."""
    if os.path.exists(path(name + ".upright.png")):
        name += ".upright.png"
    with Image.open(path(name)) as image:
        image.seek(0)
        upright = ImageOps.exif_transpose(image).convert("RGBA")
    white = Image.new("RGBA", upright.size, (255, 255, 255, 255))
    return numpy.asarray(Image.alpha_composite(white, upright).convert("RGB"), numpy.int16)


def lumaro(*words):
    done = subprocess.run([LUMARO, "--modules", MODULES, *words], capture_output=True, text=True)
    return done.returncode == 0, done.stderr.strip()


def converted(name, drawn, size):
    """The file converted to PNG, or (`drawn`) its document's page as drawn,
    cut to the picture in its top left corner."""
    out = path(name + ".out.png")
    if drawn:
        ok, why = lumaro("convert", path(name), path(name + ".json"))
        ok, why = lumaro("render", path(name + ".json"), out) if ok else (ok, why)
    else:
        ok, why = lumaro("convert", path(name), out)
    if not ok:
        return None, why
    with Image.open(out) as image:
        image = image.convert("RGBA")
        if drawn:
            image = image.crop((0, 0) + size)
        white = Image.new("RGBA", image.size, (255, 255, 255, 255))
        return numpy.asarray(Image.alpha_composite(white, image).convert("RGB"), numpy.int16), ""


for name, what in fixtures():
    want = expected(name)
    # A picture's transparency shows where it is drawn over the page.
    got, why = converted(name, not name.endswith((".tif", ".jpg")), want.shape[1::-1])
    if not check(what + ": converts", got is not None, why):
        continue
    if not check(what + ": size", got.shape == want.shape, "%s, Pillow %s" % (got.shape[1::-1], want.shape[1::-1])):
        continue
    worst = int(numpy.abs(got - want).max())
    check(what + ": pixels within 2 levels", worst <= 2, "off by up to %d" % worst)

# Only the formats something reads are offered.
listed = subprocess.run([LUMARO, "--modules", MODULES, "modules"], capture_output=True, text=True).stdout
offered = {line.split()[0] for line in listed.splitlines() if line.startswith(".")}
check("formats nothing reads are not offered", offered.isdisjoint({".ras", ".pcd", ".fpx"}), sorted(offered))

finish("foreign-rasters")
