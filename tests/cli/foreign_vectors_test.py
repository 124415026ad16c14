#!/usr/bin/python3
"""Drawings written by other programs, opened with every module loaded and
each page drawn, at most 3% of the pixels off by more than 40:
- PDFs written by cairo against poppler's own drawing of the page
  (`pdftoppm -r 72 -cropbox`, the page as a viewer shows it), every page at
  poppler's size (its CropBox, turned by its /Rotate); fills at constant
  alpha (`ca`) and a stroke at `CA` show what lies below them;
- WMFs written by Inkscape against the SVG they were made from (rsvg): a
  drawing that does not fill its placeable box keeps its place and aspect.
  (libwmf's wmf2svg stretches the drawn shapes over the whole box, so it
  cannot be the reference.)

usage: foreign_vectors_test.py LUMARO MODULE_DIR
"""
import glob
import shutil
import subprocess

import cairo
import numpy
from PIL import Image
from pypdf import PdfReader, PdfWriter
from pypdf.generic import RectangleObject

from lumaro_script import check, finish, lumaro, path, start

start("foreign-vectors-")


def alpha_fills():
    surface = cairo.PDFSurface(path("alpha.pdf"), 200, 150)
    c = cairo.Context(surface)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    for i, (alpha, colour) in enumerate([(0.5, (1, 0, 0)), (0.3, (0, 0, 1)), (0.6, (0, 0.6, 0))]):
        c.set_source_rgba(*colour, alpha)
        c.rectangle(20 + i * 40, 20 + i * 20, 90, 80)
        c.fill()
    c.set_source_rgba(0, 0, 0, 0.4)
    c.set_line_width(8)
    c.move_to(10, 140)
    c.line_to(190, 10)
    c.stroke()
    surface.finish()
    return "alpha.pdf"


def mixed_pages():
    """Pages of four sizes, turned 0, 90, 180 and 270, the first cut by a CropBox."""
    sizes = [(300, 200), (200, 400), (612, 792), (144, 100)]
    surface = cairo.PDFSurface(path("plain.pdf"), *sizes[0])
    c = cairo.Context(surface)
    for w, h in sizes:
        surface.set_size(w, h)
        c.set_source_rgb(0, 0, 1)
        c.rectangle(10, 10, w / 2, h / 3)
        c.fill()
        c.set_source_rgb(1, 0, 0)
        c.arc(w * 0.7, h * 0.7, min(w, h) / 6, 0, 6.3)
        c.fill()
        c.show_page()
    surface.finish()
    writer = PdfWriter()
    for page in PdfReader(path("plain.pdf")).pages:
        writer.add_page(page)
    for index, turn in enumerate([0, 90, 180, 270]):
        if turn:
            writer.pages[index].rotate(turn)
    writer.pages[0].cropbox = RectangleObject([20, 30, 250, 180])
    writer.write(path("mixed.pdf"))
    return "mixed.pdf"


def pixels(file):
    with Image.open(file) as image:
        image = image.convert("RGBA")
        white = Image.new("RGBA", image.size, (255, 255, 255, 255))
        return numpy.asarray(Image.alpha_composite(white, image).convert("RGB"), numpy.int16)


for name in (alpha_fills(), mixed_pages()):
    stem = path(name[:-4])
    done = lumaro("convert", path(name), stem + ".json")
    if not check(name + ": opens", done.returncode == 0, done.stderr.strip()):
        continue
    subprocess.run(["pdftoppm", "-r", "72", "-cropbox", "-png", path(name), stem + "-poppler"], check=True)
    references = sorted(glob.glob(stem + "-poppler-*.png"))
    for number, reference in enumerate(references, 1):
        what = "%s page %d" % (name, number)
        drawn = "%s-page%d.png" % (stem, number)
        done = lumaro("render", stem + ".json", drawn, "--page", str(number))
        if not check(what + ": drawn", done.returncode == 0, done.stderr.strip()):
            continue
        got, want = pixels(drawn), pixels(reference)
        if not check(what + ": poppler's size", got.shape == want.shape,
                     "%s, poppler %s" % (got.shape[1::-1], want.shape[1::-1])):
            continue
        off = float((numpy.abs(got - want).max(axis=2) > 40).mean())
        check(what + ": within 3% of poppler's pixels", off <= 0.03, "%.1f%% off" % (100 * off))


DRAWINGS = {
    "circle": '<svg xmlns="http://www.w3.org/2000/svg" width="75pt" height="83pt" viewBox="0 0 75 83">'
              '<circle cx="37" cy="40" r="30" fill="red"/></svg>',
    "shapes": '<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="120pt" viewBox="0 0 200 120">'
              '<rect x="10" y="10" width="80" height="50" fill="blue"/>'
              '<ellipse cx="140" cy="60" rx="40" ry="30" fill="green"/>'
              '<path d="M30 110 L100 75 L170 110 Z" fill="orange"/></svg>',
}
if shutil.which("inkscape") is None:
    print("skip WMF: inkscape is not installed")
else:
    for name, svg in DRAWINGS.items():
        stem = path(name)
        with open(stem + ".svg", "w") as out:
            out.write(svg)
        subprocess.run(["inkscape", stem + ".svg", "--export-type=wmf", "--export-filename=" + stem + ".wmf"],
                       check=True, capture_output=True)
        done = lumaro("convert", stem + ".wmf", stem + ".json")
        if not check(name + ".wmf: opens", done.returncode == 0, done.stderr.strip()):
            continue
        done = lumaro("render", stem + ".json", stem + ".png")
        if not check(name + ".wmf: drawn", done.returncode == 0, done.stderr.strip()):
            continue
        got = pixels(stem + ".png")
        subprocess.run(["rsvg-convert", "-w", str(got.shape[1]), "-h", str(got.shape[0]), stem + ".svg",
                        "-o", stem + ".ref.png"], check=True)
        want = pixels(stem + ".ref.png")
        off = float((numpy.abs(got - want).max(axis=2) > 40).mean())
        check(name + ".wmf: within 3% of the drawing it was made from", off <= 0.03, "%.1f%% off" % (100 * off))

finish("foreign-vectors")
