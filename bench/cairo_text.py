#!/usr/bin/python3
"""The reference side of the text export timing: shows the text lines of a
document written by make_text_doc.py with cairo onto its PDF surface, one
page each, every line in its face and size at its object's left, the
baseline one ascent below the object's top, as the host sets a line.

usage: cairo_text.py DOC.json OUT.pdf
"""
import json
import sys

import cairo


def main():
    doc = json.load(open(sys.argv[1]))
    width, height = doc["document"]["pageSize"]
    surface = cairo.PDFSurface(sys.argv[2], width, height)
    ctx = cairo.Context(surface)
    for page in doc["pages"]:
        for layer in page["layers"]:
            for obj in layer["objects"]:
                top, left = obj["frame"][0], obj["frame"][1]
                style = obj["content"]["styles"][0]
                ctx.select_font_face(style["font"], cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
                ctx.set_font_size(style["size"])
                ctx.move_to(left, top + ctx.font_extents()[0])
                ctx.show_text(obj["content"]["chars"])
        ctx.show_page()
    surface.finish()


if __name__ == "__main__":
    main()
