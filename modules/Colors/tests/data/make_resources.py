#!/usr/bin/python3
"""Builds the colour manager's resources: synthetic colour libraries, the
images of its model toolbar, its unprintable-colour warning and its convert
toggle.

  make_resources.py --include OUT.inc   C++ byte arrays compiled into the module
  make_resources.py --bin DIR           one LIB<id>.bin per library
  make_resources.py --damaged DIR       libraries cut and patched past their size

A library: u32 format 0x100, u32 id, u32 count N, u16 columns, s16 rows,
N entries (8-byte CMYK or 12-byte PANTONE), N u32 name offsets into the pool,
then the pool of length-prefixed names. All little-endian.
"""
import argparse
import colorsys
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
from resource_pictures import dib_24  # noqa: E402

CMYK, PANTONE = 8, 12


def toyo_names():
    return ["%04dpc%s" % (n, "*" if n % 3 else " ") for n in range(1, 1051)]


def trumatch_names():
    names = []
    for hue in range(1, 49):
        for letter in "ABCDEFGH":
            for variant in ("", "1", "2", "3", "4", "5"):
                names.append("%d-%s%s" % (hue, letter, variant))
    names = names[:2103]
    names.append("48-H1")
    return names


# The coated names; the other two libraries swap the suffix.
FIXED_COATED = {
    1: "Process Yellow CVC",
    2: "Yellow CVC",
    3: "Orange 021 CVC",
    4: "Warm Red CVC",
    5: "Rhodamine Red CVC",
    6: "Process Black CVC",
    7: "Purple CVC",
    8: "Reflex Blue CVC",
    400: "Orange 021 CVC",
}


def coated_names(suffix):
    names = []
    for n in range(1, 953):
        if n in FIXED_COATED:
            name = FIXED_COATED[n]
        elif n == 952:
            name = "Black 7 CVC"
        elif 900 <= n < 910:
            name = "%d CVC" % (100 + n - 900)  # ten names that repeat earlier ones
        else:
            name = "%d CVC" % (100 + n)
        names.append(name[:-3] + suffix)
    return names


def process_names():
    return ["%d-%d CVS" % (row, col) for row in range(1, 335) for col in range(1, 10)]


def textile_names():
    names = ["11-0617 CVT"]
    for n in range(1, 1700):
        names.append("%02d-%04d CVT" % (11 + n % 9, (n * 37) % 10000))
    names.append("14-5002 CVT")
    return names


def rgb_of(index, count):
    r, g, b = colorsys.hsv_to_rgb((index * 0.618034) % 1.0, 0.35 + 0.65 * ((index * 7) % 11) / 10, 0.4 + 0.6 * (index % 5) / 4)
    return [int(round(v * 65535)) for v in (r, g, b)]


def cmyk_entries(count, first):
    entries = []
    for n in range(1, count + 1):
        if n == 1 and first is not None:
            c, m, y, k = first
        else:
            c, m, y, k = ((n * 977) % 65536, (n * 4099) % 65536, (n * 1237) % 65536, (n * 331) % 32768)
        entries.append(struct.pack("<4H", c, m, y, k))
    return entries


def pantone_entries(library, names):
    entries = []
    for n, name in enumerate(names, 1):
        if name.startswith("Process Yellow"):
            rgb = [65535, 57311, 0]
        elif name.startswith("Process Black") or name.startswith("Black 7"):
            rgb = [7967, 6939, 6425]
        elif name.startswith("Rhodamine Red"):
            rgb = [57825, 0, 38807]
        else:
            rgb = rgb_of(n + library, len(names))
        entries.append(struct.pack("<4B3HH", rgb[0] >> 8, rgb[1] >> 8, rgb[2] >> 8, 0, *rgb, library))
    return entries


def build(library, columns, rows, entries, names):
    assert len(entries) == len(names) == columns * rows
    pool = b""
    offsets = []
    for name in names:
        raw = name.encode("latin-1")
        offsets.append(len(pool))
        pool += bytes([len(raw)]) + raw
    head = struct.pack("<3IHh", 0x100, library, len(entries), columns, rows)
    return head + b"".join(entries) + struct.pack("<%dI" % len(offsets), *offsets) + pool


def libraries():
    out = {}
    out[131] = build(131, 6, 175, cmyk_entries(1050, (21627, 58982, 1966, 0)), toyo_names())
    out[1020] = build(1020, 8, 263, cmyk_entries(2104, None), trumatch_names())
    for library, suffix in ((4096, "CVC"), (4097, "CVU"), (4098, "CVP")):
        names = coated_names(suffix)
        out[library] = build(library, 7, 136, pantone_entries(library, names), names)
    names = process_names()
    out[4099] = build(4099, 9, 334, pantone_entries(4099, names), names)
    names = textile_names()
    out[4102] = build(4102, 7, 243, pantone_entries(4102, names), names)
    return out


def damaged():
    """Each case: a good library cut short or patched so that a count, the
    rows or a name offset runs past its size."""
    libs = libraries()
    toyo = libs[131]
    pantone = libs[4096]
    count = struct.unpack_from("<I", pantone, 8)[0]
    offsets_at = 16 + count * PANTONE

    def patched(data, at, fmt, value):
        data = bytearray(data)
        struct.pack_into(fmt, data, at, value)
        return bytes(data)

    return {
        "header_cut": toyo[:12],
        "entries_cut": toyo[: 16 + 1050 * CMYK - 3],
        "offsets_cut": pantone[: offsets_at + 10],
        "pool_cut": pantone[:-2],
        "count_too_big": patched(toyo, 8, "<I", 0x40000000),
        "rows_negative": patched(toyo, 14, "<h", -175),
        "rows_disagree": patched(toyo, 14, "<h", 176),
        "offset_past_pool": patched(pantone, offsets_at + 4 * 500, "<I", 0x7FFFFFF0),
        "name_past_pool": patched(pantone, offsets_at + 4 * (count - 1), "<I", len(pantone) - offsets_at - 4 * count - 3),
        "wrong_format": patched(toyo, 0, "<I", 0x200),
    }


# The four toolbar images (CMYK, RGB, HSL, libraries), 25 x 18 each, side by
# side: one colour block per image on a button-face ground.
TOOLBAR_COLOURS = [(0, 174, 239), (237, 28, 36), (128, 64, 192), (255, 221, 0)]
FACE = (192, 192, 192)


def toolbar_pixels(darker):
    rows = []
    for y in range(18):
        row = []
        for x in range(100):
            image, ix = divmod(x, 25)
            inside = 4 <= ix < 21 and 3 <= y < 15
            colour = TOOLBAR_COLOURS[image] if inside else FACE
            if darker and inside:
                colour = tuple(c * 3 // 4 for c in colour)
            row.append(colour)
        rows.append(row)
    return rows


def dib_8(rows):
    """A bottom-up 8-bit DIB with a full 256-entry palette."""
    width, height = len(rows[0]), len(rows)
    colours = sorted({c for row in rows for c in row})
    palette = colours + [(0, 0, 0)] * (256 - len(colours))
    stride = (width + 3) & ~3
    head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, stride * height, 2835, 2835, 256, 0)
    head += b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    body = b""
    for row in reversed(rows):
        line = bytes(colours.index(c) for c in row)
        body += line + b"\0" * (stride - len(line))
    return head + body


def icon_pixels(painted):
    """A 12 x 12 picture on the button face: `painted(x, y)` gives a pixel's colour or None."""
    return [[painted(x, y) or FACE for x in range(12)] for y in range(12)]


def warning(x, y):
    # A yellow triangle, point up, with a dark mark in it.
    if y < 1 or y > 10 or abs(x - 5.5) > (y - 1) * 0.55 + 0.5:
        return None
    if 5 <= x <= 6 and (3 <= y <= 7 or y == 9):
        return (0, 0, 0)
    return (255, 204, 0)


def convert(on):
    # Two arrows crossing: dark when converting, grey when not.
    colour = (0, 0, 128) if on else (128, 128, 128)

    def painted(x, y):
        return colour if abs(x - y) <= 0 or abs((11 - x) - y) <= 0 or (y in (1, 10) and 1 <= x <= 10 and x % 9 < 3) else None
    return painted


def thumb():
    """The bars' thumb, 7 x 15: a dark pointer down the middle of a light frame."""
    def pixel(x, y):
        if x in (0, 6) or y in (0, 14):
            return (64, 64, 64)
        return (0, 0, 0) if x == 3 else (255, 255, 255)
    return [[pixel(x, y) for x in range(7)] for y in range(15)]


def scale():
    """The scale over a bar, 101 x 6: a tick every tenth, longer at the middle and ends."""
    def pixel(x, y):
        long_tick = x in (0, 50, 100)
        return (0, 0, 0) if x % 10 == 0 and (y >= 2 or long_tick) else FACE
    return [[pixel(x, y) for x in range(101)] for y in range(6)]


def wheel():
    """The HSL wheel, 76 x 76: at a pixel's centre, the hue is its direction
    from the middle (counter-clockwise from the right), the saturation its
    distance over the radius, the lightness one half; black outside."""
    size, radius = 76, 38.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - radius, radius - (y + 0.5)
            distance = math.hypot(dx, dy)
            if distance > radius:
                row.append((0, 0, 0))
                continue
            hue = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
            r, g, b = colorsys.hls_to_rgb(hue, 0.5, distance / radius)
            row.append(tuple(int(round(v * 255)) for v in (r, g, b)))
        rows.append(row)
    return rows


def bitmaps():
    # 1517 for displays of 16 bits or more, 1518 for fewer (and the hot
    # images); 1108 the unprintable colour's warning; 1515 and 1516 the
    # convert toggle on and off.
    return {1517: dib_24(toolbar_pixels(False)), 1518: dib_8(toolbar_pixels(True)),
            1108: dib_24(icon_pixels(warning)), 1515: dib_24(icon_pixels(convert(True))),
            1516: dib_24(icon_pixels(convert(False))), 1501: dib_24(thumb()), 1502: dib_24(scale()),
            1503: dib_24(wheel())}


def write_array(lines, name, data):
    lines.append("alignas(4) constexpr unsigned char %s[] = {\n" % name)
    for at in range(0, len(data), 24):
        lines.append("    " + ",".join(str(b) for b in data[at : at + 24]) + ",\n")
    lines.append("};\n")


def write_include(path, libs):
    lines = ["// Made by modules/Colors/tests/data/make_resources.py; do not edit.\n"]
    for library, data in sorted(libs.items()):
        write_array(lines, "kColorLibrary%d" % library, data)
    for bitmap, data in sorted(bitmaps().items()):
        write_array(lines, "kBitmap%d" % bitmap, data)
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.writelines(lines)
    os.replace(tmp, path)


def write_bins(folder, items, name):
    os.makedirs(folder, exist_ok=True)
    for key, data in items.items():
        with open(os.path.join(folder, name(key)), "wb") as f:
            f.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--include")
    parser.add_argument("--bin")
    parser.add_argument("--damaged")
    args = parser.parse_args()
    if args.include:
        write_include(args.include, libraries())
    if args.bin:
        write_bins(args.bin, libraries(), lambda key: "LIB%d.bin" % key)
    if args.damaged:
        write_bins(args.damaged, damaged(), lambda key: key + ".bin")


if __name__ == "__main__":
    main()
