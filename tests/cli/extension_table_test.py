#!/usr/bin/python3
"""The extension table of `lumaro modules` lists only what is read or written.

Every extension the table says a module opens is read from a small file of
its format, where a tool here makes one (ImageMagick, Pillow, cairo, ezdxf);
every
extension it says a module writes is written and opened by its reader
(Pillow, psd-tools, poppler, qpdf, Ghostscript, rsvg, hp2xx, ezdxf, Python's
HTML parser). Formats whose files no tool here makes, or whose written files
no reader here opens, are named below, so that a new extension in the table
is either tried or said to be untried. Formats that are not offered are
refused as such: a CALS file ImageMagick writes and a Microsoft Paint file
Pillow writes are opened by no module, and CALS, Amiga IFF, DRW, WPG and
IGES are written by none.

usage: extension_table_test.py LUMARO MODULE_DIR
"""
import glob
import html.parser
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

import cairo
import ezdxf
import psd_tools
from PIL import Image

from lumaro_script import LUMARO, MODULES, SAMPLE, check, finish, path, start

IM = "/usr/bin/convert"

# Extensions opened by a module that no tool here writes a file of: the
# MacPaint and Windows metafile formats, the old documents, and the kit's
# formats whose filters read only their stream scripts (no real file of
# them is read).
UNMADE = {".mac", ".mpt", ".wmf", ".lms", ".vxl", ".txt",
          ".cdr", ".cdt", ".ch3", ".cmx", ".ctm", ".drw", ".dsf", ".dwf", ".dwg", ".fmv", ".gal", ".gdf",
          ".gem", ".hgl", ".hpgl", ".igs", ".met", ".ppt", ".pre", ".prs", ".rnd", ".sat", ".sh3", ".sy3",
          ".wpg"}
# Extensions written whose files no reader here opens: the old documents,
# the slide show program, Flash movies, and the test modules' own formats.
UNREAD = {".lms", ".vxl", ".exe", ".swf", ".prb"}


def table():
    """{extension: (opened, written)} as `lumaro modules` lists it."""
    done = subprocess.run([LUMARO, "--modules", MODULES, "--quiet", "modules"], capture_output=True, text=True)
    rows, inside = {}, False
    for line in done.stdout.splitlines():
        if line.startswith("extension "):
            inside = True
            continue
        words = line.split()
        if inside and len(words) >= 2 and words[0].startswith("."):
            opened = words[1] != "-"
            written = words[-1] != "-"
            rows[words[0]] = (opened, written)
    return rows


def magick(picture_format):
    """A maker writing the picture in ImageMagick's format `picture_format`."""
    def make(out):
        subprocess.run([IM, "-size", "32x32", "gradient:red-blue", picture_format + ":" + out], check=True,
                       capture_output=True)
    return make


def drawn(surface_of):
    """A maker drawing a filled square through the cairo surface `surface_of(out)`."""
    def make(out):
        surface = surface_of(out)
        context = cairo.Context(surface)
        context.set_source_rgb(0.8, 0.1, 0.1)
        context.rectangle(10, 10, 50, 30)
        context.fill()
        surface.finish()
    return make


def eps_surface(out):
    surface = cairo.PSSurface(out, 72, 72)
    surface.set_eps(True)
    return surface


def make_dxf(out):
    drawing = ezdxf.new()
    drawing.modelspace().add_line((0, 0), (10, 10))
    drawing.saveas(out)


def make_msp(out):
    Image.new("1", (32, 32), 1).save(out, "MSP")


MAKERS = {
    ".bmp": magick("bmp3"), ".rle": magick("bmp3"), ".dcx": magick("dcx"), ".gif": magick("gif"),
    ".ico": magick("ico"), ".jpg": magick("jpeg"), ".jpe": magick("jpeg"), ".jpeg": magick("jpeg"),
    ".pcx": magick("pcx"), ".png": magick("png"), ".tga": magick("tga"), ".icb": magick("tga"),
    ".vda": magick("tga"), ".vst": magick("tga"), ".tif": magick("tiff"), ".tiff": magick("tiff"),
    ".psd": magick("psd"), ".pdd": magick("psd"), ".dxf": make_dxf,
    ".pdf": drawn(lambda out: cairo.PDFSurface(out, 72, 72)), ".ai": drawn(lambda out: cairo.PDFSurface(out, 72, 72)),
    ".ps": drawn(lambda out: cairo.PSSurface(out, 72, 72)), ".eps": drawn(eps_surface),
}


def opens_picture(out):
    with Image.open(out) as image:
        image.load()
    return True


def runs(command):
    return subprocess.run(command, capture_output=True).returncode == 0


def opens_html(out):
    with open(out, encoding="utf-8") as page:
        html.parser.HTMLParser().feed(page.read())
    return True


READERS = {
    ".bmp": opens_picture, ".dcx": opens_picture, ".gif": opens_picture, ".ico": opens_picture,
    ".jpg": opens_picture, ".jpe": opens_picture, ".jpeg": opens_picture, ".pcx": opens_picture,
    ".png": opens_picture, ".tga": opens_picture, ".icb": opens_picture, ".vda": opens_picture,
    ".vst": opens_picture, ".tif": opens_picture, ".tiff": opens_picture,
    ".psd": lambda out: psd_tools.PSDImage.open(out).size is not None,
    ".pdd": lambda out: psd_tools.PSDImage.open(out).size is not None,
    ".pdf": lambda out: runs(["qpdf", "--check", out]) and runs(["pdfinfo", out]),
    ".ai": lambda out: runs(["pdfinfo", out]),
    ".eps": lambda out: runs(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", out]),
    ".txt": lambda out: runs(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", out]),
    ".svg": lambda out: runs(["rsvg-convert", "-o", out + ".png", out]),
    ".hgl": lambda out: runs(["hp2xx", "-q", "-m", "png", "-f", out + ".png", out]),
    ".dxf": lambda out: ezdxf.readfile(out) is not None,
    ".htm": opens_html, ".html": opens_html,
}
# Formats written from a picture (the raster ones); the others from the sample.
PICTURE_SOURCE = {".bmp", ".dcx", ".gif", ".ico", ".jpg", ".jpe", ".jpeg", ".pcx", ".png", ".tga", ".icb",
                  ".vda", ".vst", ".tif", ".tiff", ".psd", ".pdd"}


def convert(source, target):
    done = subprocess.run([LUMARO, "--modules", MODULES, "--quiet", "convert", source, target],
                          capture_output=True, text=True, timeout=120)
    return done.returncode, done.stderr.strip()


def read_one(extension):
    source = path("in" + extension)
    MAKERS[extension](source)
    status, said = convert(source, path("in" + extension + ".json"))
    return extension, status == 0, said


def written_files(target):
    """The file written, or those of a set: a page each (out-Page.svg) or a folder (out/out.html)."""
    if os.path.exists(target) and not os.path.isdir(target):
        return [target]
    stem, extension = os.path.splitext(target)
    return sorted(glob.glob(stem + "-*" + extension) + glob.glob(os.path.join(stem, "*" + extension)))


def write_one(extension):
    source = path("picture.png") if extension in PICTURE_SOURCE else SAMPLE
    target = path("out-" + extension[1:] + extension)
    status, said = convert(source, target)
    if status != 0:
        return extension, False, said
    files = written_files(target)
    try:
        refused = [f for f in files if not READERS[extension](f)]
        return extension, bool(files) and not refused, "its reader refused %s" % (refused or "no file: none written")
    except Exception as error:  # noqa: BLE001 - the readers fail in their own ways
        return extension, False, "its reader refused it: %s" % error


start("extension-table-")
magick("png")(path("picture.png"))
rows = table()
check("the table lists extensions", len(rows) > 20, rows)
opened = sorted(e for e, (o, _) in rows.items() if o)
written = sorted(e for e, (_, w) in rows.items() if w)
for extension in opened:
    check(extension + ": opened and made here, or named as made by no tool here",
          extension in MAKERS or extension in UNMADE)
for extension in written:
    check(extension + ": written and read here, or named as read by no reader here",
          extension in READERS or extension in UNREAD)
with ThreadPoolExecutor(max_workers=4) as pool:
    for extension, ok, said in pool.map(read_one, [e for e in opened if e in MAKERS]):
        check(extension + ": a file of the format is read", ok, said)
    for extension, ok, said in pool.map(write_one, [e for e in written if e in READERS]):
        check(extension + ": the file written opens in its reader", ok, said)

# Not offered, and refused as such.
for extension in (".brk", ".cal", ".cut", ".iff", ".img", ".msp"):
    check(extension + ": not listed as opened", not rows.get(extension, (False, False))[0], rows.get(extension))
for extension in (".cal", ".iff", ".drw", ".wpg", ".igs"):
    check(extension + ": not listed as written", not rows.get(extension, (False, False))[1], rows.get(extension))
    status, said = convert(SAMPLE, path("refused" + extension))
    check(extension + ": writing it is refused naming what is written",
          status == 2 and "no module writes " + extension in said and not os.path.exists(path("refused" + extension)),
          said)
magick("cals")(path("picture.cal"))
make_msp(path("picture.msp"))
for source in ("picture.cal", "picture.msp"):
    status, said = convert(path(source), path(source + ".json"))
    extension = os.path.splitext(source)[1]
    check(source + ": refused as a format no module opens",
          status == 1 and "no module imports " + extension in said, "%d: %s" % (status, said))
finish("extension-table")
