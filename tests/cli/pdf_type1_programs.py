#!/usr/bin/python3
"""Reads every embedded Type 1 program of a PDF with fontTools' t1Lib.

    pdf_type1_programs.py PDF

For each font with a FontFile, the program (Length1 clear bytes, then the
encrypted part) is decrypted and parsed by t1Lib, and its charstrings are
compared with what the pages show in that font: .notdef and the glyph of
every code shown (by the font's encoding: WinAnsi names), plus the parts of
accented glyphs that t1Lib finds built with seac. A font past 200 codes is
the whole font and only has to hold them. Prints one line per font,
"NAME: N glyphs ok", or the difference (exit 1).
"""
import re
import subprocess
import sys
import tempfile

from fontTools import t1Lib
from fontTools.agl import toUnicode
from fontTools.encodings.StandardEncoding import StandardEncoding


def objects(data):
    found = {}
    for m in re.finditer(rb"\n(\d+) 0 obj\n(.*?)\nendobj", data, re.S):
        found[int(m.group(1))] = m.group(2)
    return found


def stream(body):
    m = re.search(rb"stream\n(.*)\nendstream", body, re.S)
    return m.group(1) if m else b""


def strings(content):
    """(font resource, bytes) of every string shown."""
    font, out = None, []
    for m in re.finditer(rb"/(\w+) [\d.]+ Tf|(?<!<)<([0-9A-Fa-f\s]*)>|\((?:\\.|[^\\)])*\)", content, re.S):
        if m.group(1):
            font = m.group(1).decode()
            continue
        if m.group(2) is not None:
            digits = re.sub(rb"\s", b"", m.group(2)).decode()
            out.append((font, bytes.fromhex(digits + "0" * (len(digits) % 2))))
            continue
        raw = m.group(0)[1:-1]
        text = re.sub(rb"\\([0-7]{1,3}|.)", lambda e: bytes([int(e.group(1), 8)]) if e.group(1)[:1] in b"01234567"
                      else {b"n": b"\n", b"r": b"\r", b"t": b"\t", b"b": b"\b", b"f": b"\f"}.get(e.group(1), e.group(1)),
                      raw)
        out.append((font, text))
    return out


def main():
    with tempfile.NamedTemporaryFile(suffix=".qdf") as qdf:
        subprocess.run(["qpdf", "--qdf", "--object-streams=disable", sys.argv[1], qdf.name], check=True)
        data = open(qdf.name, "rb").read()
    objs = objects(data)
    shown = {}
    for body in objs.values():
        if b"/Length" in body and b"BT" in stream(body) and b"Tf" in stream(body):
            for font, text in strings(stream(body)):
                shown.setdefault(font, set()).update(text)
    ok = True
    for number, body in objs.items():
        m = re.search(rb"/FontFile (\d+) 0 R", body)
        if not m:
            continue
        name = re.search(rb"/FontName /(\S+)", body).group(1).decode()
        program = objs[int(m.group(1))]
        length1 = int(re.search(rb"/Length1 (\d+)", program).group(1))
        raw = stream(program)
        resources = [k for k, v in objs.items() if re.search(rb"/FontDescriptor %d 0 R" % number, v)]
        resource = re.search(rb"/Name /(\w+)", objs[resources[0]]).group(1).decode()
        with tempfile.NamedTemporaryFile(suffix=".pfb") as pfb:
            seg = lambda t, d: bytes([0x80, t]) + len(d).to_bytes(4, "little") + d
            pfb.write(seg(1, raw[:length1]) + seg(2, raw[length1:]) + b"\x80\x03")
            pfb.flush()
            font = t1Lib.T1Font(pfb.name)
            font.parse()
        glyphs = set(font["CharStrings"].keys())
        codes = shown.get(resource, set())
        by_char = {}
        for g in sorted(glyphs):
            by_char.setdefault(toUnicode(g), g)
        wanted = {".notdef"}
        for c in codes:
            char = bytes([c]).decode("cp1252")
            wanted.add({"\xa0": "space", "\xad": "hyphen"}.get(char) or by_char.get(char, "(none for %r)" % char))
        missing = wanted - glyphs
        extra = set() if len(codes) > 200 else glyphs - wanted
        if missing or not all(is_part(font, g, wanted) for g in extra):
            print("%s: missing %s, extra %s" % (name, sorted(missing), sorted(extra)))
            ok = False
        else:
            print("%s: %d glyphs ok" % (name, len(glyphs)))
    return 0 if ok else 1


def is_part(font, glyph, wanted):
    """Whether `glyph` is the base or accent of a seac glyph among `wanted`."""
    for name in wanted:
        cs = font["CharStrings"][name]
        cs.decompile()
        program = cs.program
        if "seac" in program:
            i = program.index("seac")
            if glyph in (StandardEncoding[program[i - 2]], StandardEncoding[program[i - 1]]):
                return True
    return False


if __name__ == "__main__":
    sys.exit(main())
