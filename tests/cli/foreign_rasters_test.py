#!/usr/bin/python3
"""Pictures written by other programs, converted to PNG with every module
loaded (or drawn on their page, where transparency shows), against Pillow's
reading of the same file (composed over white, turned upright by its
orientation tag) within 2 levels: transparency of PNG,
TGA, BMP, ICO and TIFF files (8 and 16 bits, deflated as ImageMagick writes them),
JPEG Exif and PNG eXIf orientations, TIFFs of 12-bit grey, without
RowsPerStrip and in the BigTIFF form. TIFF orientations and the TIFFs Pillow
does not read are against ImageMagick's reading (-auto-orient: Pillow turns
some orientations twice). A CIE L*a*b* TIFF is against ImageMagick's sRGB
reading, with fewer than 1% of its pixels off by more than 24 (the file's
8-bit a and b leave both readers some levels apart). And `lumaro modules`
offers no format that nothing reads.

usage: foreign_rasters_test.py LUMARO MODULE_DIR
"""
import os
import struct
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
    rgba.convert("LA").save(path("grey_alpha.tga"))
    rgba.convert("LA").save(path("grey_alpha_rle.tga"), rle=True)
    made += [("grey_alpha.tga", "TGA grey and alpha"), ("grey_alpha_rle.tga", "TGA grey and alpha RLE")]
    # A palette whose tRNS gives entries partial alpha (0x55, 0xaa) as well as none.
    partial = rgba.convert("RGB").quantize(16)
    partial.save(path("trns_partial.png"), transparency=bytes([0, 0x55, 0xAA] + [255] * 13))
    made.append(("trns_partial.png", "PNG palette with partial tRNS"))
    # A GIF whose only frame is smaller than its screen and offset on it, its
    # transparent colour clear.
    subprocess.run([MAGICK, "-size", "10x6", "xc:orange", "-fill", "magenta", "-draw", "rectangle 2,1 4,3",
                    "-transparent", "magenta", "-set", "page", "%dx%d+5+3" % (W, H), path("offset.gif")],
                   check=True)
    made.append(("offset.gif", "GIF frame at an offset on its screen"))
    magick(path("rgba.png"), path("alpha.bmp"))
    made.append(("alpha.bmp", "BMP with an alpha mask"))
    # Icon entries as PNG, and as 32-bit bitmaps that leave the AND mask out.
    rgba.save(path("png.ico"), sizes=[(W, H)])
    rgba.save(path("bitmap.ico"), sizes=[(W, H)], bitmap_format="bmp")
    made += [("png.ico", "ICO of a PNG entry"), ("bitmap.ico", "ICO of a 32-bit entry without a mask")]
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
    # TIFFs with an alpha (drawn on the page: their alpha shows there), and
    # layouts Pillow does not read, each beside ImageMagick's reading.
    tiffs = [("rgba.tiff", [], "TIFF RGBA"), ("rgba_deflate.tiff", ["-compress", "zip"], "TIFF RGBA deflated"),
             ("rgba16.tiff", ["-depth", "16", "-compress", "zip"], "TIFF 16-bit RGBA"),
             ("grey12.tif", ["-alpha", "off", "-colorspace", "gray", "-depth", "12"], "TIFF 12-bit grey"),
             ("grey16.tif", ["-alpha", "off", "-colorspace", "gray", "-depth", "16"], "TIFF 16-bit grey"),
             ("big.tif", ["-alpha", "off", "-define", "tiff:format=bigtiff"], "BigTIFF"),
             ("float.tif", ["-alpha", "off", "-define", "quantum:format=floating-point", "-depth", "32"],
              "TIFF 32-bit floating-point RGB")]
    for name, options, what in tiffs:
        target = ("TIFF64:" if name == "big.tif" else "") + path(name)
        subprocess.run([MAGICK, path("rgba.png"), *options, target], check=True)
        # At 8 bits: Pillow reads a 16-bit grey PNG as values it cannot convert.
        magick(path(name), path(name + ".upright.png"), "-depth", "8")
        made.append((name, what))
    made.append((without_rows_per_strip(rgba.convert("RGB")), "TIFF without RowsPerStrip"))
    return made


def without_rows_per_strip(image):
    """An uncompressed TIFF of one strip whose RowsPerStrip entry is renamed
    to a private tag: by the standard, the strip then holds every row."""
    name = "no_rows_per_strip.tif"
    image.save(path(name), compression="raw")
    with open(path(name), "rb") as f:
        data = bytearray(f.read())
    order = "<" if data[:2] == b"II" else ">"
    directory = struct.unpack(order + "I", data[4:8])[0]
    (count,) = struct.unpack(order + "H", data[directory:directory + 2])
    entries = [directory + 2 + 12 * i for i in range(count)]
    tags = [struct.unpack(order + "H", data[e:e + 2])[0] for e in entries]
    assert 278 in tags and struct.unpack(order + "I", data[entries[tags.index(273)] + 4:][:4])[0] == 1
    data[entries[tags.index(278)]:entries[tags.index(278)] + 2] = struct.pack(order + "H", 0x8001)
    # The entries stay sorted: the renamed one moves to the end.
    moved = bytes(data[entries[tags.index(278)]:entries[tags.index(278)] + 12])
    rest = [bytes(data[e:e + 12]) for e, t in zip(entries, tags) if t != 278]
    data[entries[0]:entries[0] + 12 * count] = b"".join(rest) + moved
    with open(path(name), "wb") as f:
        f.write(data)
    return name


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


# Converted straight to PNG, where the picture alone must keep its transparency.
STRAIGHT = {"grey_alpha.tga", "grey_alpha_rle.tga", "trns_partial.png", "offset.gif", "rgba_rle.tga"}
for name, what in fixtures():
    want = expected(name)
    # A picture's transparency shows where it is drawn over the page.
    got, why = converted(name, not name.endswith((".tif", ".jpg", ".ico")) and name not in STRAIGHT,
                         want.shape[1::-1])
    if not check(what + ": converts", got is not None, why):
        continue
    if not check(what + ": size", got.shape == want.shape, "%s, Pillow %s" % (got.shape[1::-1], want.shape[1::-1])):
        continue
    worst = int(numpy.abs(got - want).max())
    check(what + ": pixels within 2 levels", worst <= 2, "off by up to %d" % worst)

# A lone picture converted to PNG keeps its transparency beside its colours.
ok, why = lumaro("convert", path("rgba.png"), path("kept.png"))
if check("PNG RGBA to PNG: converts", ok, why):
    with Image.open(path("kept.png")) as image:
        check("PNG RGBA to PNG: keeps its alpha", image.mode == "RGBA", image.mode)
        kept = numpy.asarray(image.convert("RGBA"), numpy.int16)
    source = numpy.asarray(picture(), numpy.int16)
    worst = int(numpy.abs(kept - source).max())
    check("PNG RGBA to PNG: colours and alpha as stored", worst <= 2, "off by up to %d" % worst)

# A CIE L*a*b* TIFF (with an alpha) against ImageMagick's sRGB reading.
magick(path("rgba.png"), path("lab.tiff"), "-colorspace", "Lab")
magick(path("lab.tiff"), path("lab.tiff.upright.png"), "-colorspace", "sRGB")
want = expected("lab.tiff")
got, why = converted("lab.tiff", True, want.shape[1::-1])
if check("TIFF CIE L*a*b*: converts", got is not None, why):
    off = float((numpy.abs(got - want).max(axis=2) > 24).mean())
    check("TIFF CIE L*a*b*: colours as ImageMagick's", off < 0.01, "%.1f%% of pixels off by more than 24" % (100 * off))

# A TGA whose header is damaged (33-bit pixels) is refused with what is wrong with it.
with open(path("damaged.tga"), "wb") as f:
    f.write(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 16, 16, 33, 0) + bytes(16 * 16 * 4))
ok, why = lumaro("convert", path("damaged.tga"), path("damaged.png"))
check("damaged TGA: refused with its fault", not ok and "33 bits" in why and "not supported" not in why, why)

# Only the formats something reads are offered.
listed = subprocess.run([LUMARO, "--modules", MODULES, "modules"], capture_output=True, text=True).stdout
offered = {line.split()[0] for line in listed.splitlines() if line.startswith(".")}
check("formats nothing reads are not offered", offered.isdisjoint({".ras", ".pcd", ".fpx"}), sorted(offered))

finish("foreign-rasters")
