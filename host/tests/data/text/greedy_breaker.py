#!/usr/bin/python3
"""An independent greedy line breaker over FreeType advances.

usage: greedy_breaker.py FONT SIZE TRACKING TEXT_FILE WIDTH...

Reads one paragraph in code page 1252 and prints, for each width, the
offsets at which its lines start, separated by spaces, one line per width.

The rule: a line takes the words that fit in the width, each character
advancing by its unscaled advance at SIZE points plus TRACKING (never below
0); spaces after the last word hang past the edge; a word wider than a whole
line is broken before the character that would pass the edge; every line
takes at least one character.
"""
import sys

import freetype


def advances(face, size, tracking, text):
    scale = size / face.units_per_EM
    out = []
    for ch in text:
        glyph = face.get_char_index(ord(ch))
        face.load_glyph(glyph, freetype.FT_LOAD_NO_SCALE)
        out.append(max(0.0, face.glyph.advance.x * scale + tracking))
    return out


def line_starts(text, widths, limit):
    starts = [0]
    start = 0
    while start < len(text):
        x = 0.0
        last_space_end = -1
        end = len(text)
        for i in range(start, len(text)):
            x += widths[i]
            if text[i] == ' ':
                last_space_end = i + 1
            elif x > limit + 1e-6 and i > start:
                end = last_space_end if last_space_end > start else i
                break
        if end >= len(text):
            break
        starts.append(end)
        start = end
    return starts


def main():
    font, size, tracking, path = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    face = freetype.Face(font)
    with open(path, 'rb') as f:
        text = f.read().decode('cp1252')
    widths = advances(face, size, tracking, text)
    for width in sys.argv[5:]:
        print(' '.join(str(s) for s in line_starts(text, widths, float(width))))


if __name__ == '__main__':
    main()
