#!/usr/bin/python3
"""Reads an SWF movie with yaswfp and sorts its shapes: those drawn with a
line style only, those filled only, and how many of the filled ones hold
more than one contour (an outline with a hole, such as a pen's ring).

usage: swf_shapes.py FILE
prints: lines L, fills F, fills with holes H
"""
import sys

from yaswfp import swfparser

movie = swfparser.parsefile(sys.argv[1])
lines = fills = holes = 0
for tag in movie.tags:
    if not tag.name.startswith("DefineShape"):
        continue
    shapes = tag.Shapes
    line_styles = shapes.LineStyles.LineStyleCount
    fill_styles = shapes.FillStyles.FillStyleCount
    contours = sum(1 for r in shapes.ShapeRecords if getattr(r, "StateMoveTo", 0))
    if line_styles and not fill_styles:
        lines += 1
    elif fill_styles and not line_styles:
        fills += 1
        holes += contours > 1
print("lines %d, fills %d, fills with holes %d" % (lines, fills, holes))
