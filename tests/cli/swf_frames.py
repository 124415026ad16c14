#!/usr/bin/python3
"""Reads an SWF movie with yaswfp and prints what its timeline says:
the header's rate and frame count, the frames each page shows (the runs of
ShowFrame tags), and whether any depth or character id was used twice for
different things.

usage: swf_frames.py FILE [--bitmaps]
prints: rate R.F frames F runs A B ... ; shapes S, depths unique|reused, top depth D
and with --bitmaps a second line, bitmaps N: the movie's bitmap definitions
(one parse of a large movie for both, the parse being nearly all the time)
"""
import sys

from yaswfp import swfparser

movie = swfparser.parsefile(sys.argv[1])
runs, in_run = [], False
shapes, depths, ids, reused = 0, set(), set(), False
for tag in movie.tags:
    if tag.name == "ShowFrame":
        if in_run:
            runs[-1] += 1
        else:
            runs.append(1)
        in_run = True
        continue
    in_run = False
    if tag.name.startswith("DefineShape"):
        shapes += 1
        reused |= tag.ShapeId in ids
        ids.add(tag.ShapeId)
    elif tag.name == "PlaceObject2" and tag.PlaceFlagHasCharacter:
        reused |= tag.Depth in depths
        depths.add(tag.Depth)
print("rate %d.%d frames %d runs %s; shapes %d, depths %s, top depth %d" % (
    movie.header.FrameRate >> 8, movie.header.FrameRate & 0xFF, movie.header.FrameCount, " ".join(map(str, runs)), shapes,
    "reused" if reused else "unique", max(depths, default=0)))
if "--bitmaps" in sys.argv[2:]:
    print("bitmaps %d" % sum(tag.name.startswith("DefineBits") for tag in movie.tags))
