"""Right-to-left text as many PDF writers set it, for the PDF import's
checks: cairo's own text (which neither reorders nor shapes) shows each
line's glyphs from left to right in the order they are seen, so a reader
has to put Hebrew and Arabic words back in reading order; Latin words and
digits beside them keep theirs. A last line holds letters whose usual glyph
names readers take for other characters (Omega for the ohm sign, mu for the
micro sign, Delta for the increment), which a PDF written again has to name
so that they read as themselves.

usage: pdf_rtl_fixture.py OUT.pdf
"""
import sys

import cairo

LINES = ["שלום עולם", "Hello שלום world", "مرحبا بالعالم", "ab 12 אבג", "Ω μ Δ µ İ ·"]


def right_to_left(c):
    return "\u0590" <= c <= "\u06ff"


def seen(line):
    # Each stretch of right-to-left letters and the blanks between them
    # turned back, its trailing blanks left after it.
    out, stretch = [], []

    def close():
        tail = []
        while stretch and stretch[-1] == " ":
            tail.append(stretch.pop())
        out.extend(stretch[::-1] + tail)
        stretch.clear()

    for c in line:
        if right_to_left(c) or (c == " " and stretch):
            stretch.append(c)
        else:
            close()
            out.append(c)
    close()
    return "".join(out)


surface = cairo.PDFSurface(sys.argv[1], 300, 200)
cr = cairo.Context(surface)
cr.select_font_face("DejaVu Sans")
cr.set_font_size(14)
for i, line in enumerate(LINES):
    cr.move_to(20, 30 + 40 * i)
    cr.show_text(seen(line))
surface.finish()
