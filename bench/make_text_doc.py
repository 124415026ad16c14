#!/usr/bin/python3
"""Writes a host document of PAGES pages of text for the end-to-end export
timings: 80 lines of 25 random words a page (2,000 words), each line one text
object in one of three faces in turn (DejaVu Sans and DejaVu Serif, TrueType;
Nimbus Roman, Type 1), 5 points, on a 9-point pitch.

usage: make_text_doc.py OUT.json [PAGES]
"""
import itertools
import sys

from make_shapes_doc import write_document

FACES = ("DejaVu Sans", "DejaVu Serif", "Nimbus Roman")
LINES, WORDS, SIZE, PITCH = 80, 25, 5.0, 9.0
VOCABULARY = ("the of and a to in is you that it he was for on are as with his they at be this have from or one had "
              "by word but not what all were we when your can said there use an each which she do how their if will "
              "up other about out many then them these so some her would make like him into time has look two more "
              "write go see number no way could people my than first water been call who oil its now find long down "
              "day did get come made may part quartz jumping vexed fjord zebra gym waltz").split()


def line_maker():
    index = itertools.count()

    def line(rng, inks, pens):
        i = next(index) % LINES
        top = 36.0 + i * PITCH
        frame = [top, 36.0, top + PITCH, 576.0]  # top, left, bottom, right
        style = {"font": FACES[i % len(FACES)], "ink": {"components": [0, 0, 0, 0], "flags": 0, "model": "rgb ",
                                                         "tint": 65535}, "size": SIZE, "style": 0}
        chars = " ".join(rng.choice(VOCABULARY) for _ in range(WORDS))
        content = {"chars": chars, "formats": [{"alignment": 0}], "paragraphs": [{"first": 0, "format": 0}],
                   "runs": [{"first": 0, "style": 0}], "styles": [style]}
        return {"kind": 2, "bounds": frame, "frame": frame, "content": content}

    return line


def main():
    out = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    write_document(out, [LINES] * pages, line_maker(), 7)


if __name__ == "__main__":
    main()
