#!/usr/bin/python3
"""Prints the guide store of a document file's first page: the grid as
"grid SPACING-H SPACING-V DIVISIONS-H DIVISIONS-V ACTIVE SHOWN SNAP-X SNAP-Y"
each ruler guide as "guide ORIENTATION POSITION" and each section as
"section NAME TOP LEFT BOTTOM RIGHT START-END ..." (its columns' edges).

usage: guides_read.py DOCUMENT
"""
import json
import sys


def main():
    page = json.load(open(sys.argv[1]))["pages"][0]
    for layer in page["layers"]:
        for item in layer["objects"]:
            if "grid" in item:
                g = item["grid"]
                print("grid %g %g %g %g %d %d %d %d" % (g["spacing"][0], g["spacing"][1], g["divisions"][0],
                                                         g["divisions"][1], g["active"], g["shown"],
                                                         g["snap"][0], g["snap"][1]))
            for orientation, position in item.get("guides", {}).get("list", []):
                print("guide %d %g" % (orientation, position))
            for section in item.get("sections", {}).get("list", []):
                edges = " ".join("%g-%g" % (start, end) for start, end, _ in section["columns"])
                print("section %s %s %s" % (section["name"].replace(" ", "_"),
                                            " ".join("%g" % v for v in section["rect"]), edges))


main()
