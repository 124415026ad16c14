#!/usr/bin/python3
"""Recorded property steps in the recording file of `lumaro play --record`,
decoded and made with json, base64 and struct from the stored layouts.

  userfields_steps.py show STEPS
      one line per step: OWNER ACTION DIALOG, then one line per item:
      KEY TYPE VALUE (a 'data' block as its NUL-ended text, or, for a stored
      property list, LABEL=VALUE pairs)
  userfields_steps.py define OUT [--stamp N] [--swap] [--shown]
      writes a recording of one Define Properties step whose list holds
      Size (Number "##*", 21) and Colour (Fixed List "Red;Green;Blue", Green);
      --stamp writes another layout stamp, --swap puts the count before the list,
      --shown plays the step with its dialog
  userfields_steps.py modify OUT LABEL VALUE
      writes a recording of one Modify Property step played with its dialog
"""
import base64
import json
import struct
import sys

VERSION = 0x05162000
OWNER = struct.unpack(">I", b"CsPr")[0]


def text(value):
    data = value.encode("latin-1")
    return struct.pack("<I", len(data) + 1) + data + b"\0"


def record(ident, kind, label, fmt, value):
    body = struct.pack("<5I", VERSION, ident, kind, OWNER, 1)
    for part in (label, fmt, "", "", value):
        body += text(part)
    return struct.pack("<I", len(body)) + body


def decode_list(block):
    order = ">" if struct.unpack("<I", block[:4])[0] else "<"
    _, version, count = struct.unpack(order + "3I", block[:12])
    if version != VERSION:
        return None
    at, out = 12, []
    for _ in range(count):
        (size,) = struct.unpack(order + "I", block[at:at + 4])
        body, pos, texts = block[at + 4:at + 4 + size], 20, []
        for _ in range(5):
            (length,) = struct.unpack(order + "I", body[pos:pos + 4])
            texts.append(body[pos + 4:pos + 3 + length].decode("latin-1"))
            pos += 4 + length
        out.append(texts[0] + "=" + texts[4])
        at += 4 + size
    return out if at == len(block) else None


def show(path):
    for step in json.load(open(path)):
        print(step["owner"], step["action"], step["dialog"])
        for item in step.get("descriptor", []):
            value = item["value"]
            if item["type"] == "data":
                raw = base64.b64decode(value)
                listed = decode_list(raw) if len(raw) >= 12 else None
                value = "; ".join(listed) if listed is not None else raw.rstrip(b"\0").decode("latin-1") + \
                    ("" if raw.endswith(b"\0") else " (no end)")
            print(item["key"], item["type"], value)


def define(out, stamp, swap, shown=False):
    block = struct.pack("<3I", 0, VERSION, 2) + record(4001, 2, "Size", "##*", "21") + \
        record(4002, 3, "Colour", "Red;Green;Blue", "Green")
    items = [{"key": 25116, "type": "long", "value": stamp},
             {"key": 36001, "type": "data", "size": len(block), "value": base64.b64encode(block).decode()},
             {"key": 36002, "type": "long", "value": 2},
             {"key": 36003, "type": "TEXT", "value": "Size  -  21"},
             {"key": 36003, "type": "TEXT", "value": "Colour  -  Green"}]
    if swap:
        items[1], items[2] = items[2], items[1]
    json.dump([{"owner": "CsPr", "action": 26424, "dialog": "shown" if shown else "hidden", "descriptor": items}],
              open(out, "w"))


def modify(out, label, value):
    def block(text):
        data = text.encode("latin-1") + b"\0"
        return {"type": "data", "size": len(data), "value": base64.b64encode(data).decode()}
    items = [{"key": 25116, "type": "long", "value": 8000010}, dict(key=36005, **block(label)),
             dict(key=36006, **block(value)), {"key": 36008, "type": "TEXT", "value": label},
             {"key": 36009, "type": "TEXT", "value": value}]
    json.dump([{"owner": "CsPr", "action": 26425, "dialog": "shown", "descriptor": items}], open(out, "w"))


def main():
    if sys.argv[1] == "show":
        show(sys.argv[2])
    elif sys.argv[1] == "modify":
        modify(*sys.argv[2:5])
    else:
        stamp = int(sys.argv[sys.argv.index("--stamp") + 1]) if "--stamp" in sys.argv else 8000010
        define(sys.argv[2], stamp, "--swap" in sys.argv, "--shown" in sys.argv)


if __name__ == "__main__":
    main()
