"""Cell arrays taken from PNG files, with the pixels Pillow decodes them to.

Writes small PNGs of each kind into OUTDIR, decodes every one with Pillow,
packs its palette indexes (or grey levels, or RGB bytes) into cell rows of
the PNG's bit depth, each row padded to 32 bits, highest bits first, and
writes NAME.cells: four little-endian 32-bit words (rows, columns, depth,
palette entries), the palette as RGB triples, the cell rows, then the
pixels as Pillow's RGB conversion gives them.
"""
import struct
import sys

from PIL import Image


def padded(columns, depth):
    bits = columns * depth
    return 1 if bits == 1 else (bits + 31) // 32 * 4


def pack(values, columns, depth):
    out = bytearray()
    for row in range(len(values) // columns):
        line = bytearray(padded(columns, depth))
        for x in range(columns):
            v = values[row * columns + x]
            if depth == 8:
                line[x] = v
            else:
                bit = x * depth
                line[bit // 8] |= v << (8 - depth - bit % 8)
        out += line
    return bytes(out)


def pattern(columns, rows, levels):
    return [(x * 3 + y * 5 + (x * y) % 7) % levels for y in range(rows) for x in range(columns)]


def write(outdir, name, png_path):
    image = Image.open(png_path)
    image.load()
    columns, rows = image.size
    with open(png_path, "rb") as png:
        bits = png.read(25)[24]  # the bit depth of the header chunk
    if image.mode == "1":
        depth, palette = 1, [(0, 0, 0), (255, 255, 255)]
        values = [1 if v else 0 for v in image.getdata()]
        cells = pack(values, columns, 1)
    elif image.mode == "P":
        raw = image.getpalette()[: 3 * 256]
        palette = [tuple(raw[i : i + 3]) for i in range(0, len(raw), 3)]
        values = list(image.getdata())
        depth = bits if bits in (2, 4) else 8
        cells = pack(values, columns, depth)
    elif image.mode == "L":
        depth, palette = 8, [(j, j, j) for j in range(256)]
        cells = pack(list(image.getdata()), columns, 8)
    else:
        depth, palette = 24, []
        rgb = image.convert("RGB").tobytes()
        row = padded(columns, 24)
        cells = b"".join(rgb[y * columns * 3 : (y + 1) * columns * 3].ljust(row, b"\0") for y in range(rows))
    expected = image.convert("RGB").tobytes()
    with open(f"{outdir}/{name}.cells", "wb") as out:
        out.write(struct.pack("<4I", rows, columns, depth, len(palette)))
        for colour in palette:
            out.write(bytes(colour))
        out.write(cells)
        out.write(expected)


def main(outdir):
    columns, rows = 13, 7  # rows of odd lengths exercise the padding
    cases = []
    one = Image.new("1", (columns, rows))
    one.putdata([v & 1 for v in pattern(columns, rows, 2)])
    cases.append(("bits1", one, {}))
    for bits, levels in ((2, 4), (4, 16)):
        image = Image.new("P", (columns, rows))
        image.putpalette([c for i in range(levels) for c in (i * 40 % 256, 255 - i * 13, i * 90 % 256)])
        image.putdata(pattern(columns, rows, levels))
        cases.append((f"palette{bits}", image, {"bits": bits}))
    eight = Image.new("P", (columns, rows))
    eight.putpalette([c for i in range(256) for c in (i, (i * 7) % 256, 255 - i)])
    eight.putdata(pattern(columns, rows, 256))
    cases.append(("palette8", eight, {}))
    grey = Image.new("L", (columns, rows))
    grey.putdata([v * 3 for v in pattern(columns, rows, 80)])
    cases.append(("grey8", grey, {}))
    rgb = Image.new("RGB", (columns, rows))
    rgb.putdata([(x * 19 % 256, y * 37 % 256, (x + y) * 11 % 256) for y in range(rows) for x in range(columns)])
    cases.append(("rgb24", rgb, {}))
    for name, image, options in cases:
        path = f"{outdir}/{name}.png"
        image.save(path, **options)
        write(outdir, name, path)
        print(name)


if __name__ == "__main__":
    main(sys.argv[1])
