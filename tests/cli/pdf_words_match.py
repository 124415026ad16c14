#!/usr/bin/python3
"""Whether poppler's rendering of a PDF page shows the host's rendering of it.

usage: pdf_words_match.py PAGE.pdf PDF.png HOST.png DPI [PAGE]
Poppler hints glyph outlines and the host does not, so glyph edges differ
over much of each word; the check compares what a reader sees instead:
- every word box that `pdftotext -bbox` gives (the PDF's own placement),
  grown by four pixels (a turned word's box is drawn around it axis-aligned and clips its glyphs), must hold the host's ink of that word: its darkness
  within 15 % of poppler's and its centre of ink within a pixel and a half (hinting moves glyphs by up to a pixel), so a
  missing, moved or wrong-faced word fails;
- outside the word boxes, at most 1 % of the pixels may differ by more than
  10 % (the plain check), and no dark host ink may lie where poppler drew
  none (a word the PDF left out or placed elsewhere).
Prints one line per fault and a summary; exits 1 on any fault.
"""
import subprocess
import sys
import xml.etree.ElementTree as ET

import numpy
from PIL import Image


def words(pdf, scale, page=1):
    xhtml = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"], check=True,
                           capture_output=True, text=True).stdout
    root = ET.fromstring(xhtml)
    for word in root.iter("{http://www.w3.org/1999/xhtml}word"):
        box = [float(word.get(k)) * scale for k in ("xMin", "yMin", "xMax", "yMax")]
        yield word.text, [int(box[0]) - 4, int(box[1]) - 4, int(box[2]) + 5, int(box[3]) + 5]


def darkness(path):
    return 255.0 - numpy.asarray(Image.open(path).convert("L"), dtype=numpy.float64)


def main():
    pdf, poppler_png, host_png, dpi = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    page = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    a, b = darkness(poppler_png), darkness(host_png)
    if a.shape != b.shape:
        print(f"sizes differ: {a.shape} and {b.shape}")
        sys.exit(1)
    text = numpy.zeros(a.shape, dtype=bool)
    faults = 0
    found = list(words(pdf, dpi / 72.0, page))
    for word, (x0, y0, x1, y1) in found:
        # A word at the page's edge: its box is cut to the picture.
        x0, y0 = max(x0, 0), max(y0, 0)
        x1, y1 = min(x1, a.shape[1]), min(y1, a.shape[0])
        if x0 >= x1 or y0 >= y1:
            continue
        text[y0:y1, x0:x1] = True
        pa, pb = a[y0:y1, x0:x1], b[y0:y1, x0:x1]
        sa, sb = pa.sum(), pb.sum()
        if sb <= 0 or abs(sa - sb) > 0.15 * max(sa, sb):
            print(f"word {word!r} at {x0},{y0}: ink {sb:.0f} in the host's, {sa:.0f} in poppler's")
            faults += 1
            continue
        ys, xs = numpy.mgrid[y0:y1, x0:x1]
        ca = ((pa * ys).sum() / sa, (pa * xs).sum() / sa)
        cb = ((pb * ys).sum() / sb, (pb * xs).sum() / sb)
        if max(abs(ca[0] - cb[0]), abs(ca[1] - cb[1])) > 1.5:
            print(f"word {word!r} at {x0},{y0}: centre of ink {cb} in the host's, {ca} in poppler's")
            faults += 1
    if not found:
        print("the PDF has no words")
        faults += 1
    # Dark host ink where poppler drew none: a word of the host's page that
    # the PDF left out or placed elsewhere (a one-letter word has some 100).
    stray = (b > 127) & (a < 25.5) & ~text
    if stray.sum() > 20:
        print(f"{stray.sum()} pixels of host ink lie outside the PDF's words")
        faults += 1
    differ = (numpy.abs(a - b) > 25.5) & ~text
    print(f"{len(found)} words; {differ.sum()} of {a.size} pixels outside them differ")
    if differ.sum() > a.size // 100:
        faults += 1
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
