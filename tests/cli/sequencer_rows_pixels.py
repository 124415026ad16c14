#!/usr/bin/python3
"""Checks the rows of a Sequences palette picture (a PNG of `--snapshot`),
read with Pillow: the list's rows are 18 pixels high and 205 wide from
(2, 25), with the dialog and enable columns 20 pixels each at their right
end and the name column's cells 20 pixels wide per level.

usage: sequencer_rows_pixels.py PALETTE.png SELECTED_ROW LEVEL_OF_IT
Prints one line per finding and exits 1 when one fails:
- the selected row's text cell is filled with RGB 153, 204, 255 where no
  text is, and neither its dialog and enable columns nor the other rows show
  that colour;
- the first row's box has its stub to the icon (a grey line), and no
  vertical line runs at x = list left + 9 through the second row (the only
  set is the last one).
"""
import sys

from PIL import Image

LIST_LEFT, LIST_TOP, ROW, LIST_RIGHT = 2, 25, 18, 207
BLUE = (153, 204, 255)


def main():
    picture = Image.open(sys.argv[1]).convert("RGB")
    selected, level = int(sys.argv[2]), int(sys.argv[3])
    px = picture.load()
    failed = []

    def row_top(row):
        return LIST_TOP + (row - 1) * ROW

    top = row_top(selected)
    text_left = LIST_LEFT + (level - 1) * 20 + 40
    text_right = LIST_RIGHT - 40 - 10
    blue = sum(px[x, y] == BLUE for x in range(text_left, text_right) for y in range(top, top + ROW))
    cell = (text_right - text_left) * ROW
    print("selected text cell: %d of %d pixels light blue" % (blue, cell))
    if blue < cell // 2:
        failed.append("the selected row's text cell is not light blue")
    columns = sum(px[x, y] == BLUE for x in range(text_right + 10, LIST_RIGHT) for y in range(top, top + ROW))
    print("selected row's dialog and enable columns: %d light blue pixels" % columns)
    if columns:
        failed.append("the columns of the selected row took the selection colour")
    others = sum(px[x, y] == BLUE for x in range(LIST_LEFT, LIST_RIGHT) for y in range(LIST_TOP, LIST_TOP + 5 * ROW)
                 if not top <= y < top + ROW)
    print("other rows: %d light blue pixels" % others)
    if others:
        failed.append("a row that is not selected shows the selection colour")

    background = px[LIST_RIGHT - 45, row_top(2) + 1]
    stub = px[LIST_LEFT + 18, row_top(1) + 8]
    print("first row's stub pixel", stub, "background", background)
    if stub == background or not (stub[0] == stub[1] == stub[2] and stub[0] < 200):
        failed.append("the first row's box has no grey stub to its icon")
    line = [px[LIST_LEFT + 9, y] for y in range(row_top(2), row_top(2) + ROW)]
    print("x = left + 9 through row 2:", sorted(set(line)))
    if any(p != background for p in line):
        failed.append("a line runs below the last set")
    for problem in failed:
        print("FAIL:", problem)
    sys.exit(1 if failed else 0)


main()
