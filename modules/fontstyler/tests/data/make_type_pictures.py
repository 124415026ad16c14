#!/usr/bin/python3
"""Draws the Type palette's toolbar pictures and writes them as C++ byte
arrays of 24-bit bottom-up device-independent bitmaps, one kTypePicture<id>
array each, and the LUMARO_TYPE_PICTURES table of blob resources. Each is a
strip of equal images side by side, in the order of the toolbar's buttons,
on the button face:

  2301  12 images 7 x 12: plain, bold, italic, underline, outline,
        strikethrough, shadow, upper case, small caps, superscript,
        subscript, raise
  2303  4 images 19 x 12: text fill, text background and text frame colour,
        box frame
  2305  4 images 13 x 12: left, centred, right and full justification
  2307  2 images 10 x 12: font mode, style mode
  2322  5 images 11 x 12: the tab kinds left, centre, right, decimal, comma

and the text ruler's markers, black on white (drawn ANDed onto the ruler),
grey where the paragraphs differ (the id plus 100), standing for the
vertical ruler (the id plus 1000, the same picture turned on its diagonal):

  1350-1354  the tab kinds, each stem in column 3
  1355       a default tab mark, its stem in column 2
  1360-1362  the first-line indent, the left margin and the right margin
  1370       the selected marker's underline

  make_type_pictures.py OUT.inc
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)


class Strip:
    """Images of one size side by side: `image(i)` gives a pen on the i-th."""

    def __init__(self, count, width, height=12):
        self.picture = resource_pictures.Picture(count * width, height, FACE)
        self.width = width

    def image(self, index):
        return Pen(self.picture, index * self.width, self.width)


class Pen:
    def __init__(self, picture, left, width):
        self.picture, self.left, self.width = picture, left, width

    def put(self, x, y, colour=BLACK):
        if 0 <= x < self.width:
            self.picture.put(self.left + x, y, colour)

    def bar(self, x0, y0, x1, y1, colour=BLACK):
        """Fills the rectangle between two corners: a line when they share a row or column."""
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for y in range(min(y0, y1), max(y0, y1) + 1):
                self.put(x, y, colour)

    def letter(self, name, x, y, colour=BLACK, slant=False, rows=None):
        resource_pictures.draw_letter(self.put, name, x, y, colour, slant=3 if slant else 0, rows=rows)

    def box(self, x0, y0, x1, y1, colour=BLACK):
        self.bar(x0, y0, x1, y0, colour)
        self.bar(x0, y1, x1, y1, colour)
        self.bar(x0, y0, x0, y1, colour)
        self.bar(x1, y0, x1, y1, colour)


def style_strip():
    strip = Strip(12, 7)
    draw = [strip.image(i) for i in range(12)]
    draw[0].letter("P", 1, 2)
    draw[1].letter("B", 1, 2)
    draw[1].bar(2, 2, 2, 8)
    draw[2].letter("I", 0, 2, slant=True)
    draw[3].letter("U", 1, 1)
    draw[3].bar(0, 10, 6, 10)
    draw[4].letter("O", 1, 2)
    draw[4].bar(2, 3, 4, 7, WHITE)
    draw[5].letter("S", 1, 2)
    draw[5].bar(0, 5, 6, 5)
    draw[6].letter("S", 2, 3, GREY)
    draw[6].letter("S", 1, 2)
    draw[7].letter("A", 1, 2)
    # Small caps: the capital without its second and fifth rows.
    draw[8].letter("A", 1, 4, rows=(0, 2, 3, 5, 6))
    draw[9].letter("a", 1, 4)
    draw[9].bar(5, 0, 6, 0)
    draw[9].bar(6, 0, 6, 2)
    draw[10].letter("a", 1, 1)
    draw[10].bar(5, 9, 6, 9)
    draw[10].bar(6, 9, 6, 11)
    # Raise: an arrow up beside a baseline.
    draw[11].bar(0, 10, 6, 10)
    draw[11].bar(3, 2, 3, 8)
    draw[11].bar(2, 3, 4, 3)
    draw[11].bar(1, 4, 5, 4)
    return strip.picture


def colour_strip():
    strip = Strip(4, 19)
    fill, background, frame, box = (strip.image(i) for i in range(4))
    # The letter over a bar the chosen ink fills.
    fill.letter("T", 7, 1)
    fill.box(3, 9, 15, 11)
    background.bar(5, 0, 13, 7, GREY)
    background.letter("T", 7, 1, WHITE)
    background.box(3, 9, 15, 11)
    frame.box(5, 0, 13, 7)
    frame.letter("T", 7, 1)
    frame.box(3, 9, 15, 11)
    # The box frame: a double frame round a text box.
    box.box(2, 1, 16, 10)
    box.box(4, 3, 14, 8, GREY)
    box.bar(6, 5, 12, 5)
    return strip.picture


def justify_strip():
    strip = Strip(4, 13)
    widths = [11, 7, 9, 5, 11]
    for kind in range(4):
        pen = strip.image(kind)
        for row, width in enumerate(widths):
            if kind == 3:
                width = 11 if row < 4 else 6
            y = 2 + 2 * row
            left = {0: 1, 1: 1 + (11 - width) // 2, 2: 12 - width, 3: 1}[kind]
            pen.bar(left, y, left + width - 1, y)
    return strip.picture


def mode_strip():
    strip = Strip(2, 10)
    strip.image(0).letter("F", 2, 2)
    style = strip.image(1)
    style.letter("S", 2, 2)
    style.bar(1, 10, 8, 10, GREY)
    return strip.picture


def tab_strip():
    """A stem with its foot, as the ruler draws a tab stop of each kind."""
    strip = Strip(5, 11)
    stem, foot = 5, 9
    for kind in range(5):
        pen = strip.image(kind)
        pen.bar(stem, 2, stem, foot)
        if kind == 0:
            pen.bar(stem, foot, stem + 4, foot)
        elif kind == 2:
            pen.bar(stem - 4, foot, stem, foot)
        else:
            pen.bar(stem - 3, foot, stem + 3, foot)
        if kind >= 3:
            pen.put(stem + 2, foot - 4)
        if kind == 4:
            pen.put(stem + 2, foot - 3)
            pen.put(stem + 1, foot - 2)
    return strip.picture


def cut(picture, index, width):
    """The index-th image of a strip as a picture of its own."""
    out = resource_pictures.Picture(width, picture.height, FACE)
    for y in range(picture.height):
        for x in range(width):
            out.put(x, y, picture.pixels[y][index * width + x])
    return out


def recoloured(picture, change):
    out = resource_pictures.Picture(picture.width, picture.height, FACE)
    for y in range(picture.height):
        for x in range(picture.width):
            colour = picture.pixels[y][x]
            out.put(x, y, change.get(colour, colour))
    return out


def looks(picture):
    """Off as drawn; on, on a white ground; disabled, its ink grey."""
    return picture, recoloured(picture, {FACE: WHITE}), recoloured(picture, {BLACK: GREY})


def lock_picture():
    """A padlock, its shackle open when the lock is off."""
    pen = Strip(1, 9).image(0)
    pen.box(1, 5, 7, 11)
    pen.bar(4, 7, 4, 9)
    pen.box(2, 1, 6, 5)
    pen.bar(2, 2, 2, 4, FACE)
    return pen.picture


def closed(lock):
    out = recoloured(lock, {})
    for y in range(2, 5):
        out.put(2, y)
    return out


def arrow_picture(across):
    """A double-headed arrow, across (horizontal scaling) or down (vertical)."""
    pen = Strip(1, 9, 9).image(0)
    put = pen.put if across else (lambda x, y: pen.put(y, x))
    for i in range(1, 8):
        put(i, 4)
    for i in (1, 2):
        for end, step in ((1, 1), (7, -1)):
            put(end + i * step, 4 - i)
            put(end + i * step, 4 + i)
    return pen.picture


# The Type dialog's picture check boxes and radio buttons: the off, on and
# disabled bitmaps of each face style (the style strip's images), of the
# locks and of the four alignments (the justification strip's).
FACE_IMAGES = ((1204, 0), (1206, 1), (1208, 2), (1210, 3), (1212, 4), (1214, 6), (1216, 5))
FACE_DISABLED = {1204: 1236, 1206: 1237, 1208: 1238, 1210: 1239, 1212: 1240, 1214: 1241, 1216: 1242}
ALIGN_IMAGES = ((1218, 1246), (1220, 1247), (1222, 1248), (1224, 1249))


def dialog_pictures():
    made = {}
    styles = style_strip()
    for off, index in FACE_IMAGES:
        made[off], made[off + 1], made[FACE_DISABLED[off]] = looks(cut(styles, index, 7))
    lock = lock_picture()
    made[1229], made[1235] = lock, looks(lock)[2]
    made[1228] = looks(closed(lock))[1]
    made[1227], made[1226] = arrow_picture(True), arrow_picture(False)
    justify = justify_strip()
    for index, (off, disabled) in enumerate(ALIGN_IMAGES):
        made[off], made[off + 1], made[disabled] = looks(cut(justify, index, 13))
    return made


def marker(width, height, dots):
    """A ruler marker of the (x, y) dots in black on white."""
    picture = resource_pictures.Picture(width, height, WHITE)
    for x, y in dots:
        picture.put(x, y)
    return picture


def column(x, top, bottom):
    return [(x, y) for y in range(top, bottom + 1)]


def row(y, left, right):
    return [(x, y) for x in range(left, right + 1)]


def tab_marker(kind):
    """A stem in column 3 over the whole height, its foot on row 10 to the
    side the text aligns to; decimal and comma marks right of the stem."""
    width = (7, 8, 7, 9, 9)[kind]
    feet = ((3, 6), (0, 7), (0, 3), (0, 6), (0, 6))[kind]
    dots = column(3, 0, 11) + row(10, *feet)
    if kind >= 3:
        dots.append((5, 6))
    if kind == 4:
        dots += [(5, 7), (4, 8)]
    return marker(width, 12, dots)


def ruler_markers():
    made = {1350 + kind: tab_marker(kind) for kind in range(5)}
    made[1355] = marker(5, 3, column(2, 0, 2) + row(2, 0, 4))
    # The first-line indent: a flag at the top of a stem in column 0; the
    # right margin the same mirrored; the left margin a small wedge at the bottom.
    made[1360] = marker(7, 13, column(0, 0, 12) + [d for r in range(5) for d in row(r, 0, 6 - r)])
    made[1361] = marker(7, 6, [d for r in range(6) for d in row(r, 0, r)])
    made[1362] = marker(7, 13, column(6, 0, 12) + [d for r in range(5) for d in row(r, r, 6)])
    made[1370] = marker(7, 1, row(0, 0, 6))
    for n in list(made):
        if n != 1355 and n != 1370:
            made[n + 100] = recoloured(made[n], {BLACK: GREY})
    for n in list(made):
        made[n + 1000] = standing(made[n])
    return made


def standing(picture):
    """The picture turned on its diagonal: its rows become columns."""
    out = resource_pictures.Picture(picture.height, picture.width, WHITE)
    for y in range(picture.height):
        for x in range(picture.width):
            out.put(y, x, picture.pixels[y][x])
    return out


def pictures():
    made = {2301: style_strip(), 2303: colour_strip(), 2305: justify_strip(), 2307: mode_strip(), 2322: tab_strip()}
    made.update(dialog_pictures())
    made.update(ruler_markers())
    return made


def main():
    resource_pictures.write_blob_include(sys.argv[1], "make_type_pictures.py", "kTypePicture", "LUMARO_TYPE_PICTURES",
                                         pictures())


if __name__ == "__main__":
    main()
