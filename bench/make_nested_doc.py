#!/usr/bin/env python3
"""A document file of rectangles in groups nested LEVELS deep, LEAVES
rectangles a group, written compact as text (a JSON library would recurse
as deeply to write it).

usage: make_nested_doc.py OUT.json LEVELS LEAVES
"""
import sys

BOX = '"bounds":[10,10,20,20],"frame":[10,10,20,20]'
LEAF = '{"kind":4,' + BOX + ',"fill":0,"flags":["closed"]}'
HEAD = ('{"format":"lumaro-document","version":1,"document":{"kind":"illustration","layout":"pages",'
        '"units":"points","pageSize":[612,792],"facingPages":0,"margins":[36,36,36,36],"animation":0,'
        '"color":{"model":"rgb ","components":[65535,65535,65535,0],"tint":65535}},'
        '"inks":[{"type":"solid","name":"Red","color":{"model":"rgb ","components":[65535,0,0,0],"tint":65535}}],'
        '"strokes":[],"pages":[{"name":"","master":0,"type":0,"value":0,"rect":[0,0,792,612],"layers":['
        '{"name":"Layer 1","visible":true,"printable":true,"locked":false,"grayed":false,"hasColor":false,'
        '"whiteFill":false,"protected":false,"restricted":false,"special":false,"shared":false,'
        '"notEditable":false,"notExportable":false,"objects":[')


def main():
    out, levels, leaves = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(out, "w") as f:
        f.write(HEAD)
        for level in range(levels):
            if level > 0 and leaves > 0:
                f.write(",")
            f.write('{"kind":99,' + BOX + ',"members":[' + ",".join([LEAF] * leaves))
        f.write("]}" * levels + "]}]}]}")


main()
