#!/usr/bin/python3
"""Prints each object's custom properties from a host document file, decoded
with struct from the stored layout, one line per object:
NAME: LABEL=VALUE; ...   or   NAME: damaged   or   NAME: raw BASE64 (with --raw).

usage: userfields_read.py DOC [--raw]
"""
import base64
import json
import struct
import sys

VERSION = 0x05162000


def decode(block):
    order = ">" if struct.unpack("<I", block[:4])[0] else "<"
    flag, version, count = struct.unpack(order + "3I", block[:12])
    if version != VERSION:
        return None
    at, out = 12, []
    for _ in range(count):
        (size,) = struct.unpack(order + "I", block[at:at + 4])
        body = block[at + 4:at + 4 + size]
        if len(body) != size or size < 20:
            return None
        fields, pos, texts = struct.unpack(order + "5I", body[:20]), 20, []
        for _ in range(5):
            if pos + 4 > size:
                return None
            (length,) = struct.unpack(order + "I", body[pos:pos + 4])
            if length < 1 or pos + 4 + length > size:
                return None
            texts.append(body[pos + 4:pos + 3 + length].decode("latin-1"))
            pos += 4 + length
        out.append((texts[0], texts[4]))
        at += 4 + size
    return out if at == len(block) else None


def main():
    doc = json.load(open(sys.argv[1]))
    for page in doc["pages"]:
        for layer in page["layers"]:
            for obj in layer["objects"]:
                for block in obj.get("tagged", []):
                    if block["tag"] != "#AXP" or block["kind"] != 10:
                        continue
                    if "--raw" in sys.argv:
                        print(obj.get("name", "") + ": raw " + block["data"])
                        continue
                    props = decode(base64.b64decode(block["data"]))
                    shown = "damaged" if props is None else "; ".join(l + "=" + v for l, v in props)
                    print(obj.get("name", "") + ": " + shown)


if __name__ == "__main__":
    main()
