#!/usr/bin/python3
"""Writes the old macro-set fixtures of the Macros tests.

Layout: uint32 sizeA, uint32 sizeB, part A, part B, a 640-byte header,
int16 version, for versions above 104 a uint32 extra length and the extra
header bytes, then the uint32 marker 0x2B9C. Every number is in the file's
byte order. Part A counts up from 1, part B down from 0xFF, the header is
'H' and its extra bytes 'X', so a reader that mixes them up shows it.
"""
import pathlib
import struct
import sys

MARKER = 0x2B9C


def old_set(order, version, size_a=24, size_b=12, extra=b"", sizes=None, stated_extra=None):
    part_a = bytes((i + 1) & 0xFF for i in range(size_a))
    part_b = bytes((0xFF - i) & 0xFF for i in range(size_b))
    stated_a, stated_b = sizes if sizes else (size_a, size_b)
    data = struct.pack(order + "II", stated_a, stated_b) + part_a + part_b
    data += b"H" * 640 + struct.pack(order + "h", version)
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
    }
    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent / "old_sets")
