"""What the build-time picture generators of the modules share: a picture of
RGB pixels, the 24-bit bottom-up device-independent bitmap it is stored as,
and the C++ include of byte arrays with the table of blob resources that the
module's resource list expands.

A generator finds this file through the fixed path from its own folder
(modules/<name>/tests/data/ -> tools/), so it also runs when a test calls it
by hand.
"""
import struct

BLACK = (0, 0, 0)

# Capital letters (and a small "a") five wide and seven high, "#" for ink,
# for the pictures that name a style or a mode by its letter.
LETTERS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
}


def draw_letter(put, name, x, y, colour=BLACK, scale=1, slant=0, rows=None):
    """Draws LETTERS[name] with its top left at (x, y) through `put(x, y,
    colour)`, each dot `scale` pixels square; `slant` shifts a row one pixel
    right for every `slant` rows below it (0: upright); `rows` keeps only the
    rows of those indexes."""
    kept = [row for i, row in enumerate(LETTERS[name]) if rows is None or i in rows]
    for v, row in enumerate(kept):
        shift = (len(kept) - 1 - v) // slant if slant else 0
        for h, mark in enumerate(row):
            if mark != "#":
                continue
            for dy in range(scale):
                for dx in range(scale):
                    put(x + scale * h + dx + shift, y + scale * v + dy, colour)


def dib_24(rows):
    """A bottom-up 24-bit DIB of top-down rows of (r, g, b): BITMAPINFOHEADER,
    then the rows from the last up, each padded to four bytes."""
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) & ~3
    head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 2835, 2835, 0, 0)
    body = []
    for row in reversed(rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        body.append(line + b"\0" * (stride - len(line)))
    return head + b"".join(body)


class Picture:
    """Rows of pixels on a ground colour; what falls outside is dropped."""

    def __init__(self, width, height, ground):
        self.width, self.height = width, height
        self.pixels = [[ground] * width for _ in range(height)]

    def put(self, x, y, colour=BLACK):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=BLACK):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.put(int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)), colour)

    def dib(self):
        return dib_24(self.pixels)


def write_blob_include(path, script, array, table, made, extra=()):
    """Writes `made` ({resource id: Picture}) to `path`: one `<array><id>`
    byte array per picture in id order, then the `table` macro of their blob
    resources; `script` is named in the first line. `extra` adds blobs of
    other types: (C++ type expression, id, array name, bytes) each."""
    blobs = [("lm::palettekit::kBitmapResourceType", n, "%s%d" % (array, n), made[n].dib()) for n in sorted(made)]
    blobs += list(extra)
    out = []
    for _, _, name, data in blobs:
        out.append("constexpr unsigned char %s[] = {" % name)
        for i in range(0, len(data), 24):
            out.append("    " + ", ".join("0x%02x" % b for b in data[i:i + 24]) + ",")
        out.append("};")
    out.append("#define %s \\" % table)
    out.append(" \\\n".join("  {%s, %d, %s, sizeof %s}," % (kind, n, name, name) for kind, n, name, _ in blobs))
    with open(path, "w") as f:
        f.write("// Made by %s.\n" % script + "\n".join(out) + "\n")
