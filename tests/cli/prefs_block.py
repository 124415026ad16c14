#!/usr/bin/env python3
"""Prints a preference block of the host's preferences file as little-endian
32-bit words: the first COUNT words, then the byte after them; with VALUES
(COUNT words and the byte) writes them into the block instead.

usage: prefs_block.py PREFERENCES_FILE CODE ID COUNT [VALUES...]"""
import struct
import sys

path, code, block_id, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
values = [int(v) for v in sys.argv[5:]]
data = bytearray(open(path, "rb").read())
if data[:4] != b"LMPF":
    sys.exit("not a preferences file")
at = 8
(blocks,) = struct.unpack_from("<I", data, at)
at += 4
wanted = struct.unpack(">I", code.encode())[0]
for _ in range(blocks):
    key, ident, size = struct.unpack_from("<IiI", data, at)
    at += 12
    body = data[at:at + size]
    at += size
    if key == wanted and ident == block_id and values:
        data[at - size:at - size + 4 * count + 1] = struct.pack(f"<{count}iB", *values)
        open(path, "wb").write(data)
        sys.exit(0)
    if key == wanted and ident == block_id:
        words = struct.unpack_from(f"<{count}i", body)
        print(" ".join(str(w) for w in words), body[4 * count])
        sys.exit(0)
sys.exit(f"no block ({code}, {block_id})")
