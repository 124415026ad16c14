#!/usr/bin/python3
"""Writes the old macro-set fixtures of the Macros tests.

Layout: uint32 sizeA, uint32 sizeB, part A, part B, a 640-byte header,
int16 version, for versions above 104 a uint32 extra length and the extra
header bytes, then the uint32 marker 0x2B9C. Every number is in the file's
byte order. Part A counts up from 1, part B down from 0xFF, the header is
'H' and its extra bytes 'X', so a reader that mixes them up shows it.

The shapes sets hold real drawings for the converter: part A the 86-byte
object records (Windows order) each followed by its extra slots, part B
their data, the header the 20-byte macro names.
"""
import pathlib
import struct
import sys

MARKER = 0x2B9C


def record(kind, left, top, right, bottom, flags=0, param2=0, pen=2, fore=(0xFFFF, 0, 0)):
    """One object record: bounds left, top, right, bottom; a solid pen in `fore`."""
    r = bytearray(86)
    struct.pack_into("<4h", r, 0, left, top, right, bottom)
    r[8] = kind
    r[9] = r[10] = pen
    r[14] = 1  # the pen's pattern: solid
    struct.pack_into("<H", r, 16, flags)
    struct.pack_into("<h", r, 28, param2)
    struct.pack_into("<3H", r, 46, *fore)
    struct.pack_into("<3H", r, 52, 0xFFFF, 0xFFFF, 0xFFFF)
    return bytes(r)


def dash_slot(lengths):
    slot = bytearray(86)
    struct.pack_into("<H", slot, 0, len(lengths))
    for i, length in enumerate(lengths):
        struct.pack_into("<i", slot, 2 + 4 * i, int(length * 65536))
    return bytes(slot)


def shapes_stream():
    """A dashed red rectangle, then a group of a blue oval and a rectangle."""
    part_a = record(4, 10, 20, 110, 70, flags=0x1000) + dash_slot([4, 2])
    part_a += record(99, 0, 0, 90, 30, param2=2)
    part_a += record(6, 0, 0, 40, 30, fore=(0, 0, 0xFFFF)) + record(4, 50, 0, 90, 30)
    names = b"".join(name.ljust(20, b"\0") for name in (b"Box", b"Pair")).ljust(640, b"\0")
    return part_a, names


def old_set(order, version, size_a=24, size_b=12, extra=b"", sizes=None, stated_extra=None, parts=None):
    part_a = bytes((i + 1) & 0xFF for i in range(size_a))
    part_b = bytes((0xFF - i) & 0xFF for i in range(size_b))
    header = b"H" * 640
    if parts:
        part_a, header = parts
        part_b = b""
        size_a, size_b = len(part_a), 0
    stated_a, stated_b = sizes if sizes else (size_a, size_b)
    data = struct.pack(order + "II", stated_a, stated_b) + part_a + part_b
    data += header + struct.pack(order + "h", version)
    if version > 104:
        data += struct.pack(order + "I", len(extra) if stated_extra is None else stated_extra) + extra
    return data + struct.pack(order + "I", MARKER)


def main(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    files = {
        "v104-le.mcr": old_set("<", 104),
        "v104-be.mcr": old_set(">", 104),
        "v105-le.mcr": old_set("<", 105, extra=b"X" * 10),
        "v105-be.mcr": old_set(">", 105, extra=b"X" * 10),
        "truncated.mcr": old_set("<", 104)[:300],
        "sizes-exceed.mcr": old_set("<", 104, sizes=(0x7FFFFFF0, 12)),
        "extra-exceeds.mcr": old_set("<", 105, extra=b"X" * 10, stated_extra=5000),
        "unknown-version.mcr": old_set("<", 300),
        "shapes-v104-le.mcr": old_set("<", 104, parts=shapes_stream()),
        "shapes-v105-le.mcr": old_set("<", 105, extra=b"\0" * 8, parts=shapes_stream()),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent / "old_sets")
