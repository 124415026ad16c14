#!/usr/bin/env python3
"""Writes a version 3 document of basic shapes on two layers.

usage: make_v3.py OUT [--mac] [--compressed] [--slides] [--fills] [--arrows] [--text] [--bitmaps] [--clip]
                   [--preview] [--parallel] [--links] [--styles] [--plugins] [--illustration]
                   [--foreign] [--curvetext] [--connectors N] [--dimensions] [--marks] [--metatext]
                   [--metadash] [--metaimage] [--metamirror] [--metagrey] [--metabrush] [--metadevice] [--story]
                   [--bad KIND]
       make_v3.py --draw OUT.png [--links] [--full]


The document: layer 1 "Shapes" holds a rectangle (a colour pair with a
named library colour), an oval (a mixed pattern), a dashed rounded rectangle
and a line; layer 2 "Details" holds a closed triangle, an arc and a group of
a rectangle and an oval. It carries patterns, a dash, two drawing scales and
the page size, rulers, a grid, guides and six page setups. --bad damages it: 'cycle' (a group that lists itself),
'member' (a member number beyond the table), 'pattern' (a pattern number
beyond the stored ones), 'ratio' (a Macintosh scale of ratio 0), 'truncate'
(the file cut short), 'paint' (the rectangle carries paint data, which this
reader leaves for the paint converter); 'empty' makes the group empty, 'kinds' makes the
line a dimension line and 'scale75' (Macintosh) stores the drawing in 1/75
inch, 'landscape' turns the page to 700 x 500. --slides adds slide settings (layer 1 the master, 7 seconds a slide).
--fills adds layer 3 "Fills": a rectangle with a gradient of type 3 (red to
blue) and a rectangle with a chain of three hatches (0, 45 and 90 degrees);
with it --bad 'hatchloop' makes the chain come back to its first record and
'gradientcut' gives the gradient record 100 bytes of data. --arrows gives the
line a triangle at its start and the arc a dot stored at its end (the arc
runs the other way, so the dot shows at its start), and adds to layer 2 a
polyline with the table's notched arrowhead at both ends; with it --bad
'arrownumber' names an arrowhead past the table. --text adds layer "Words":
"Hello " in red 24-point DejaVu Sans and "world" in black 18-point bold
DejaVu Serif (tab stops: left at 72 points, right at 144.5 with '.' leaders),
"Turned" turned by 90 degrees, and "Old style" in the older text layout; with
it --bad 'textcount' gives the first text more characters than its block
holds and 'tabsize' a tab list larger than its block; --wrapped (with --text)
adds to it a fourth text, TEXT_WRAPPED, broken into the WRAPPED_LINES below, 20 points a line (the others' 24). --bitmaps adds layer "Pictures" with the BITMAPS below
(10 points a pixel, a point a pixel for Macintosh pixel maps): in Windows files bitmaps of 24, 4, 8 and 1 bits (one of
black on white, one of red on white), in Macintosh files pixel maps of 32, 8
and 1 bits; with it --bad 'bitmaprows' gives the first more rows than its
data holds and 'depth2' and 'depth32' store the first at those depths. --parallel adds layer "Parallel": a closed path of four points (mode 5) drawn
as three blue lines at offsets 0, 2 and 6, and a single line (no points) of
one red line; with it --bad 'parallelcut' cuts the path's data inside its
points. --links adds layer "Linked": two rectangles, each with an attachment list on
its fill chain (the second's lists another connector first), and a
connector (style 4) from the right middle of the first to the left middle of
the second; with it --bad 'linkend' names an end past the record table,
'linkself' the connector itself, 'linkgroup' the group, 'linkstray' a
rectangle no layer lists and 'linkcount' gives the second list a count of
entries past its data. --styles gives the style record the STYLES below (a Macintosh file gains a
style record of its own); with it --bad 'stylecut' claims a fourth entry its
data does not hold. --plugins adds layer "Plugins" with the PLUGINS below: two grids, a circle, a
cube (64 bytes of data), an embedded OLE object, an imported illustration
(its EPSF data: PostScript, one font and, in Windows files, a bitmap preview)
and a record of a code nobody knows; with it --bad 'cubecut' gives the cube
10 bytes of data and 'illfont' names a font past the file's font table.
--illustration gives layer "Plugins" the imported illustration alone.
--foreign adds layer "Foreign" with the FOREIGN drawings below: an object in the host's flattened form and two
metafiles (kinds 18 and 19); with it --bad 'metafilecut' gives the metafiles an end record of length 0.
--curvetext adds layer "Curved" with the three CURVE_TEXTS, each a curve-text record naming a text record and a
path record; with it --bad 'curvenotext' gives the first no text record.
--dimensions adds layer "Dimensions" with a horizontal dimension of 200 points (its 384 bytes of data, a
triangle arrowhead at both ends in Windows files) and a line of a dimension style with wedges at both ends.
--marks adds layer "Marks" with the two registration marks of MARKS below. --metatext adds layer
"Metafile words" with a metafile (kind 19) of a blue rectangle and the word "Label" below it, 30 units high.
--metadash adds layer "Metafile pens" with a metafile (kind 19) of two black lines 4 units wide across its
100 x 100 window: a dashed one 30 units down and a solid one 70 units down. --metaimage adds layer
"Metafile images" with a metafile (kind 19) of a 2 x 2 bitmap (red, green above blue, white) stretched over
its whole window; --metamirror draws the same bitmap mirrored (a negative width from the window's right edge);
--metagrey draws instead a bitmap of four greys (0, 85 above 170, 255).
--metabrush adds layer "Metafile brushes" with a metafile (kind 19) of two rectangles side by side over its
100 x 100 window: the left filled with a blue cross-hatched brush, the right with a pattern brush of 8 x 8 bits,
red squares of 4 on white in a checkerboard. --metadevice gives that layer instead a metafile of a red rectangle
over the whole window, then, over a transparent background whose colour is white, a blue cross-hatched rectangle
on the left half and, on the right, one filled with a device-dependent pattern brush of 8 x 8 bits, squares of 4
whose 0 bits take the text colour green and whose 1 bits the background colour.
--story adds layer "Story": the STORY_WORDS in the three STORY_FRAMES, a story of linked text frames (the
middle frame's link carrying points); with it --bad 'storytail' gives the middle link a block too short for
its tail and 'storyself' makes the first frame name itself as the next.
--connectors N (Macintosh files: their data may pass 64 KB) gives layer "Linked" N pairs of small squares, each
pair joined by a connector. --preview (Windows) makes the file version 106 with PREVIEW_PIXELS as its
preview, a 24-bit bitmap of 200 x 100; with it --bad 'previewlong' claims a
preview longer than the file. --draw paints the same shapes (with --links, the linked rectangles and
their connector too) with cairo, as the
page should look once imported (612 x 792 points at 72 dpi).
"""
import math
import struct
import sys

PAGE_W, PAGE_H = 500, 700

# The shapes (top, left, bottom, right), shared by the file and the drawing.
RECT = (20, 10, 220, 110)
OVAL = (30, 150, 130, 300)
ROUND = (150, 150, 250, 300)
LINE = ((10, 300), (200, 350))  # (h, v) ends
TRIANGLE = [(400, 200), (500, 320), (500, 200)]  # (v, h) points
ARC = (300, 20, 400, 120)
GROUP_RECT = (420, 20, 470, 80)
GROUP_OVAL = (420, 100, 470, 160)
POLYLINE = [(600, 300), (650, 360), (600, 400), (650, 450)]  # (v, h): four points, one cubic segment
# The bitmaps: (frame (t, l, b, r), pixels as rows of (r, g, b), Windows
# depth, Macintosh depth). Grey levels i * 17 stand for palette index i of a
# 4-bit bitmap; the 8-bit ones use the grey palette of the colour table.
RGB_PIXELS = [[(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255)],
              [(10, 20, 30), (200, 100, 50), (128, 128, 128), (0, 0, 0), (255, 255, 255), (90, 180, 45)],
              [(0, 128, 255), (255, 128, 0), (30, 30, 200), (200, 30, 30), (30, 200, 30), (250, 250, 250)],
              [(1, 2, 3), (60, 70, 80), (140, 150, 160), (220, 230, 240), (17, 34, 51), (255, 0, 128)]]
GREY_INDICES = [[0, 5, 10, 15], [15, 10, 5, 0]]
GREY8_INDICES = [[0, 64, 128], [192, 255, 32], [100, 150, 200]]
BIT_ROWS = [0b10000001, 0b01000010, 0b00100100, 0b00011000, 0b00011000, 0b00100100, 0b01000010, 0b10000001]
BITMAPS = [
    ((20, 330, 60, 390), RGB_PIXELS, 24, 32),
    ((80, 330, 100, 370), [[(i * 17,) * 3 for i in row] for row in GREY_INDICES], 4, None),
    ((120, 330, 150, 360), [[(i,) * 3 for i in row] for row in GREY8_INDICES], 8, 8),
    ((170, 330, 250, 410), [[(0, 0, 0) if r >> (7 - x) & 1 else (255, 255, 255) for x in range(8)] for r in BIT_ROWS],
     1, 1),
    ((170, 420, 250, 500),
     [[(255, 0, 0) if r >> (7 - x) & 1 else (255, 255, 255) for x in range(8)] for r in BIT_ROWS], 1, 1),
]
TEXT_HELLO = (630, 20, 660, 300)
TEXT_TURNED = (630, 320, 650, 400)
TEXT_OLD = (670, 20, 690, 200)
# With --wrapped, a fourth text the file broke into lines narrower than a
# reader's natural breaks in its frame.
TEXT_WRAPPED = (700, 20, 760, 120)
STORY_FRAMES = [(40, 400, 80, 560), (100, 400, 140, 560), (160, 400, 200, 560)]
STORY_WORDS = [b'First frame', b'second frame', b'third frame']
WRAPPED = b'one two three four five six'
WRAPPED_LINES = [0, 8, 19]
GRADIENT_RECT = (520, 20, 620, 220)
HATCH_RECT = (520, 260, 620, 460)
# The preview: 200 x 100, red on the left half, blue on the right, a green band across rows 40..59.
PREVIEW_PIXELS = [[(0, 200, 0) if 40 <= y < 60 else ((220, 0, 0) if x < 100 else (0, 0, 220)) for x in range(200)]
                  for y in range(100)]
# The text styles: (name, colored, font, face, size, rgb).
STYLES = [(b'Heading', 1, 1, 1, 24, (65535, 0, 0)),
          (b'A style whose name runs past thirty-one characters', 0, 1, 0, 10, (0, 0, 0)),
          (b'Body', 0, 1, 2, 12, (0, 0, 0))]
# The plug-in records: (code, frame, the two values at +26 and +28, data bytes).
PLUGINS = [(b'grid', (20, 500, 40, 520), (12, 3), 0), (b'grid', (50, 500, 70, 520), (6, 6), 0),
           (b'CCir', (80, 500, 100, 520), (-5, 7), 0), (b'Cube', (110, 500, 130, 520), (0, 0), 64),
           (b'COLE', (140, 500, 160, 520), (0, 0), 0), (b'Ill1', (170, 500, 190, 520), (0, 0), 0),
           (b'Xyzw', (200, 500, 220, 520), (0, 0), 0)]
# The imported illustration's PostScript and its preview, 4 x 2: red, green, blue and white over black.
ILLUSTRATION_POSTSCRIPT = b'%!PS-Adobe-2.0 EPSF-2.0\n%%BoundingBox: 0 0 20 20\n0 0 20 20 rectfill\n'
ILLUSTRATION_PIXELS = [[(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)], [(0, 0, 0)] * 4]
# Foreign drawings: an object in the host's flattened form (a green square
# of its own 30 x 30 frame) and two metafiles, one of a red rectangle above a
# blue ellipse (the window 100 x 100) and one of a green triangle.
FOREIGN_FLAT = (710, 20, 770, 80)
# Curve texts: "Along" in blue 14-point DejaVu Sans on a path up and down across each frame.
CURVE_TEXTS = [(20, 20, 120, 300), (150, 20, 250, 300), (280, 20, 380, 300)]
FOREIGN_PAIR = (710, 120, 770, 220)
FOREIGN_ONE = (710, 260, 770, 320)
# Dimensions: a horizontal dimension of 200 points in its frame (top, left, bottom, right) and a dimension line
# (vertical, from left, to right).
DIMENSION_BOX = (600, 20, 660, 220)
DIMENSION_LINE = (700, 300, 450)
# Registration marks: 17 x 17 points and 40 x 40.
MARKS = [(40, 520, 57, 537), (80, 520, 120, 560)]
# A metafile with a word in it.
METAFILE_TEXT = (600, 300, 700, 400)
LINK_A = (720, 20, 760, 80)
LINK_B = (720, 200, 760, 260)
LINK_FROM, LINK_TO = (740, 80), (740, 200)  # (v, h): site 5 of A, site 3 of B
PARALLEL_BOX = (400, 340, 480, 480)
PARALLEL_POINTS = [(0, 0.5), (0.5, 1), (1, 0.5), (0.5, 0)]  # (v, h) fractions of the box
PARALLEL_LINE_BOX = (490, 340, 500, 480)
CLIP_BOX = (270, 340, 390, 480)
CLIP_DIAMOND = [(270, 410), (330, 480), (390, 410), (330, 340)]  # (v, h)
CLIP_RED = (270, 340, 330, 480)
CLIP_BLUE = (330, 340, 390, 480)
GRADIENT_START, GRADIENT_END = (65535, 0, 0), (0, 0, 65535)
# The hatches: (vx, vy, ox, oy) in points, line width, colour; the file's
# angle mode is set, so vx = 0 is 0 degrees and vy = 0 is 90.
HATCHES = [((0, 6, 0, 2), 1, (0, 0, 65535)), ((8, 8, 1, 1), 2, (65535, 0, 0)), ((5, 0, 1, 0), 1, (0, 32768, 0))]


def packbits_literals(data):
    out = bytearray()
    for at in range(0, len(data), 128):
        run = data[at:at + 128]
        out.append(len(run) - 1)
        out += run
    return bytes(out)


def compress_unit(plain, windows, version):
    """The compressed unit that answers one read of len(plain) bytes."""
    out = bytearray()
    packed = len(plain) >= 200
    if packed:
        out += bytes(30)
    trailing = windows and version > 106
    for at in range(0, len(plain), 120):
        chunk = bytearray(plain[at:at + 120])
        if trailing:
            chunk.append(0xEE)
        payload = bytearray(packbits_literals(bytes(chunk)))
        payload.append(sum(payload) & 0xFF)
        if packed:
            out.append(len(payload) + 1)
            out.append(0)
        else:
            out.append(len(payload))
        out += payload
    return bytes(out)


class Doc:
    def __init__(self, windows, bad):
        self.windows = windows
        self.bad = bad
        self.e = '<' if windows else '>'

    def p(self, fmt, *values):
        return struct.pack(self.e + fmt, *values)

    def extended(self, value):
        """An 80-bit extended real, reversed in a Macintosh file."""
        out = bytes(10)
        if value:
            m, e = math.frexp(abs(value))  # 0.5 <= m < 1
            out = struct.pack('<QH', int(m * 2 ** 64), (e - 1 + 16383) | (0x8000 if value < 0 else 0))
        return out if self.windows else out[::-1]

    def page_setup(self, i):
        """Page setup i: a rectangle, four 16.16 values (the second the 72-point base unit) and the unit text."""
        return (self.p('4h', 0, 0, 792 + i, 612) + self.p('4i', i << 16, 72 << 16, 0, 0) + bytes([2]) + b'in' +
                bytes(17))

    def bounds(self, top, left, bottom, right):
        if self.windows:
            return self.p('4h', left, top, right, bottom)
        return self.p('4h', top, left, bottom, right)

    def record(self, kind, rect=(0, 0, 0, 0), pen=(1, 1), mode=8, pen_pattern=1, fill_pattern=0, flags=0,
               data=(0, 0), params=(0, 0), dash=0, fill_link=0, link=0, color_pair=0, fore=(0, 0, 0),
               back=(65535, 65535, 65535), angle=0, code=b'\0\0\0\0', link2=0):
        r = self.bounds(*rect)
        r += bytes([kind, pen[0], pen[1], 0, 0, mode, pen_pattern, fill_pattern])
        r += self.p('H', flags) + self.p('2I', *data)
        r += self.p('10h', params[0], params[1], dash, 0, 0, fill_link, link, link2, 0, color_pair)
        r += self.p('6H', *fore, *back) + self.p('2h', angle, 0) + self.p('4H', 0, 0, 0, 0)
        r += self.p('3I', 0, 0, 0) + code
        assert len(r) == 86
        return r


def preview_bitmap(pixels):
    """A packed 24-bit bitmap: the info header, no colour table, rows bottom-up."""
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) // 4 * 4
    rows = b''.join(bytes(c for r, g, b in row for c in (b, g, r)).ljust(stride, b'\0') for row in reversed(pixels))
    return struct.pack('<3I2H6I', 40, width, height, 1, 24, 0, len(rows), 0, 0, 0, 0) + rows


def build(windows, compressed, bad, slides_wanted=False, fills=False, arrows=False, text=False, bitmaps=False,
          clip=False, preview=False, parallel=False, links=False, styles=False, plugins=False, foreign=False,
          curvetext=False, connectors=0, dimensions=False, marks=False, metatext=False, metadash=False,
          metaimage=False, story=False, metabrush=False):
    # metabrush 'device': the brushes of a device-dependent bitmap and of a hatch over a transparent background.
    d = Doc(windows, bad)
    version = (106 if preview else 105) if windows else 104
    data = bytearray(10 if windows else 0)
    records = [bytes(86)]

    def add_data(payload):
        offset = len(data)
        data.extend(payload)
        return offset, len(payload)

    def line_data(h1, v1, h2, v2):
        ends = d.p('4h', h1, v1, h2, v2) if windows else d.p('4h', v1, h1, v2, h2)
        return ends + bytes(8) + bytes(30)

    def points(pts):
        out = d.p('2I', 0, len(pts))
        for v, h in pts:
            out += d.p('2i', h << 16, v << 16) if windows else d.p('2i', v << 16, h << 16)
        return out

    def arrowhead(flags, ends=None):
        """A stored arrowhead: style, 20 degrees, 12 points, 3 per point of pen, its bar; then the ends."""
        a = d.p('4h', flags, 20, 12, 3) + d.p('i', 2 << 16) + d.p('h', 90) + d.p('2i', 1 << 16, 2 << 16)
        a += d.p('h', 0) + bytes([0, 12]) + d.p('i', 0)
        assert len(a) == 30
        return a + (d.p('H', ends) if ends is not None else b'')

    def illustration(frame):
        """EPSF data: the fixed part (its box in the file's order, font 0 of the table), the PostScript and, in
        Windows files, ILLUSTRATION_PIXELS as a 24-bit bitmap preview of its own layout."""
        preview = b''
        if windows:
            height, width = len(ILLUSTRATION_PIXELS), len(ILLUSTRATION_PIXELS[0])
            stride = (width * 3 + 3) // 4 * 4
            rows = b''.join(bytes(c for r, g, b in row for c in (b, g, r)).ljust(stride, b'\0')
                            for row in reversed(ILLUSTRATION_PIXELS))
            preview = struct.pack('<IHHI', 52, stride, 0, 0) + struct.pack('<3I2H6I', 40, width, height, 1, 24, 0,
                                                                        len(rows), 0, 0, 0, 0) + rows
        fonts = (d.p('2h', 7 if bad == 'illfont' else 0, 1) + d.p('2h', -1, 0) * 19)
        out = d.p('h', 3 if windows else 1) + d.bounds(*frame) + bytes(2)
        for text in (b'Old picture', b'Maker', b'Today'):
            out += bytes([len(text)]) + text + bytes(31 - len(text))
        out += bytes(74) + d.p('2I', len(ILLUSTRATION_POSTSCRIPT), len(preview)) + fonts
        assert len(out) == 270
        return out + ILLUSTRATION_POSTSCRIPT + preview

    def flattened_square():
        """The host's picture of a green square: its 32-byte header, then the object as the document file keeps it."""
        body = ('{"format":"lumaro-document","version":11,"inks":[{"color":{"components":[65535,0,65535,0],'
                '"model":"cmyk","tint":65535},"name":"","type":"solid"}],"strokes":[],'
                '"object":{"kind":4,"bounds":[0,0,30,30],"frame":[0,0,30,30],"fill":0}}').encode()
        magic = int.from_bytes(b'LMpc', 'big')
        return d.p('3I4iI', magic, 32, len(body), 0, 0, 30 << 16, 30 << 16, 0) + body

    def metafile(shapes, texts=(), lines=(), images=(), setup=()):
        """A metafile record's data: the 22-byte header (extents at +10 and +12, in 0.01 mm), then a 16-bit
        metafile of a 100 x 100 window playing the `setup` records, then drawing `shapes` (function, brush colour,
        points, and a hatch style, DIB pattern rows or ('device', rows) for a device-dependent bitmap's) without a
        pen, then
        `texts` (x, y of the top left, characters, height) in black, then `lines` (pen style, width, from, to)
        in black, then `images` (x, y, width, height, rows of (r, g, b) from the top) as 24-bit bitmaps."""
        records = [struct.pack('<IHH', 4, 0x0103, 8), struct.pack('<IHhh', 5, 0x020B, 0, 0),
                   struct.pack('<IHhh', 5, 0x020C, 100, 100),
                   struct.pack('<IHHhhI', 8, 0x02FA, 5, 0, 0, 0), struct.pack('<IHH', 4, 0x012D, 0)]
        records += setup
        for function, (r, g, b), pts, *brush in shapes:
            if brush and isinstance(brush[0], tuple):  # a device-dependent bitmap: 8 x 8 bits, rows of 2 bytes
                head = struct.pack('<HhhhBB4x18x', 0, 8, 8, 2, 1, 1)
                params = head + b''.join(struct.pack('<B1x', row) for row in brush[0][1])
                records.append(struct.pack('<IH', 3 + len(params) // 2, 0x01F9) + params)
            elif brush and isinstance(brush[0], int):  # a hatch style
                records.append(struct.pack('<IHHIH', 7, 0x02FC, 2, r | g << 8 | b << 16, brush[0]))
            elif brush:  # a one-bit pattern of 8 rows over the colour and white
                bits = b''.join(struct.pack('<B3x', row) for row in brush[0][::-1])
                dib = struct.pack('<IiiHHIIiiII', 40, 8, 8, 1, 1, 0, len(bits), 0, 0, 2, 0)
                dib += bytes((255, 255, 255, 0, b, g, r, 0)) + bits
                params = struct.pack('<HH', 5, 0) + dib
                records.append(struct.pack('<IH', 3 + len(params) // 2, 0x0142) + params)
            else:
                records.append(struct.pack('<IHHIH', 7, 0x02FC, 0, r | g << 8 | b << 16, 0))
            records.append(struct.pack('<IHH', 4, 0x012D, 1))
            if function == 0x0324:
                records.append(struct.pack('<IHh', 4 + 2 * len(pts), function, len(pts)) +
                               b''.join(struct.pack('<hh', x, y) for x, y in pts))
            else:
                (left, top), (right, bottom) = pts
                records.append(struct.pack('<IH4h', 7, function, bottom, right, top, left))
            records.append(struct.pack('<IHH', 4, 0x01F0, 1))
        for x, y, chars, height in texts:
            face = b'DejaVu Sans'.ljust(32, b'\0')
            font = struct.pack('<5h8B', -height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + face
            records.append(struct.pack('<IH', 3 + len(font) // 2, 0x02FB) + font)
            records.append(struct.pack('<IHH', 4, 0x012D, 1))
            records.append(struct.pack('<IHI', 5, 0x0209, 0))
            padded = chars + (b'\0' if len(chars) % 2 else b'')
            records.append(struct.pack('<IHh', 6 + len(padded) // 2, 0x0521, len(chars)) + padded +
                           struct.pack('<hh', y, x))
            records.append(struct.pack('<IHH', 4, 0x01F0, 1))
        for pen_style, width, (x0, y0), (x1, y1) in lines:
            records.append(struct.pack('<IHHhhI', 8, 0x02FA, pen_style, width, 0, 0))
            records.append(struct.pack('<IHH', 4, 0x012D, 1))
            records.append(struct.pack('<IHhh', 5, 0x0214, y0, x0))
            records.append(struct.pack('<IHhh', 5, 0x0213, y1, x1))
            records.append(struct.pack('<IHH', 4, 0x012D, 0))
            records.append(struct.pack('<IHH', 4, 0x01F0, 1))
        for x, y, width, height, rows in images:
            stride = (len(rows[0]) * 3 + 3) // 4 * 4
            bits = b''.join(b''.join(bytes((b, g, r)) for r, g, b in row).ljust(stride, b'\0') for row in rows[::-1])
            dib = struct.pack('<IiiHHIIiiII', 40, len(rows[0]), len(rows), 1, 24, 0, len(bits), 0, 0, 0, 0) + bits
            params = struct.pack('<IH8h', 0x00CC0020, 0, len(rows), len(rows[0]), 0, 0, height, width, y, x) + dib
            records.append(struct.pack('<IH', 3 + len(params) // 2, 0x0F43) + params)
        size = 0 if bad == 'metafilecut' else 3
        records.append(struct.pack('<IH', size, 0))
        body = b''.join(records)
        words = 9 + len(body) // 2
        header = struct.pack('<HHHIHIH', 1, 9, 0x0300, words, 2, max(len(x) // 2 for x in records), 0)
        return bytes(10) + struct.pack('<hh', 2000, 2000) + bytes(8) + header + body

    def group(members):
        return d.p('h', len(members)) + b''.join(d.p('h', m) for m in members)

    def style(colored, font, face, size, rgb):
        out = d.p('4h', colored, 0, 0, font) + bytes([face, 0]) + d.p('h', size) + d.p('3H', *rgb)
        out += d.p('6i', 0, 0, 0, 0, 0, 0) + d.p('i', 0) + d.p('2h', 0, 0)
        assert len(out) == 50
        return out

    bad_pattern = 9 if bad == 'pattern' else 3
    # 1 rectangle: pen and fill through colour pair 1 (blue, named yellow)
    records.append(d.record(4, RECT, pen=(2, 2), pen_pattern=1, fill_pattern=bad_pattern, color_pair=1,
                            data=add_data(bytes(8)) if bad == 'paint' else (0, 0)))
    # 2 oval: a 50 % pattern of black on red
    records.append(d.record(6, OVAL, pen_pattern=1, fill_pattern=2, back=(65535, 0, 0)))
    # 3 rounded rectangle, dashed
    records.append(d.record(5, ROUND, params=(20, 20), flags=0x1000, dash=1, pen_pattern=1,
                            fill_pattern=0))
    # 4 line, 3 points wide
    line_style = 5 if bad == 'kinds' else 0
    ends = line_data(*LINE[0], *LINE[1])
    if arrows:
        ends = ends[:16] + arrowhead(2)
    records.append(d.record(3, (300, 10, 350, 200), pen=(3, 3), params=(0, line_style | (2 if arrows else 0)),
                            data=add_data(ends)))
    # 5 closed triangle, filled
    records.append(d.record(9, (400, 200, 500, 320), flags=0x0001, fill_pattern=1, fore=(0, 32768, 0),
                            data=add_data(points(TRIANGLE))))
    # 6 arc
    records.append(d.record(7, ARC, params=(0, 90), pen_pattern=1,
                            data=add_data(arrowhead(0x1000, 1)) if arrows else (0, 0)))
    # 7 group of 8 and 9
    members = [8, 9] + ([7] if bad == 'cycle' else []) + ([300] if bad == 'member' else [])
    if bad == 'empty':
        members = []
    records.append(d.record(99, (420, 20, 470, 160), data=add_data(group(members))))
    records.append(d.record(4, GROUP_RECT, fill_pattern=1, fore=(0, 0, 65535)))
    records.append(d.record(6, GROUP_OVAL, fill_pattern=1, fore=(65535, 0, 0)))
    # 10 slide settings, in no layer's list: layer 1 is the master, 7 s a slide
    slides = d.p('H', 3) + d.p('i', 7 << 16) + bytes(12) if slides_wanted and not windows else b''
    # (Windows files keep them in the tag directory; there the record is text styles.)
    def style_data():
        out = d.p('2h', 0, len(STYLES) + (1 if bad == 'stylecut' else 0)) + bytes(4)
        for name, colored, font, face, size, rgb in STYLES:
            stored = name + b'\0' if windows else bytes([len(name)]) + name
            out += bytes(8) + style(colored, font, face, size, rgb) + bytes(14) + stored.ljust(64, b'\0')[:64]
        return out

    style_record = add_data(style_data()) if styles and windows else (0, 0)
    records.append(d.record(59, (0, 0, 0, 0), pen_pattern=0, code=b'styL' if windows else b'Peep',
                            data=add_data(slides) if slides else style_record))
    arrow_list = []
    if arrows:
        arrow_list = [len(records)]
        number = 1 if bad == 'arrownumber' else 0
        records.append(d.record(10, (600, 300, 650, 450), pen=(2, 2), flags=0x0800,
                                code=bytes([0, number]) + b'\0\0', data=add_data(points(POLYLINE))))

    def text_block(chars, runs, rotation=0, claimed=None, tabs=(), tab_bytes=None, lines=None, line_height=24,
                   link=b'', link_bytes=None):
        """The current layout: runs are (first, colored, font, face, size, rgb); tabs are (position in 16.16,
        kind, fill character) of the first tab list, whose stored size may be claimed as tab_bytes; lines are the
        starts of the lines the file broke the text into (one line by default), each line_height points high."""
        starts = lines if lines is not None else [0]
        padded = chars + (b'\0' if len(chars) % 2 else b'')
        table = d.p('2h', len(runs), len(runs)) + bytes(16)
        for i, run in enumerate(runs):
            table += d.p('I', run[0]) + d.p('h', i)
        table += d.p('I', len(chars)) + d.p('h', 0)
        styles = b''.join(style(*run[1:]) for run in runs)
        n = len(starts)
        lines = d.p('2i', line_height << 16, 0) * (n + 1)
        tab_list = b''.join(d.p('I', t[0]) + d.p('H', t[1] | t[2] << 8) for t in tabs)
        size = tab_bytes if tab_bytes is not None else len(tab_list)
        link_size = link_bytes if link_bytes is not None else len(link)
        layout = d.p('h', 2) + d.p('2i', 0, 2 if link else 0) + d.p('h', n)
        layout += d.p('7i', 4 * (n + 1), 2 * (n + 1), 4 * (n + 1), size, 0, link_size, 0) + bytes(120 - 40)
        assert len(layout) == 120
        after = lines + layout + b''.join(d.p('I', v) for v in starts + [len(chars)]) + bytes(2 * (n + 1))
        after += bytes(4 * (n + 1)) + tab_list + link
        head = d.p('h', 0) + bytes(2) + d.p('7h', 0, 0, 0, 0, 0, 28785, 0)
        head += d.p('I', claimed if claimed is not None else len(chars)) + d.p('2h', 0, rotation)
        head += d.p('3I', len(table), len(lines), len(styles))
        assert len(head) == 38
        return head + padded + table + styles + after

    def old_text_block(chars, font, size):
        table = d.p('2h', 1, 1) + bytes(16) + d.p('2h', 0, 0)
        style18 = d.p('4h', 0, 0, 0, font) + bytes([0, 0]) + d.p('h', size) + d.p('3H', 0, 0, 65535)
        head = d.p('h', 0) + bytes(2) + d.p('7h', 0, 0, 0, 0, 0, 0, 0) + d.p('I', len(chars)) + d.p('2h', 0, 0)
        head += d.p('3I', len(table), 0, 0)
        return head + chars + table + style18

    def windows_bitmap(pixels, depth):
        """A bitmap block: bits offset, four words, the info header, the colour table, rows bottom-up."""
        height, width = len(pixels), len(pixels[0])
        stride = (width * depth + 31) // 32 * 4
        table = b''
        if depth == 4:
            table = b''.join(struct.pack('<I', i * 17 * 0x10101) for i in range(16))
        elif depth == 8:
            table = b''.join(struct.pack('<I', i * 0x10101) for i in range(256))
        elif depth == 1:
            table = struct.pack('<2I', 0, 0xFFFFFF)
        rows = []
        for row in pixels:
            out = bytearray(stride)
            for x, (r, g, b) in enumerate(row):
                if depth == 24:
                    out[3 * x:3 * x + 3] = bytes([b, g, r])
                elif depth == 8:
                    out[x] = r
                elif depth == 4:
                    out[x // 2] |= (r // 17) << (0 if x % 2 else 4)
                elif depth == 1 and (r, g, b) != (255, 255, 255):
                    out[x // 8] |= 0x80 >> (x % 8)
            rows.append(bytes(out))
        stored_depth = {'depth2': 2, 'depth32': 32}.get(bad, depth) if pixels is RGB_PIXELS else depth
        claimed = height + 5 if bad == 'bitmaprows' and pixels is RGB_PIXELS else height
        offset = 52 + len(table)
        head = struct.pack('<I4h', offset, 0, 0, 0, 0)
        head += struct.pack('<3I2H6I', 40, width, claimed, 1, stored_depth, 0, 0, 0, 0, 0, 0)
        assert len(head) == 52
        return head + table + b''.join(reversed(rows))

    def mac_pixmap(pixels, depth):
        height, width = len(pixels), len(pixels[0])
        row_bytes = ((width * depth + 15) // 16) * 2
        out = b''
        for row in pixels:
            line = bytearray(row_bytes)
            for x, (r, g, b) in enumerate(row):
                if depth == 32:
                    line[4 * x:4 * x + 4] = bytes([0, r, g, b])
                elif depth == 8:
                    line[x] = r
                elif (r, g, b) != (255, 255, 255):
                    line[x // 8] |= 0x80 >> (x % 8)
            out += bytes(line)
        return out, row_bytes

    picture_list = []
    if bitmaps:
        for frame, pixels, win_depth, mac_depth in BITMAPS:
            red = pixels[0][0] == (255, 0, 0) and win_depth == 1
            fore = (65535, 0, 0) if red else (0, 0, 0)
            if windows:
                picture_list.append(len(records))
                records.append(d.record(55, frame, fore=fore, data=add_data(windows_bitmap(pixels, win_depth))))
            elif mac_depth is not None:
                block, row_bytes = mac_pixmap(pixels, mac_depth)
                depth = {'depth2': 2, 'depth32': 32}.get(bad, mac_depth) if pixels is RGB_PIXELS else mac_depth
                if bad == 'bitmaprows' and pixels is RGB_PIXELS:
                    block = block[:len(block) // 2]
                # A pixel map has a pixel a point.
                top, left = frame[:2]
                picture_list.append(len(records))
                records.append(d.record(55, (top, left, top + len(pixels), left + len(pixels[0])), fore=fore,
                                        params=(depth, 0), dash=row_bytes, data=add_data(block)))

    text_list = []
    if text:
        first = len(records)
        hello = text_block(b'Hello world', [(0, 1, 1, 0, 24, (65535, 0, 0)), (6, 0, 2, 1, 18, (0, 0, 0))],
                           claimed=100000 if bad == 'textcount' else None,
                           tabs=[(72 << 16, 0, 0), (144 << 16 | 0x8000, 2, ord('.'))],
                           tab_bytes=100000 if bad == 'tabsize' else None)
        records.append(d.record(2, TEXT_HELLO, pen=(0, 0), mode=1, data=add_data(hello)))
        records.append(d.record(2, TEXT_TURNED, pen=(0, 0), mode=1,
                                data=add_data(text_block(b'Turned', [(0, 0, 1, 0, 12, (0, 0, 0))], rotation=90))))
        records.append(d.record(2, TEXT_OLD, pen=(0, 0), mode=1, data=add_data(old_text_block(b'Old style', 1, 14))))
        text_list = [first, first + 1, first + 2]
        if text == 'wrapped':
            records.append(d.record(2, TEXT_WRAPPED, pen=(0, 0), mode=1,
                                    data=add_data(text_block(WRAPPED, [(0, 0, 1, 0, 12, (0, 0, 0))],
                                                             lines=WRAPPED_LINES, line_height=20))))
            text_list.append(first + 3)
    story_layer = []
    if story:
        # A story of three frames, each naming its neighbours in its link's
        # tail: the first and last links without points (the tail at 20),
        # the middle one with three points (the tail after them, at 44).
        first = len(records)
        numbers = [first, first + 1, first + 2]
        for i, (frame, words) in enumerate(zip(STORY_FRAMES, STORY_WORDS)):
            previous = numbers[i - 1] if i > 0 else 0
            following = numbers[i + 1] if i < 2 else 0
            if bad == 'storyself' and i == 0:
                following = numbers[0]
            with_points = i == 1
            head = d.p('h', 3 if with_points else 2) + bytes(4) + d.p('h', 0) + d.p('2i', 0, 0)
            head += d.p('2h', 3 if with_points else 2, 0)
            points = d.p('6i', 0, 0, 100 << 16, 40 << 16, 50 << 16, 20 << 16) if with_points else b''
            tail = d.p('3h', 0, previous, following) + bytes((44 if with_points else 24) - 6)
            link = head + points + tail
            assert len(link) == (88 if with_points else 44)
            block = text_block(words, [(0, 0, 1, 0, 12, (0, 0, 0))], link=link,
                               link_bytes=40 if bad == 'storytail' and with_points else None)
            records.append(d.record(2, frame, pen=(0, 0), mode=1, data=add_data(block)))
        story_layer = numbers
    curve_layer = []
    if curvetext:
        # Three curve texts along paths of three points, their text and path records listed on no layer.
        for i, frame in enumerate(CURVE_TEXTS):
            top, left, bottom, right = frame
            first = len(records)
            text_link = 0 if bad == 'curvenotext' and i == 0 else first + 1
            records.append(d.record(52, frame, code=b'LmTe', link=text_link, link2=first + 2))
            words = text_block(b'Along', [(0, 1, 1, 0, 14, (0, 0, 65535))])
            records.append(d.record(2, (top, left, top + 20, left + 60), pen=(0, 0), mode=1, data=add_data(words)))
            path = [(bottom, left), (top, (left + right) // 2), (bottom, right)]
            records.append(d.record(9, frame, fore=(65535, 0, 0), data=add_data(points(path))))
            curve_layer.append(first)
    fill_layer = []
    if fills:
        first = len(records)
        # first: the gradient rectangle, first + 1 its gradient record
        records.append(d.record(4, GRADIENT_RECT, fill_pattern=1, fill_link=first + 1))
        gradient = d.p('H', 1) + d.p('3H', *GRADIENT_START) + bytes(8) + bytes(30)
        gradient += d.p('H', 1) + d.p('3H', *GRADIENT_END) + bytes(8) + bytes(30)
        gradient += d.p('6h', 3, 2, 1, 1, 2, 0) + d.p('4h', 0, 0, 0, 0) + bytes(14)
        assert len(gradient) == 126
        if bad == 'gradientcut':
            gradient = gradient[:100]
        records.append(d.record(52, GRADIENT_RECT, code=b'ObFl', data=add_data(gradient)))
        # first + 2: the hatched rectangle, first + 3.. its chain
        records.append(d.record(4, HATCH_RECT, fill_pattern=0, fill_link=first + 3))
        for i, ((vx, vy, ox, oy), width, colour) in enumerate(HATCHES):
            last = i == len(HATCHES) - 1
            following = (first + 3 if bad == 'hatchloop' else 0) if last else first + 4 + i
            hatch = d.p('4i', vx << 16, vy << 16, ox << 16, oy << 16) + d.p('h', 0) + bytes(56) + bytes(4)
            assert len(hatch) == 78
            records.append(d.record(52, HATCH_RECT, pen=(width, width), fore=colour, fill_link=following,
                                    code=b'HATC', data=add_data(hatch)))
        # The gradient record is listed, as saves list it; the hatches are not.
        fill_layer = [first, first + 1, first + 2]
    clip_layer = []
    if clip:
        first = len(records)
        clip_layer = [first]
        members = [first + 1, first + 2, first + 3, first + 4]
        records.append(d.record(99, CLIP_BOX, flags=0x0010, data=add_data(group(members))))
        for n in range(2):
            # The holder gives no pen; the clip path's own pattern is replaced by the holder's.
            records.append(d.record(9, CLIP_BOX, flags=0x0001, pen_pattern=0, fill_pattern=1 if n == 0 else 0,
                                    fore=(0, 65535, 0), data=add_data(points(CLIP_DIAMOND + CLIP_DIAMOND[:1]))))
        records.append(d.record(4, CLIP_RED, pen_pattern=0, fill_pattern=0, fore=(65535, 0, 0)))
        records.append(d.record(4, CLIP_BLUE, pen_pattern=0, fill_pattern=0, fore=(0, 0, 65535)))
    parallel_layer = []
    if parallel:
        def color_entry(rgb, cmyk):
            return d.p('H', 0) + d.p('3H', *rgb) + d.p('4H', *cmyk) + bytes(30)

        def line_entry(side, width, offset, rgb, cmyk):
            if windows:
                e = d.p('h', side) + bytes(2) + d.p('2i', width << 16, width << 16) + d.p('i', offset << 16)
                e += color_entry(rgb, cmyk)
                e += bytes(124 - len(e)) + d.p('H', 0) + bytes(56)
                return e.ljust(182, b'\0')
            e = d.p('h', side) + bytes(2) + d.p('h', width) + d.p('i', offset << 16) + color_entry(rgb, cmyk)
            e += bytes(110 - len(e)) + d.p('H', 0) + bytes(56)
            return e + d.p('3h', width, 0, 0)

        def paln(count, mode, lines, ends=(0, 0, 0, 0)):
            head = d.p('5h', count, mode, len(lines), 0, 0) + d.p('h', 1) + d.p('4i', *(int(f * 65536) for f in ends))
            head = (bytes(2) + head) if windows else head
            return head + bytes((30 if windows else 28) - len(head)) + b''.join(lines)

        blue, red = ((0, 0, 65535), (65535, 65535, 0, 0)), ((65535, 0, 0), (0, 65535, 65535, 0))
        path = paln(len(PARALLEL_POINTS), 5, [line_entry(1, 1, o, *blue) for o in (0, 2, 6)])
        path += b''.join(d.p('2i', int(v * 65536), int(h * 65536)) for v, h in PARALLEL_POINTS)
        if bad == 'parallelcut':
            path = path[:-6]
        parallel_layer = [len(records), len(records) + 1]
        records.append(d.record(52, PARALLEL_BOX, fill_pattern=1, fore=(0, 0, 65535), dash=1, code=b'Paln',
                                data=add_data(path)))
        single = paln(0, 0, [line_entry(1, 2, 0, *red)], ends=(0.5, 0, 0.5, 1))
        records.append(d.record(52, PARALLEL_LINE_BOX, fill_pattern=1, fore=(65535, 0, 0), dash=1, code=b'Paln',
                                data=add_data(single)))
    plugin_layer = []
    if plugins:
        for code, frame, values, size in PLUGINS:
            if plugins == 'illustration' and code != b'Ill1':
                continue
            if code == b'Cube' and bad == 'cubecut':
                size = 10
            plugin_layer.append(len(records))
            payload = illustration(frame) if code == b'Ill1' else bytes(range(size))
            records.append(d.record(52, frame, params=values, code=code,
                                    data=add_data(payload) if payload else (0, 0)))
    foreign_layer = []
    if foreign:
        foreign_layer = [len(records), len(records) + 1, len(records) + 2]
        records.append(d.record(18, FOREIGN_FLAT, data=add_data(flattened_square())))
        pair = metafile([(0x041B, (255, 0, 0), ((0, 0), (100, 50))), (0x0418, (0, 0, 255), ((0, 50), (100, 100)))])
        records.append(d.record(19, FOREIGN_PAIR, data=add_data(pair)))
        records.append(d.record(19, FOREIGN_ONE, data=add_data(metafile([(0x0324, (0, 160, 0),
                                                                            ((50, 0), (100, 100), (0, 100)))]))))
    dimension_layer = []
    if dimensions:
        dimension_layer = [len(records), len(records) + 1]

        def fract(x):
            return int(x * (1 << 30))

        # A horizontal dimension: the measured points at the frame's bottom corners, the line a fifth down.
        spots = [(1.0, 0.0), (1.0, 1.0), (0.2, 0.5), (0.2, 0.5)] + [(0.5, 0.5)] * 8
        stored = d.p('h', 1) + b''.join(d.p('2i', fract(v), fract(h)) for v, h in spots)
        stored += d.p('2i', 0, 1) + bytes(8 * 5) + d.p('h', 0)
        stored += d.p('2h', 0, 12) + arrowhead(2)
        label = bytes([1]) + b'"'
        stored += d.p('9h', 1, 1, 0, 1, 1, 1, 0, 3, 1) + d.p('2i', 1 << 15, -(1 << 15)) + d.p('h', 1)
        stored += label.ljust(20, b'\0') + d.p('2i', 1 << 16, 72 << 16) + d.p('h', 0) + d.p('2i', 1 << 16, 1 << 16)
        stored += d.p('12i', 100 << 16, 100 << 16, 4096, 4096, 4096, 8192, 16384, 4096, 8192, 16384, 0, 0)
        stored += d.p('h', 1) + b'ANSI'.ljust(20, b'\0') + bytes(2)
        font = b'DejaVu Sans'
        stored += (bytes([len(font)]) + font).ljust(64, b'\0')
        assert len(stored) == 384, len(stored)
        records.append(d.record(52, DIMENSION_BOX, code=b'DIMN', data=add_data(stored)))
        # A line of a dimension style, arrowheads at both ends.
        records.append(d.record(3, (DIMENSION_LINE[0], DIMENSION_LINE[1], DIMENSION_LINE[0], DIMENSION_LINE[2]),
                                params=(0, 7), data=add_data(line_data(DIMENSION_LINE[1], DIMENSION_LINE[0],
                                                                       DIMENSION_LINE[2], DIMENSION_LINE[0])[:16]
                                                             + arrowhead(1))))
    metatext_layer = []
    if metatext:
        # A metafile of a blue rectangle across its top and the word "Label" below it.
        metatext_layer.append(len(records))
        records.append(d.record(19, METAFILE_TEXT, data=add_data(
            metafile([(0x041B, (0, 0, 255), ((0, 0), (100, 30)))], texts=[(10, 50, b'Label', 30)]))))
    metadash_layer = []
    if metadash:
        # A metafile of a dashed line above a solid one, both 4 units wide.
        metadash_layer.append(len(records))
        records.append(d.record(19, METAFILE_TEXT, data=add_data(
            metafile([], lines=[(1, 4, (0, 30), (100, 30)), (0, 4, (0, 70), (100, 70))]))))
    metaimage_layer = []
    if metaimage:
        # A metafile of a bitmap of four colours over its whole window.
        metaimage_layer.append(len(records))
        # Mirrored: drawn from the window's right edge with a negative width.
        x, width = (100, -100) if metaimage == 'mirror' else (0, 100)
        pixels = [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 255)]]
        if metaimage == 'grey':
            pixels = [[(v, v, v) for v in row] for row in ((0, 85), (170, 255))]
        records.append(d.record(19, METAFILE_TEXT, data=add_data(metafile([], images=[(x, 0, width, 100, pixels)]))))
    metabrush_layer = []
    if metabrush:
        # A metafile of two rectangles: the left filled with a blue cross
        # hatch, the right with a red and white checkerboard pattern brush.
        metabrush_layer.append(len(records))
        squares = [0xF0] * 4 + [0x0F] * 4
        if metabrush == 'device':
            setup = [struct.pack('<IHI', 5, 0x0201, 0xFFFFFF), struct.pack('<IHI', 5, 0x0209, 0x00FF00),
                     struct.pack('<IHH', 4, 0x0102, 1)]
            shapes = [(0x041B, (255, 0, 0), ((0, 0), (100, 100))), (0x041B, (0, 0, 255), ((0, 0), (50, 100)), 4),
                      (0x041B, (0, 0, 0), ((50, 0), (100, 100)), ('device', squares))]
        else:
            setup = []
            shapes = [(0x041B, (0, 0, 255), ((0, 0), (50, 100)), 4),
                      (0x041B, (255, 0, 0), ((50, 0), (100, 100)), squares)]
        records.append(d.record(19, METAFILE_TEXT, data=add_data(metafile(shapes, setup=setup))))
    mark_layer = []
    if marks:
        # Registration marks, kept as the mark's place only: one about its own size, one larger.
        for frame in MARKS:
            mark_layer.append(len(records))
            records.append(d.record(4, frame, code=b'regP'))
    link_layer = []
    if links:
        a, b, connector = len(records), len(records) + 1, len(records) + 2
        stray = len(records) + 5

        def attachments(site, second=False):
            stored = site << 8 if not windows else site
            if not second:
                return d.p('5h', 1, 0, connector, stored, 0)
            # Another connector's entry first, this one's after it.
            count = 4 if bad == 'linkcount' else 2
            return d.p('5h', count, 0, 99, 7 << 8 if not windows else 7, 0) + d.p('3h', connector, stored, 0)

        records.append(d.record(4, LINK_A, fill_pattern=1, fore=(0, 0, 65535), fill_link=connector + 1))
        records.append(d.record(4, LINK_B, fill_pattern=1, fore=(0, 0, 65535), fill_link=connector + 2))
        ends = {'linkend': (a, 300), 'linkself': (a, connector), 'linkgroup': (a, 7), 'linkstray': (a, stray)}
        first, second = ends.get(bad, (a, b))
        values = d.p('8i', LINK_FROM[0] << 16, LINK_FROM[1] << 16, LINK_TO[0] << 16, LINK_TO[1] << 16,
                     LINK_FROM[0] << 16, LINK_FROM[1] << 16, LINK_TO[0] << 16, LINK_TO[1] << 16)
        link_data = values + d.p('4h', connector, first, second, 4) + bytes(4) + bytes(92)
        assert len(link_data) == 136
        # With --arrows the connector says it has arrowheads: its table number is its code's 'nk'.
        records.append(d.record(52, (LINK_FROM[0] - 2, LINK_FROM[1], LINK_TO[0] + 2, LINK_TO[1]), pen=(2, 2),
                                flags=0x0800 if arrows else 0, code=b'OLnk', data=add_data(link_data)))
        records.append(d.record(52, LINK_A, code=b'OLnk', data=add_data(attachments(5))))
        records.append(d.record(52, LINK_B, code=b'OLnk', data=add_data(attachments(3, second=True))))
        # A rectangle with a list of its own that no layer names.
        records.append(d.record(4, LINK_B, fill_pattern=1, fill_link=connector + 2))
        link_layer = [a, b, connector]
    for i in range(connectors):
        # Pairs of small squares, each pair joined by a connector, five records a pair.
        a = len(records)
        top, left = 20 + (i // 50) * 6, 10 + (i % 50) * 10
        boxes = ((top, left, top + 4, left + 3), (top, left + 6, top + 4, left + 9))
        records.append(d.record(4, boxes[0], fill_pattern=1, fill_link=a + 3))
        records.append(d.record(4, boxes[1], fill_pattern=1, fill_link=a + 4))
        ends = d.p('8i', *([(top + 2) << 16, (left + 3) << 16, (top + 2) << 16, (left + 6) << 16] * 2))
        records.append(d.record(52, (top + 1, left + 3, top + 3, left + 6), code=b'OLnk',
                                data=add_data(ends + d.p('4h', a + 2, a, a + 1, 0) + bytes(96))))
        for site, box in zip((5, 3), boxes):
            records.append(d.record(52, box, code=b'OLnk',
                                    data=add_data(d.p('5h', 1, 0, a + 2, site if windows else site << 8, 0))))
        link_layer += [a, a + 1, a + 2]
    if styles and not windows:
        records.append(d.record(59, (0, 0, 0, 0), pen_pattern=0, code=b'styL', data=add_data(style_data())))
    object_count = len(records)

    if windows:
        table = bytearray()
        for n, r in enumerate(records):
            at = (n // 762) * 65536 + (n % 762) * 86
            table += bytes(at - len(table)) + r
        segment_table = d.p('4I', 0, 1, len(data), 0)
        object_data = segment_table + bytes(data)
        segment_count = 1
    else:
        table = b''.join(records)
        object_data = bytes(data)
        segment_count = 0

    layers = [(b'Shapes', [1, 2, 3, 4], None), (b'Details', [5, 6, 7] + arrow_list, (0, 0, 65535))]
    if fill_layer:
        layers.append((b'Fills', fill_layer, None))
    if text_list:
        layers.append((b'Words', text_list, None))
    if picture_list:
        layers.append((b'Pictures', picture_list, None))
    if clip_layer:
        layers.append((b'Clipped', clip_layer, None))
    if parallel_layer:
        layers.append((b'Parallel', parallel_layer, None))
    if link_layer:
        layers.append((b'Linked', link_layer, None))
    if plugin_layer:
        layers.append((b'Plugins', plugin_layer, None))
    if foreign_layer:
        layers.append((b'Foreign', foreign_layer, None))
    if curve_layer:
        layers.append((b'Curved', curve_layer, None))
    if story_layer:
        layers.append((b'Story', story_layer, None))
    if dimension_layer:
        layers.append((b'Dimensions', dimension_layer, None))
    if mark_layer:
        layers.append((b'Marks', mark_layer, None))
    if metatext_layer:
        layers.append((b'Metafile words', metatext_layer, None))
    if metadash_layer:
        layers.append((b'Metafile pens', metadash_layer, None))
    if metaimage_layer:
        layers.append((b'Metafile images', metaimage_layer, None))
    if metabrush_layer:
        layers.append((b'Metafile brushes', metabrush_layer, None))
    layer_records, layer_lists = b'', []
    for name, entries, color in layers:
        lst = d.p('h', 0) + b''.join(d.p('h', e) for e in entries)
        rec = d.p('I', len(lst)) + d.p('h', len(entries) + 1) + bytes([0, 1, 1, 0])
        rec += d.p('3h', 1 if color else 0, 0, 0) + d.p('3H', *(color or (0, 0, 0)))
        rec += bytes([len(name)]) + name + bytes(19 - len(name))
        assert len(rec) == 42
        layer_records += rec
        layer_lists.append(lst)

    if windows:
        scales = b''
        for name, a in ((b'Half', 0x8000), (b'Double', 0x20000)):
            s = d.p('2i', 0, 0) + d.p('2i', a, a) + bytes(16) + bytes([len(name)]) + name
            scales += s + bytes(52 - len(s))
    else:
        scales = b''
        ratio_b = 0 if bad == 'ratio' else 4
        for name, ratio in ((b'Four times', -4), (b'Quarter', ratio_b)):
            s = d.p('2h', 0, 0) + d.p('h', ratio) + bytes([len(name)]) + name
            scales += s + bytes(26 - len(s))

    # Curve texts draw their paths in pattern 20: the file then holds 24.
    pattern_count = 24 if curvetext else 4
    patterns = d.p('h', pattern_count) + b'\xff' * 8 + bytes([0xAA, 0x55] * 4) + bytes(8) * 22
    patterns = patterns[:pattern_count * 8]
    color_table = b''.join(d.p('3H', i * 257, i * 257, i * 257) for i in range(256))

    dash = d.p('H', 2) + d.p('14i', 6 << 16, 3 << 16, *([0] * 12)) + bytes(2)
    name = b'PANTONE Process Yellow CHC'
    entries = d.p('H', 0) + d.p('3H', 0, 0, 65535) + d.p('4H', 65535, 65535, 0, 0) + bytes(30)
    entries += d.p('H', 0x2000) + d.p('3H', 65535, 65535, 0) + d.p('4H', 0, 0, 65535, 0)
    entries += bytes([len(name)]) + name + bytes(29 - len(name))
    pairs = d.p('2I', 1, 2)
    # The arrowhead table: one 34-byte entry, a notched head at both ends.
    table_arrows = arrowhead(3, 3) + bytes(2) if arrows else b''
    fonts = b''
    if text or plugins or curvetext:
        for n, font in enumerate((b'DejaVu Sans', b'DejaVu Serif')):
            entry = d.p('2h', n + 1, 0) + bytes([len(font)]) + font
            fonts += entry + bytes(132 - len(entry))
    clusters = [dash, entries, table_arrows, pairs, fonts, b'']

    record = bytearray(2100)

    def put16(at, v):
        record[at:at + 2] = d.p('h', v)

    def put32(at, v):
        record[at:at + 4] = d.p('I', v)

    put32(0, segment_count)
    # Rulers and grid: a 72-point unit, a grid factor of 1/4, the grid on,
    # shown and snapped to; guides at 72 and 144 across (the third slot 0
    # ends the list) and at 100 down; the second of six page setups.
    record[8:18] = d.extended(9.0)
    record[86:96] = d.extended(0.25)
    record[118:128] = d.extended(1.0)
    record[22:25] = bytes([2, 5, 6])
    put16(30, 7)
    setups = [d.page_setup(i) for i in range(6)]
    record[1126:1170] = setups[1]
    put16(1358, 3)
    put16(1360, 1)
    record[1362:1362 + 264] = b''.join(setups)
    record[1626:1633] = bytes([6]) + b'Inches'
    for at, guides in ((1766, (72, 144, 0, 300)), (1894, (100,))):
        for i, g in enumerate(guides):
            put32(at + 4 * i, g << 16)
    put16(2038, 3)
    put16(2098, 1)
    put16(112, pattern_count)
    put16(144, -1)
    page_w, page_h = (PAGE_H, PAGE_W) if bad == 'landscape' else (PAGE_W, PAGE_H)
    put16(146, page_w)
    put16(148, page_h)
    put16(170, object_count)
    put16(208, len(layers))
    if bad == 'scale75' and not windows:
        put16(74, 1)  # the byte at 74 once the 16-bit field is read
    if windows:
        put32(2048, page_w << 16)
        put32(2052, page_h << 16)

    units_head = [bytes(table), segment_table if windows else object_data]
    units = list(units_head)
    header = d.p('4i', len(table), len(units_head[1]), len(layer_records), len(scales)) + d.p('9i', *([0] * 9))
    if windows:
        header += bytes([1, version, 1 if compressed else 0, 0])
    else:
        header += d.p('2h', version, 2 if compressed else 0)

    if windows:
        units.append(bytes(data))
    units.append(layer_records)
    units += layer_lists
    units += [scales, patterns, color_table, bytes(96), bytes(486), bytes(350)]
    units.append(d.p('10I', *[len(c) for c in clusters], 0, 0, 0, 0))
    units += clusters
    out = bytearray(header)
    if windows and version > 105:
        picture = preview_bitmap(PREVIEW_PIXELS) if preview else b''
        claimed = len(picture) + 1000000 if bad == 'previewlong' else len(picture)
        out += struct.pack('<I', claimed) + picture
    if windows:
        out += bytes(128)
    out += bytes(record) + bytes(48)
    for unit in units:
        if len(unit) == 0:
            continue
        out += compress_unit(unit, windows, version) if compressed else unit
    if windows:
        directory, heap = b'', b''
        if slides_wanted:
            heap = struct.pack('<H', 0) + struct.pack('<i', 7 << 16) + struct.pack('<HH', 1, 1) + bytes(12)
            directory = b'PeepData' + struct.pack('<h', 1) + bytes(28) + struct.pack('<I', 0) + bytes(22)
            assert len(directory) == 64
        for part in (directory, heap):
            out += struct.pack('<I', len(part))
            if part:
                out += compress_unit(part, windows, version) if compressed else part
    if bad == 'truncate':
        out = out[:len(out) * 2 // 3]
    return bytes(out)


def draw(path, links=False, full=False):
    """The page as the imported shapes should show: fills, then pens; with full, also what --fills --arrows
    --text --bitmaps add: the gradient, the hatches, the texts, the bitmaps and the arrowheads."""
    import cairo
    import math
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, 612, 792)
    c = cairo.Context(surface)
    c.set_source_rgb(1, 1, 1)
    c.paint()

    def box(r):
        c.rectangle(r[1], r[0], r[3] - r[1], r[2] - r[0])

    def oval(r):
        c.save()
        c.translate((r[1] + r[3]) / 2, (r[0] + r[2]) / 2)
        c.scale((r[3] - r[1]) / 2, (r[2] - r[0]) / 2)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()

    def paint(fill, pen, width=1, dash=None):
        if fill:
            c.set_source_rgb(*fill)
            c.fill_preserve()
        c.set_dash(dash or [])
        if pen:
            c.set_source_rgb(*pen)
            c.set_line_width(width)
            c.stroke()
        c.new_path()

    box(RECT)
    paint((1, 1, 0), (0, 0, 1), 2)
    oval(OVAL)  # half black, half red dots
    paint((0.5, 0, 0), (0, 0, 0))
    t, l, b, r = ROUND
    c.new_sub_path()
    for cx, cy, a in ((r - 10, t + 10, -90), (r - 10, b - 10, 0), (l + 10, b - 10, 90), (l + 10, t + 10, 180)):
        c.arc(cx, cy, 10, math.radians(a), math.radians(a + 90))
    c.close_path()
    paint(None, (0, 0, 0), 1, [6, 3])
    c.move_to(*LINE[0])
    c.line_to(*LINE[1])
    paint(None, (0, 0, 0), 3)
    c.move_to(TRIANGLE[0][1], TRIANGLE[0][0])
    for v, h in TRIANGLE[1:]:
        c.line_to(h, v)
    c.close_path()
    paint((0, 0.5, 0), (0, 0.5, 0))
    # The arc: a quarter of the oval in its box, clockwise from 12 o'clock.
    t, l, b, r = ARC
    c.save()
    c.translate((l + r) / 2, (t + b) / 2)
    c.scale((r - l) / 2, (b - t) / 2)
    c.arc(0, 0, 1, -math.pi / 2, 0)
    c.restore()
    paint(None, (0, 0, 0))
    box(GROUP_RECT)
    paint((0, 0, 1), (0, 0, 1))
    oval(GROUP_OVAL)
    paint((1, 0, 0), (1, 0, 0))
    if full:
        draw_full(c)
    if links:
        for r in (LINK_A, LINK_B):
            box(r)
            paint((0, 0, 1), (0, 0, 1))
        c.move_to(LINK_FROM[1], LINK_FROM[0])
        c.line_to(LINK_TO[1], LINK_TO[0])
        paint(None, (0, 0, 0), 2)
    surface.write_to_png(path)


def draw_full(c):
    """The objects of --fills --arrows --text --bitmaps, drawn as the file describes them."""
    import cairo
    # Each bitmap, a pixel to a cell of its frame.
    for (t, l, b, r), pixels, _, _ in BITMAPS:
        ch, cw = (b - t) / len(pixels), (r - l) / len(pixels[0])
        for y, row in enumerate(pixels):
            for x, rgb in enumerate(row):
                c.rectangle(l + x * cw, t + y * ch, cw, ch)
                c.set_source_rgb(*(v / 255 for v in rgb))
                c.fill()
    # The gradient, red at the left to blue at the right, and its pen.
    t, l, b, r = GRADIENT_RECT
    ramp = cairo.LinearGradient(l, 0, r, 0)
    ramp.add_color_stop_rgb(0, 1, 0, 0)
    ramp.add_color_stop_rgb(1, 0, 0, 1)
    c.rectangle(l, t, r - l, b - t)
    c.set_source(ramp)
    c.fill_preserve()
    c.set_source_rgb(0, 0, 0)
    c.set_line_width(1)
    c.stroke()
    # The hatches: blue across every 6 points from 2 below the top, red up at 45 degrees every 5.66 points,
    # green down every 5 points from 1 right of the left; lines crossing the rectangle, clipped to it.
    t, l, b, r = HATCH_RECT
    c.save()
    c.rectangle(l, t, r - l, b - t)
    c.clip()
    for angle, spacing, offset, width, rgb in ((0, 6, 2, 1, (0, 0, 1)), (45, 8 / math.sqrt(2), -2 / math.sqrt(2), 2,
                                                                          (1, 0, 0)), (90, 5, 1, 1, (0, 0.5, 0))):
        a = math.radians(angle)
        dv, dh = -math.sin(a), math.cos(a)
        nv, nh = dh, -dv
        reach = (b - t) + (r - l)
        c.set_source_rgb(*rgb)
        c.set_line_width(width)
        for k in range(-200, 200):
            across = offset + k * spacing
            cv, ch = t + nv * across, l + nh * across
            c.move_to(ch - dh * reach, cv - dv * reach)
            c.line_to(ch + dh * reach, cv + dv * reach)
        c.stroke()
    c.restore()
    c.rectangle(l, t, r - l, b - t)
    c.set_source_rgb(0, 0, 0)
    c.set_line_width(1)
    c.stroke()

    def text(runs, left, top):
        c.move_to(left, top + max(size for _, _, size, _, _ in runs) * 0.93)
        for chars, family, size, bold, rgb in runs:
            c.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                               cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
            c.set_font_size(size)
            c.set_source_rgb(*rgb)
            c.show_text(chars)
    text([('Hello ', 'DejaVu Sans', 24, False, (1, 0, 0)), ('world', 'DejaVu Serif', 18, True, (0, 0, 0))],
         TEXT_HELLO[1], TEXT_HELLO[0])
    text([('Old style', 'DejaVu Sans', 14, False, (0, 0, 0))], TEXT_OLD[1], TEXT_OLD[0])
    # The turned text: its frame turned a quarter round its middle, reading down.
    t, l, b, r = TEXT_TURNED
    c.save()
    c.translate((l + r) / 2, (t + b) / 2)
    c.rotate(math.pi / 2)
    text([('Turned', 'DejaVu Sans', 12, False, (0, 0, 0))], -(r - l) / 2, -(b - t) / 2)
    c.restore()
    # The polyline: one cubic segment (points (v, h)), 2 points wide.
    (v0, h0), (v1, h1), (v2, h2), (v3, h3) = POLYLINE
    c.move_to(h0, v0)
    c.curve_to(h1, v1, h2, v2, h3, v3)
    c.set_source_rgb(0, 0, 0)
    c.set_line_width(2)
    c.stroke()

    def head(tip, towards, length, notched):
        """An arrowhead of 20 degrees at tip (h, v), its shaft coming from towards."""
        back = math.atan2(towards[1] - tip[1], towards[0] - tip[0])
        side = length / math.cos(math.radians(10))
        p1 = (tip[0] + side * math.cos(back - math.radians(20)), tip[1] + side * math.sin(back - math.radians(20)))
        p2 = (tip[0] + side * math.cos(back + math.radians(20)), tip[1] + side * math.sin(back + math.radians(20)))
        c.move_to(*tip)
        c.line_to(*p1)
        if notched:
            m = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2)
            depth = max(math.hypot(m[0] - tip[0], m[1] - tip[1]) / 2, 1)
            c.line_to(tip[0] + depth * math.cos(back), tip[1] + depth * math.sin(back))
        c.line_to(*p2)
        c.close_path()
        c.fill()
    # The line's triangle at its start (pen 3: 18 points), the polyline's notched heads (pen 2: 15 points)
    # and the arc's dot at its start (pen 1: a radius of 12).
    head(LINE[0], LINE[1], 18, False)
    head((h0, v0), (h1, v1), 15, True)
    head((h3, v3), (h2, v2), 15, True)
    c.arc(70, 300, 12, 0, 2 * math.pi)
    c.fill()


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    if argv[1] == '--draw':
        draw(argv[2], '--links' in argv, '--full' in argv)
        return
    windows = '--mac' not in argv
    compressed = '--compressed' in argv
    bad = argv[argv.index('--bad') + 1] if '--bad' in argv else None
    with open(argv[1], 'wb') as f:
        f.write(build(windows, compressed, bad, '--slides' in argv, '--fills' in argv, '--arrows' in argv,
                      'wrapped' if '--wrapped' in argv else '--text' in argv, '--bitmaps' in argv, '--clip' in argv,
                      '--preview' in argv, '--parallel' in argv, '--links' in argv, '--styles' in argv,
                      'illustration' if '--illustration' in argv else '--plugins' in argv, '--foreign' in argv,
                      '--curvetext' in argv, int(argv[argv.index('--connectors') + 1]) if '--connectors' in argv else 0,
                      '--dimensions' in argv, '--marks' in argv, '--metatext' in argv,
                      '--metadash' in argv,
                      'mirror' if '--metamirror' in argv else 'grey' if '--metagrey' in argv else '--metaimage' in argv,
                      '--story' in argv, 'device' if '--metadevice' in argv else '--metabrush' in argv))


if __name__ == '__main__':
    main(sys.argv)
