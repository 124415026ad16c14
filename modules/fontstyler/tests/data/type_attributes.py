#!/usr/bin/python3
"""The stored type attributes record (624 bytes, little-endian, IEEE doubles),
written and read with Python's struct module, independently of the module.

  type_attributes.py make OUT   writes the golden record of the tests
  type_attributes.py read IN    prints its fields, one "name value" a line
"""
import struct
import sys

# (name, struct code) in stored order; 'x' codes are reserved bytes.
FIELDS = [
    ("fontName", "256s"), ("fontLocked", "B"), (None, "7x"), ("size", "d"),
    ("sizeLocked", "B"), ("bold", "B"), ("italic", "B"), ("underline", "B"), ("outline", "B"),
    ("shadow", "B"), ("strikeThrough", "B"), ("styleLocked", "B"), ("textCase", "i"), (None, "4x"),
    ("baselineShift", "d"), ("kerning", "d"), ("scaleX", "d"), ("scaleY", "d"),
    ("verticalText", "B"), (None, "3x"), ("justification", "i"), ("minLineWidth", "d"),
    ("lastLineJustify", "d"), ("leadingMode", "i"), (None, "4x"), ("leading", "d"), ("fixedLeading", "d"),
    ("spaceBefore", "d"), ("spaceAfter", "d"), ("leftMargin", "d"), ("rightMargin", "d"),
    ("firstLineIndent", "d"), ("wrapMargin", "d"), ("dropCapLines", "h"), ("dropCapChars", "h"),
    ("hyphenate", "B"), (None, "x"), ("hyphenMinAfterStart", "h"), ("hyphenMinBeforeEnd", "h"),
    ("hyphenMinWord", "h"), ("hyphenMaxLines", "h"), ("hyphenSkipCaps", "B"), (None, "x"),
    ("letterSpaceMin", "d"), ("letterSpaceDesired", "d"), ("letterSpaceMax", "d"),
    ("wordSpaceMin", "d"), ("wordSpaceDesired", "d"), ("wordSpaceMax", "d"), ("leadingRatio", "d"),
    ("widowControl", "B"), (None, "x"), ("widowLines", "h"), ("orphanControl", "B"), (None, "x"),
    ("orphanLines", "h"), ("keepTogether", "B"), ("keepWithNext", "B"), (None, "2x"),
    ("charKnown", "I"), ("paraKnownA", "I"), ("paraKnownB", "I"), ("paraKnownC", "I"), ("paraKnownD", "I"),
    ("styleKnown", "h"), ("styleChanged", "h"), ("charStyleId", "i"), ("paraStyleId", "i"),
    ("charStyleMask", "I"), ("paraStyleMask", "I"), ("fillInk", "I"), ("frameInk", "I"),
    ("frameStroke", "I"), ("hasTabs", "B"), ("tabsKnown", "B"), (None, "6x"), ("firstRunSize", "d"),
    ("secondRunSize", "d"), ("dialogPane", "h"), (None, "2x"), ("styleListIndex", "i"),
    ("isCharStyle", "h"), (None, "2x"), ("charChanged", "I"), ("paraChangedA", "I"),
    ("paraChangedB", "I"), ("paraChangedC", "I"), ("paraChangedD", "I"), ("unnamed608", "h"),
    ("unnamed610", "h"), ("linkInk", "I"), ("visitedLinkInk", "I"), (None, "4x"),
]
FORMAT = "<" + "".join(code for _, code in FIELDS)
NAMES = [name for name, _ in FIELDS if name is not None]
assert struct.calcsize(FORMAT) == 624

# Every field a value of its own, so that a swapped or shifted field shows.
GOLDEN = {
    "fontName": b"Golden Serif", "fontLocked": 1, "size": 13.5, "sizeLocked": 1, "bold": 1, "italic": 0,
    "underline": 1, "outline": 0, "shadow": 1, "strikeThrough": 0, "styleLocked": 1, "textCase": 4,
    "baselineShift": -2.25, "kerning": 0.125, "scaleX": 87.5, "scaleY": 112.5, "verticalText": 2,
    "justification": 3, "minLineWidth": 12.5, "lastLineJustify": 62.5, "leadingMode": 2, "leading": 15.0,
    "fixedLeading": 15.0, "spaceBefore": 3.0, "spaceAfter": 4.5, "leftMargin": 18.0, "rightMargin": 9.0,
    "firstLineIndent": -6.0, "wrapMargin": 2.0, "dropCapLines": 3, "dropCapChars": 1, "hyphenate": 1,
    "hyphenMinAfterStart": 4, "hyphenMinBeforeEnd": 5, "hyphenMinWord": 7, "hyphenMaxLines": 2,
    "hyphenSkipCaps": 0, "letterSpaceMin": 95.0, "letterSpaceDesired": 100.0, "letterSpaceMax": 115.0,
    "wordSpaceMin": 90.0, "wordSpaceDesired": 105.0, "wordSpaceMax": 160.0, "leadingRatio": -0.5,
    "widowControl": 1, "widowLines": 3, "orphanControl": 1, "orphanLines": 4, "keepTogether": 1,
    "keepWithNext": 0, "charKnown": 0x3FFEF, "paraKnownA": 0xC7, "paraKnownB": 0x3F, "paraKnownC": 0x1F,
    "paraKnownD": 0x3FE, "styleKnown": 3, "styleChanged": 1, "charStyleId": 7, "paraStyleId": 9,
    "charStyleMask": 0x11000000, "paraStyleMask": 0xFFFFFFFE, "fillInk": 21, "frameInk": 22,
    "frameStroke": 23, "hasTabs": 1, "tabsKnown": 1, "firstRunSize": 36.0, "secondRunSize": 12.0,
    "dialogPane": 4, "styleListIndex": 2, "isCharStyle": 1, "charChanged": 0x2010, "paraChangedA": 0x8,
    "paraChangedB": 0x30, "paraChangedC": 0x1, "paraChangedD": 0x40, "unnamed608": 64, "unnamed610": 64,
    "linkInk": 31, "visitedLinkInk": 32,
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "read"):
        sys.exit(__doc__)
    if sys.argv[1] == "make":
        with open(sys.argv[2], "wb") as out:
            out.write(struct.pack(FORMAT, *[GOLDEN[name] for name in NAMES]))
        return
    with open(sys.argv[2], "rb") as data:
        raw = data.read()
    if len(raw) != 624:
        sys.exit("a type attributes record is 624 bytes, not %d" % len(raw))
    for name, value in zip(NAMES, struct.unpack(FORMAT, raw)):
        if name == "fontName":
            value = value.split(b"\0", 1)[0].decode("latin-1")
        print(name, value)


if __name__ == "__main__":
    main()
