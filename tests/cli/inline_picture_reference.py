#!/usr/bin/python3
"""Inline pictures in text, checked against cairo.

fixture OUT.json: a page with the text "AB CD" (DejaVu Sans 24, left
aligned, frame top left at 72, 72) and a red 60 x 30 point rectangle below
it, to be copied as a picture and put into the text after "AB".

reference PAGE.png OUT.png: the page as cairo draws the picture alone: the
pen stands after "AB" as cairo measures it, on the line's baseline, which a
picture taller than the font's ascent moves down to its height less the
point it hangs below the baseline. Only the picture's place is compared.
"""
import json
import sys

import cairo

TEXT_TOP, TEXT_LEFT, SIZE = 72.0, 72.0, 24.0
PICTURE_W, PICTURE_H = 60.0, 30.0
RED = (56540, 10280, 10280)


def fixture(path):
    with open(sys.argv[3]) as f:
        doc = json.load(f)
    page = doc["pages"][0]
    page["layers"] = [page["layers"][0]]
    text = {
        "kind": 2, "name": "text",
        "bounds": [TEXT_TOP, TEXT_LEFT, TEXT_TOP + 40, 540.0],
        "frame": [TEXT_TOP, TEXT_LEFT, TEXT_TOP + 40, 540.0],
        "content": {
            "chars": "AB CD", "formats": [{"alignment": 0}],
            "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
            "styles": [{"font": "DejaVu Sans", "size": SIZE, "style": 0,
                        "ink": {"components": [0, 0, 0, 0], "flags": 0, "model": "rgb ", "tint": 65535}}],
        },
    }
    box = {"kind": 4, "name": "picture", "fill": 0, "flags": ["closed"],
           "bounds": [300.0, 72.0, 300.0 + PICTURE_H, 72.0 + PICTURE_W],
           "frame": [300.0, 72.0, 300.0 + PICTURE_H, 72.0 + PICTURE_W]}
    page["layers"][0]["objects"] = [text, box]
    with open(path, "w") as f:
        json.dump(doc, f)


def picture_place():
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, 8, 8)
    ctx = cairo.Context(surface)
    ctx.select_font_face("DejaVu Sans")
    ctx.set_font_size(SIZE)
    left = TEXT_LEFT + ctx.text_extents("AB").x_advance
    ascent = ctx.font_extents()[0]
    baseline = TEXT_TOP + max(ascent, PICTURE_H - 1.0)
    return left, baseline + 1.0 - PICTURE_H


def reference(page_png, out_png):
    page = cairo.ImageSurface.create_from_png(page_png)
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, page.get_width(), page.get_height())
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    left, top = picture_place()
    ctx.rectangle(left, top, PICTURE_W, PICTURE_H)
    ctx.set_source_rgb(*(c / 65535 for c in RED))
    ctx.fill()
    surface.write_to_png(out_png)
    # The picture's place, as a crop geometry for ImageMagick.
    print(f"{int(PICTURE_W) - 2}x{int(PICTURE_H) - 2}+{int(left) + 1}+{int(top) + 1}")


if __name__ == "__main__":
    if sys.argv[1] == "fixture":
        fixture(sys.argv[2])
    else:
        reference(sys.argv[2], sys.argv[3])
