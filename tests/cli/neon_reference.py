"""The neon stroke of a straight line drawn by cairo on its own: one
cairo_stroke per pass, each narrower by width / passes and blended from the
outer colour to the core colour, as many passes as a pen that wide on the
screen gets (its width in points by 3 above 10 and by 4 above 20, at least
2 and at most 40). Square caps and round joins, as the record's cap 1 and
join 0 draw; a white page under it.
With a last argument `transparent-core` the core colour is transparent:
the passes are stroked in grey from white to black into a mask, and the
outer colour is painted through it.
usage: neon_reference.py OUT.png PAGE_WIDTH PAGE_HEIGHT PIXELS_WIDE PIXELS_HIGH
       H0 V0 H1 V1 WIDTH OUTER CORE [transparent-core]   (colours as RRGGBB)"""
import sys

import cairo


def passes_for(width):
    pixels = int(width)
    divisor = 4 if pixels > 20 else 3 if pixels > 10 else 2
    n = pixels // divisor
    return 2 if n < 3 else min(n, 40)


def rgb16(text):
    return [int(text[i:i + 2], 16) * 257 for i in (0, 2, 4)]


def main():
    out = sys.argv[1]
    page_w, page_h, px_w, px_h = (float(a) for a in sys.argv[2:6])
    h0, v0, h1, v1, width = (float(a) for a in sys.argv[6:11])
    outer, core = rgb16(sys.argv[11]), rgb16(sys.argv[12])
    through_mask = sys.argv[13:] == ["transparent-core"]
    if through_mask:
        outer, core, painted = [65535, 65535, 65535], [0, 0, 0], outer
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, int(px_w), int(px_h))
    cr = cairo.Context(surface)
    cr.set_source_rgb(0, 0, 0) if through_mask else cr.set_source_rgb(1, 1, 1)
    cr.paint()
    cr.scale(px_w / page_w, px_h / page_h)
    cr.set_line_cap(cairo.LINE_CAP_SQUARE)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    n = passes_for(width)
    fixed_width = int(width * 65536)
    step = 65536 // (n - 1)
    for i in range(n):
        w = fixed_width - i * (fixed_width // n)
        f = min(i * step / 65536.0, 1.0)
        colour = [round(a + (b - a) * f) / 65535.0 for a, b in zip(outer, core)]
        cr.set_source_rgb(*colour)
        cr.set_line_width(w / 65536.0)
        cr.move_to(h0, v0)
        cr.line_to(h1, v1)
        cr.stroke()
    if through_mask:
        # The grey passes are the opacity of the outer colour over white.
        grey = bytearray(surface.get_data()[2::4])
        stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, int(px_w))
        rows = [grey[y * int(px_w):(y + 1) * int(px_w)].ljust(stride, b"\0") for y in range(int(px_h))]
        mask = cairo.ImageSurface.create_for_data(bytearray(b"".join(rows)), cairo.FORMAT_A8, int(px_w), int(px_h), stride)
        picture = cairo.ImageSurface(cairo.FORMAT_RGB24, int(px_w), int(px_h))
        cr = cairo.Context(picture)
        cr.set_source_rgb(1, 1, 1)
        cr.paint()
        cr.set_source_rgb(*[c / 65535.0 for c in painted])
        cr.mask_surface(mask, 0, 0)
        surface = picture
    surface.write_to_png(out)


if __name__ == "__main__":
    main()
