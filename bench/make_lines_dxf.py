#!/usr/bin/env python3
"""A DXF drawing of COUNT short lines in rows, written with ezdxf.

usage: make_lines_dxf.py OUT.dxf COUNT
"""
import sys

import ezdxf


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    for i in range(count):
        x, y = (i % 400) * 0.02, (i // 400) * 0.04
        msp.add_line((x, y), (x + 0.015, y + 0.03))
    doc.saveas(out)


main()
