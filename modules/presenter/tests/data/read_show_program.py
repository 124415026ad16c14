#!/usr/bin/python3
"""Reads a stand-alone show program with pefile and prints what it holds as
JSON: the sections' names, the show section's header fields, the image size
and section alignment, what pefile warned of its structure, whether the template's
sections kept their bytes, the show record and the slide records (length,
number, transition bytes in hex, the image bytes in hex) and whether the
padding after them is all zero.

  read_show_program.py TEMPLATE PROGRAM
"""
import json
import struct
import sys

import pefile

template = open(sys.argv[1], "rb").read()
program = open(sys.argv[2], "rb").read()
pe = pefile.PE(data=program)
old = pefile.PE(data=template)
shown = [s for s in pe.sections if s.Name.rstrip(b"\0") == b"LmSlides"]
result = {
    "sections": [s.Name.rstrip(b"\0").decode() for s in pe.sections],
    # pefile's guess from the share of zero bytes speaks of the content (the
    # padding of a small program), not of its structure.
    "warnings": [w for w in pe.get_warnings() if not w.startswith("Byte 0x")],
    "image_size": pe.OPTIONAL_HEADER.SizeOfImage,
    "section_alignment": pe.OPTIONAL_HEADER.SectionAlignment,
    "template_kept": all(program[s.PointerToRawData:s.PointerToRawData + s.SizeOfRawData] ==
                         template[s.PointerToRawData:s.PointerToRawData + s.SizeOfRawData] for s in old.sections)
    and program[:len(template)][old.sections[-1].PointerToRawData:] == template[old.sections[-1].PointerToRawData:],
}
if shown:
    s = shown[0]
    last = old.sections[-1]
    result["show"] = {"virtual_address": s.VirtualAddress, "virtual_size": s.Misc_VirtualSize,
                      "raw_size": s.SizeOfRawData, "raw_position": s.PointerToRawData,
                      "characteristics": s.Characteristics,
                      "after_template": s.VirtualAddress >= last.VirtualAddress + max(last.Misc_VirtualSize,
                                                                                      last.SizeOfRawData)}
    data = s.get_data()
    tag, count, flags, seconds, pointer, reserved = struct.unpack_from("<4sIiiii", data, 0)
    result["record"] = {"tag": tag.hex(), "count": count, "flags": flags, "seconds": seconds, "pointer": pointer,
                        "reserved": reserved}
    at, slides = 24, []
    for _ in range(count):
        length, number = struct.unpack_from("<II", data, at)
        slides.append({"length": length, "number": number, "transition": data[at + 8:at + 20].hex(),
                       "image": data[at + 20:at + 20 + length].hex()})
        at += 20 + length
    result["slides"] = slides
    result["padding"] = len(data) - at
    result["padding_zero"] = not any(data[at:])
print(json.dumps(result))
