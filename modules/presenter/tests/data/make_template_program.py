#!/usr/bin/python3
"""Writes a small 32-bit Windows executable image to stand in for the show's
template player: the MZ header, the image headers with two sections (.text
at 0x1000 and .data at 0x2000, section alignment 0x1000, file alignment
0x200), and each section's 0x200 bytes of a recognisable pattern.

  make_template_program.py OUT [--tight]

--tight moves the image headers down so that no further section header fits
before the first section's data.
"""
import struct
import sys

out, tight = sys.argv[1], "--tight" in sys.argv[2:]
e_lfanew = 0xB0 if tight else 0x80
dos = bytearray(e_lfanew)
dos[0:2] = b"MZ"
struct.pack_into("<I", dos, 0x3C, e_lfanew)
file_header = b"PE\0\0" + struct.pack("<HHIIIHH", 0x14C, 2, 0, 0, 0, 0xE0, 0x0102)
optional = struct.pack("<HBBIIIIIIIIIHHHHHHIIIIHHIIIIII", 0x10B, 14, 0, 0x200, 0x200, 0, 0x1000, 0x1000, 0x2000,
                       0x400000, 0x1000, 0x200, 6, 0, 0, 0, 6, 0, 0, 0x3000, 0x200, 0, 2, 0, 0x100000, 0x1000,
                       0x100000, 0x1000, 0, 16)
optional += bytes(16 * 8)
assert len(optional) == 0xE0


def section(name, address, position, characteristics):
    return name.ljust(8, b"\0") + struct.pack("<IIIIIIHHI", 0x200, address, 0x200, position, 0, 0, 0, 0,
                                              characteristics)


headers = bytes(dos) + file_header + optional + section(b".text", 0x1000, 0x200, 0x60000020) + \
    section(b".data", 0x2000, 0x400, 0xC0000040)
assert len(headers) <= 0x200
image = headers.ljust(0x200, b"\0") + bytes((i * 7) & 0xFF for i in range(0x200)) + \
    bytes((i * 13 + 1) & 0xFF for i in range(0x200))
open(out, "wb").write(image)
