#!/usr/bin/python3
"""Reads the text frames of a layer of a version 3 file (Windows byte order)
with struct alone, for the command-line tests.

usage: lms_text_links.py FILE.LMS LAYER
Prints one line per text record of the layer, in its order: the characters,
then the characters of the frames its link's tail names before and after it
('-' for none), e.g. "second frame < First frame > third frame". A text
without a link prints "characters unlinked". Exits 1 on a block that does
not add up."""
import struct
import sys

HEADER, BLOCK_SIZES, RECORD, RECORD_PAD = 56, 128, 2100, 48


def u16(b, at):
    return struct.unpack_from('<H', b, at)[0]


def s16(b, at):
    return struct.unpack_from('<h', b, at)[0]


def u32(b, at):
    return struct.unpack_from('<I', b, at)[0]


def read(path):
    """The object table, the data segments and each layer's record numbers."""
    return read_sections(path)[:3]


def read_sections(path):
    """As read, then the stored patterns: pattern n is patterns[8 * n - 6:8 * n + 2]."""
    f = open(path, 'rb').read()
    table_size = u32(f, 0)
    at = HEADER
    if f[53] > 105:
        at += 4 + u32(f, at)  # the open dialog's preview
    at += BLOCK_SIZES
    record = f[at:at + RECORD]
    at += RECORD + RECORD_PAD
    table = f[at:at + table_size]
    at += table_size
    segments = u32(record, 0)
    sizes = [u32(f, at + 16 * i + 8) for i in range(segments)]
    at += 16 * segments
    data = []
    for size in sizes:
        data.append(f[at:at + size])
        at += size
    layer_count = u16(record, 208)
    layers = []
    for i in range(layer_count):
        rec = f[at + 42 * i:at + 42 * (i + 1)]
        layers.append((rec[23:23 + rec[22]].decode(), u32(rec, 0), s16(rec, 4)))
    at += 42 * layer_count
    lists = {}
    for name, size, entries in layers:
        lst = f[at:at + size]
        lists[name] = [s16(lst, 2 * i) for i in range(1, entries)]
        at += size
    at += u32(f, 12)  # the drawing scales
    patterns = f[at:at + 8 * u16(record, 112)]
    return table, data, lists, patterns


def record_of(table, n):
    at = n // 762 * 65536 + n % 762 * 86
    return table[at:at + 86]


def data_of(table, data, n):
    r = record_of(table, n)
    offset, size = u32(r, 18), u32(r, 22)
    return data[offset >> 16][offset & 0xFFFF:(offset & 0xFFFF) + size]


def text_frame(block):
    """The characters of a text block and its link tail's (previous, next), or None."""
    chars = u32(block, 18)
    runs, lines, styles = u32(block, 26), u32(block, 30), u32(block, 34)
    text = block[38:38 + chars].decode('latin-1')
    layout = 38 + chars + (chars & 1) + runs + styles + lines
    if layout + 120 > len(block):
        return text, None
    flags = u32(block, layout + 6)
    starts, shorts, longs, tabs1, tabs2, link1 = (u32(block, layout + 12 + 4 * i) for i in range(6))
    link = layout + 120 + starts + shorts + longs + tabs1 + tabs2
    if link + link1 > len(block):
        sys.exit('link block past the text block')
    if link1 == 0 or not flags & 2 or not u16(block, link) & 2:
        return text, None
    head = u16(block, link)
    if head & 1:
        tail, tail_size = 36 + 8 * (u16(block, link + 16) - 2), 44
    else:
        tail, tail_size = 20, 24
    if tail + tail_size > link1:
        sys.exit('link tail past its block')
    return text, (s16(block, link + tail + 2), s16(block, link + tail + 4))


def main():
    table, data, lists = read(sys.argv[1])
    frames = {}
    for n in lists[sys.argv[2]]:
        if record_of(table, n)[8] == 2:
            frames[n] = text_frame(data_of(table, data, n))
    name = lambda n: frames[n][0] if n in frames else ('-' if n == 0 else '?%d' % n)
    for n, (text, link) in frames.items():
        print('%s unlinked' % text if link is None else '%s < %s > %s' % (text, name(link[0]), name(link[1])))


if __name__ == "__main__":
    main()
