#!/usr/bin/python3
"""Draws the first frame of an exported movie from its parsed shape records
and compares it with the host's own picture of page 1; then draws the text
page's movie (its texts over their fonts' glyphs) against the host's picture
of that page at 288 dpi, where strokes of letters are wide enough to compare.

The movie is read by an SWF parser that is not ours (yaswfp); the picture is
drawn here from what it parsed, with Pillow: quadratic edges are flattened,
each fill style's edges are filled (even-odd scanlines, which equals the
movie's two-sided fill for shapes whose edges carry one fill per side), and
each line style's edges are stroked at the style's width with round joints.
Texts (DefineText2, parsed by yaswfp) are drawn from the glyph outlines of
their DefineFont tags, which yaswfp does not read: those are decoded here
from the file format (the tag's offset table and each glyph's SHAPE
records), each glyph filled even-odd at its record's height over 1024 units.
The shapes are placed by their PlaceObject2 matrices in depth order, on
the movie's background colour, which is the document's paper colour; the
host draws the sample's white paper, so a wrong background fails the check.

Compared: the inked pixels of the two 72-dpi pictures (not paper white in
one of them), except those on or next to an edge of the host's picture
(its anti-aliased rims, where one pixel of placement already changes the
colour). A pixel differs when any channel differs by more than 48; the
check passes when fewer than 3 % of the compared pixels differ. Measured
against the ink rather than the whole page, a shape shifted by four pixels
or one left out already fails.

usage: swf_render_check.py LUMARO MODULE_DIR SAMPLE WORK_DIR
Exit 0 on a match, 1 on a mismatch, 77 when yaswfp or Pillow is missing.
"""
import os
import subprocess
import sys

# The tag reader the command-line tests share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "cli"))
from swf_tags import swf_tags  # noqa: E402

try:
    from PIL import Image, ImageChops, ImageDraw, ImageFilter
    from yaswfp import swfparser
except ImportError as missing:
    print("skipped: %s" % missing)
    sys.exit(77)

TOLERANCE = 0.03
CHANNEL_STEP = 48


def signed(value, bits):
    """yaswfp reads every matrix field unsigned; the fields are signed."""
    if bits and value >= 1 << (bits - 1):
        return value - (1 << bits)
    return value


def matrix_of(place, field="Matrix"):
    """(a, b, c, d, tx, ty) in twips: x' = a x + c y + tx, y' = b x + d y + ty."""
    m = getattr(place, field, None)
    if m is None:
        return (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    a = d = 1.0
    b = c = 0.0
    if m.HasScale:
        a = signed(m.ScaleX, m.NScaleBits) / 65536.0
        d = signed(m.ScaleY, m.NScaleBits) / 65536.0
    if m.HasRotate:
        b = signed(m.RotateSkew0, m.NRotateBits) / 65536.0
        c = signed(m.RotateSkew1, m.NRotateBits) / 65536.0
    tx = signed(m.TranslateX, m.NTranslateBits)
    ty = signed(m.TranslateY, m.NTranslateBits)
    return (a, b, c, d, tx, ty)


def colour(style_colour):
    return tuple(style_colour[:3])


def shape_edges(shape):
    """Flattened edges per fill style and per line style, in shape twips."""
    fills, lines = shape.FillStyles.FillStyles, shape.LineStyles.LineStyles
    fill_edges, line_edges = {}, {}
    x = y = 0
    fill0 = fill1 = line = 0
    for record in shape.ShapeRecords:
        name = type(record).__name__
        if name == "StyleChangeRecord":
            if record.StateNewStyles:
                fills = record.FillStyles.FillStyles
                lines = record.LineStyles.LineStyles
            if record.StateMoveTo:
                x, y = record.MoveDeltaX, record.MoveDeltaY
            if record.StateFillStyle0:
                fill0 = record.FillStyle0
            if record.StateFillStyle1:
                fill1 = record.FillStyle1
            if record.StateLineStyle:
                line = record.LineStyle
            continue
        points = [(x, y)]
        if name == "StraightEdgeRecord":
            x += getattr(record, "DeltaX", 0) or 0
            y += getattr(record, "DeltaY", 0) or 0
            points.append((x, y))
        else:
            cx, cy = x + record.ControlDeltaX, y + record.ControlDeltaY
            ax, ay = cx + record.AnchorDeltaX, cy + record.AnchorDeltaY
            steps = 12
            for i in range(1, steps + 1):
                t = i / steps
                points.append(((1 - t) ** 2 * x + 2 * t * (1 - t) * cx + t * t * ax,
                               (1 - t) ** 2 * y + 2 * t * (1 - t) * cy + t * t * ay))
            x, y = ax, ay
        segments = list(zip(points, points[1:]))
        for style in (fill0, fill1):
            if style:
                key = ("fill", colour(fills[style - 1].Color))
                fill_edges.setdefault(key, []).extend(segments)
        if line:
            key = (lines[line - 1].Width, colour(lines[line - 1].Color))
            line_edges.setdefault(key, []).append(points)
    return fill_edges, line_edges


def fill_even_odd(pixels, width, height, segments, rgb):
    """Scanline fill through pixel centres."""
    for row in range(height):
        yc = row + 0.5
        crossings = []
        for (x0, y0), (x1, y1) in segments:
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                crossings.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
        crossings.sort()
        for i in range(0, len(crossings) - 1, 2):
            start = max(0, int(crossings[i] + 0.5))
            end = min(width, int(crossings[i + 1] + 0.5))
            for col in range(start, end):
                pixels[col, row] = rgb


class Bits:
    """The file format's bit fields, most significant bit first."""

    def __init__(self, data, at=0):
        self.data, self.at, self.bit = data, at, 0

    def u(self, n):
        v = 0
        for _ in range(n):
            v = v << 1 | (self.data[self.at] >> (7 - self.bit)) & 1
            self.bit += 1
            if self.bit == 8:
                self.bit, self.at = 0, self.at + 1
        return v

    def s(self, n):
        v = self.u(n)
        return v - (1 << n) if n and v >> (n - 1) else v


def glyph_edges(data, at):
    """A glyph's SHAPE as flattened segments in font units."""
    bits = Bits(data, at)
    fill_bits, line_bits = bits.u(4), bits.u(4)
    x = y = 0
    segments = []
    while True:
        if bits.u(1) == 0:
            flags = bits.u(5)
            if flags == 0:
                return segments
            if flags & 1:
                n = bits.u(5)
                x, y = bits.s(n), bits.s(n)
            if flags & 2:
                bits.u(fill_bits)
            if flags & 4:
                bits.u(fill_bits)
            if flags & 8:
                bits.u(line_bits)
            continue
        if bits.u(1):
            n = bits.u(4) + 2
            if bits.u(1):
                dx, dy = bits.s(n), bits.s(n)
            elif bits.u(1):
                dx, dy = 0, bits.s(n)
            else:
                dx, dy = bits.s(n), 0
            segments.append(((x, y), (x + dx, y + dy)))
            x, y = x + dx, y + dy
        else:
            n = bits.u(4) + 2
            cx, cy = x + bits.s(n), y + bits.s(n)
            ax, ay = cx + bits.s(n), cy + bits.s(n)
            points = [(x, y)]
            for i in range(1, 9):
                t = i / 8
                points.append(((1 - t) ** 2 * x + 2 * t * (1 - t) * cx + t * t * ax,
                               (1 - t) ** 2 * y + 2 * t * (1 - t) * cy + t * t * ay))
            segments.extend(zip(points, points[1:]))
            x, y = ax, ay


def read_fonts(path):
    """DefineFont tags of an uncompressed movie: font id -> glyph segments."""
    fonts = {}
    for code, body in swf_tags(path):
        if code == 10:
            first = body[2] | body[3] << 8
            offsets = [body[2 + 2 * i] | body[3 + 2 * i] << 8 for i in range(first // 2)]
            fonts[body[0] | body[1] << 8] = [glyph_edges(body, 2 + o) for o in offsets]
    return fonts


def text_glyphs(text, fonts):
    """Each glyph of a DefineText2 as (segments, scale, x, y) in text twips."""
    font = height = 0
    x = y = 0
    for record in text.TextRecords:
        if getattr(record, "StyleFlagsHasFont", 0):
            font, height = record.FontID, record.TextHeight
        if getattr(record, "StyleFlagsHasXOffset", 0):
            x = record.XOffset
        if getattr(record, "StyleFlagsHasYOffset", 0):
            y = record.YOffset
        colour = tuple(record.TextColor[:3]) if getattr(record, "StyleFlagsHasColor", 0) else (0, 0, 0)
        for entry in record.GlyphEntries:
            yield fonts[font][entry.GlyphIndex], height / 1024.0, x, y, colour
            x += signed(entry.GlyphAdvance, 32)


def compose(outer, inner):
    a, b, c, d, tx, ty = outer
    a2, b2, c2, d2, tx2, ty2 = inner
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2,
            a * tx2 + c * ty2 + tx, b * tx2 + d * ty2 + ty)


def draw_frame(movie, scale, fonts=None):
    header = movie.header
    width = round(header.FrameSize[1] / 20 * scale)
    height = round(header.FrameSize[3] / 20 * scale)
    shapes, texts, placed = {}, {}, {}
    background = (255, 255, 255)
    for tag in movie.tags:
        name = tag.name
        if name == "SetBackgroundColor":
            background = tuple(tag.BackgroundColor)[:3]
            print("the movie's background: #%02X%02X%02X" % background)
        elif name.startswith("DefineShape"):
            shapes[tag.ShapeId] = tag.Shapes
        elif name == "DefineText2":
            texts[tag.CharacterID] = tag
        elif name == "PlaceObject2":
            if getattr(tag, "PlaceFlagHasClipDepth", 0):
                continue  # a mask shows nothing itself
            if tag.PlaceFlagHasCharacter:
                placed[tag.Depth] = (tag.CharacterId, matrix_of(tag))
        elif name == "RemoveObject2":
            placed.pop(tag.Depth, None)
        elif name == "ShowFrame":
            break
    picture = Image.new("RGB", (width, height), background)
    pixels = picture.load()
    draw = ImageDraw.Draw(picture)
    k = scale / 20.0
    for depth in sorted(placed):
        character, (a, b, c, d, tx, ty) = placed[depth]
        if character in texts and fonts is not None:
            text = texts[character]
            m = compose((a, b, c, d, tx, ty), matrix_of(text, "TextMatrix"))
            for segments, size, gx, gy, rgb in text_glyphs(text, fonts):
                g = compose(m, (size, 0.0, 0.0, size, gx, gy))

                def glyph_pixels(p, g=g):
                    return ((g[0] * p[0] + g[2] * p[1] + g[4]) * k, (g[1] * p[0] + g[3] * p[1] + g[5]) * k)

                fill_even_odd(pixels, width, height, [(glyph_pixels(p), glyph_pixels(q)) for p, q in segments], rgb)
            continue
        if character not in shapes:
            continue

        def to_pixels(p):
            return ((a * p[0] + c * p[1] + tx) * k, (b * p[0] + d * p[1] + ty) * k)

        fill_edges, line_edges = shape_edges(shapes[character])
        for (_, rgb), segments in fill_edges.items():
            fill_even_odd(pixels, width, height, [(to_pixels(p), to_pixels(q)) for p, q in segments], rgb)
        for (line_width, rgb), paths in line_edges.items():
            w = max(1, round(line_width * k * abs(a * d - b * c) ** 0.5))
            for path in paths:
                points = [to_pixels(p) for p in path]
                draw.line(points, fill=rgb, width=w)
                if w > 2:
                    r = w / 2
                    for px, py in (points[0], points[-1]):
                        draw.ellipse((px - r, py - r, px + r, py + r), fill=rgb)
    return picture


def compare(reference, drawn):
    grey = reference.convert("L")
    rims = ImageChops.difference(grey.filter(ImageFilter.MaxFilter(3)), grey.filter(ImageFilter.MinFilter(3)))
    rims = rims.point(lambda v: 255 if v > 8 else 0).filter(ImageFilter.MaxFilter(3))
    reference = reference.convert("RGB")
    difference = ImageChops.difference(reference, drawn)
    paper = 255 - CHANNEL_STEP
    compared = differing = 0
    for rim, (dr, dg, db), ours, theirs in zip(rims.getdata(), difference.getdata(), drawn.getdata(),
                                              reference.getdata()):
        if rim or (min(ours) > paper and min(theirs) > paper):
            continue
        compared += 1
        if max(dr, dg, db) > CHANNEL_STEP:
            differing += 1
    return compared, differing


def check(lumaro, modules, sample, work, movie_path, page, dpi, label):
    page_path = os.path.join(work, "page%d.png" % page)
    done = subprocess.run([lumaro, "--quiet", "--modules", modules, "render", sample, page_path, "--page", str(page),
                           "--dpi", str(dpi)], capture_output=True, text=True)
    if done.returncode != 0:
        print("FAIL: render: %s" % done.stderr.strip())
        return False
    movie = swfparser.parsefile(movie_path)
    reference = Image.open(page_path)
    scale = reference.size[0] / (movie.header.FrameSize[1] / 20)
    drawn = draw_frame(movie, scale, read_fonts(movie_path))
    if drawn.size != reference.size:
        print("FAIL: the movie's stage is %s, the page's picture %s" % (drawn.size, reference.size))
        return False
    compared, differing = compare(reference, drawn)
    share = differing / compared if compared else 1.0
    drawn.save(os.path.join(work, "frame-%s.png" % label))
    print("%s: %d of %d compared pixels differ (%.2f %%, allowed %.0f %%)" % (
        label, differing, compared, share * 100, TOLERANCE * 100))
    return compared > 0 and share < TOLERANCE


def main():
    lumaro, modules, sample, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    movie_path = os.path.join(work, "movie.swf")
    pages_path = os.path.join(work, "pages.swf")
    for command in ([lumaro, "--quiet", "--modules", modules, "convert", sample, movie_path],
                    [lumaro, "--quiet", "--modules", modules, "--set", "2050=2", "convert", sample, pages_path]):
        for old in os.listdir(work):
            if old.endswith(".swf") and old.startswith(os.path.basename(command[-1])[:-4]):
                os.remove(os.path.join(work, old))
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            print("FAIL: %s: %s" % (" ".join(command), done.stderr.strip()))
            return 1
    shapes = check(lumaro, modules, sample, work, movie_path, 1, 72, "shapes")
    text = check(lumaro, modules, sample, work, os.path.join(work, "pages-Text.swf"), 3, 288, "text")
    return 0 if shapes and text else 1


if __name__ == "__main__":
    sys.exit(main())
