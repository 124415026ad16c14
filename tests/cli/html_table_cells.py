#!/usr/bin/env python3
"""Reads the layout tables of an HTML page as a browser's table model does
(cells placed at the first free column of their row, spans taking the
places below and beside) and checks that the grid is consistent: every row
covers the same columns, every cell's width and height equal the sum of the
columns and rows it spans, and the table's width attribute equals the sum
of the column widths. Prints, per table, "table WIDTH HEIGHT" and then one
line per image ("img LEFT TOP WIDTH HEIGHT SRC") and per cell with text
("text LEFT TOP WIDTH HEIGHT"), in table pixels. Exits 1 with the fault.
usage: html_table_cells.py PAGE.htm"""
import sys
from html.parser import HTMLParser


class Tables(HTMLParser):
    def __init__(self):
        super().__init__()
        self.tables = []  # each: list of rows, each a list of cells
        self.cell = None
        self.depth = 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "table":
            self.tables.append({"width": int(a.get("width", -1)), "rows": []})
        elif tag == "tr":
            self.tables[-1]["rows"].append([])
        elif tag == "td":
            self.cell = {
                "colspan": int(a.get("colspan", 1)),
                "rowspan": int(a.get("rowspan", 1)),
                "width": int(a["width"]),
                "height": int(a["height"]),
                "images": [],
                "text": "",
            }
            self.tables[-1]["rows"][-1].append(self.cell)
        elif tag == "img" and self.cell is not None:
            self.cell["images"].append((a["src"], int(a["width"]), int(a["height"])))

    def handle_endtag(self, tag):
        if tag == "td":
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell["text"] += data.strip()


def fail(why):
    print("FAIL", why)
    sys.exit(1)


def lay_out(table):
    taken = {}  # (row, column) -> cell index
    placed = []  # (cell, row, column)
    columns = None
    for r, row in enumerate(table["rows"]):
        c = 0
        for cell in row:
            while (r, c) in taken:
                c += 1
            for dr in range(cell["rowspan"]):
                for dc in range(cell["colspan"]):
                    taken[(r + dr, c + dc)] = len(placed)
            placed.append((cell, r, c))
            c += cell["colspan"]
    rows = len(table["rows"])
    for r in range(rows):
        width = 1 + max((c for (rr, c) in taken if rr == r), default=-1)
        if columns is None:
            columns = width
        elif width != columns:
            fail("row %d covers %d columns, the first %d" % (r, width, columns))
    if any(rr >= rows for (rr, _) in taken):
        fail("a cell spans below the last row")
    widths = [None] * columns
    heights = [None] * rows
    for cell, r, c in placed:
        if cell["colspan"] == 1:
            if widths[c] not in (None, cell["width"]):
                fail("column %d is %d and %d wide" % (c, widths[c], cell["width"]))
            widths[c] = cell["width"]
        if cell["rowspan"] == 1:
            if heights[r] not in (None, cell["height"]):
                fail("row %d is %d and %d high" % (r, heights[r], cell["height"]))
            heights[r] = cell["height"]
    if None in widths or None in heights:
        fail("a column or row has no cell of its own that gives its size")
    for cell, r, c in placed:
        w = sum(widths[c : c + cell["colspan"]])
        h = sum(heights[r : r + cell["rowspan"]])
        if (w, h) != (cell["width"], cell["height"]):
            fail("a cell at row %d column %d says %dx%d, its grid places %dx%d" % (r, c, cell["width"], cell["height"], w, h))
    if table["width"] != sum(widths):
        fail("the table says width %d, its columns sum to %d" % (table["width"], sum(widths)))
    print("table", sum(widths), sum(heights))
    for cell, r, c in placed:
        left, top = sum(widths[:c]), sum(heights[:r])
        for src, w, h in cell["images"]:
            if (w, h) != (cell["width"], cell["height"]):
                fail("the image %s is %dx%d in a cell of %dx%d" % (src, w, h, cell["width"], cell["height"]))
            print("img", left, top, w, h, src)
        if cell["text"]:
            print("text", left, top, cell["width"], cell["height"])


parser = Tables()
with open(sys.argv[1], encoding="utf-8") as page:
    parser.feed(page.read())
if not parser.tables:
    fail("no table")
for table in parser.tables:
    lay_out(table)
