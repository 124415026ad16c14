#!/usr/bin/env python3
"""Writes small clip-art volumes and, from a plain model of their words, the
record offsets each query must give.

A volume: a lexicon index (clipart.ndx) or word tables (clipart.jdx), the
record file clipart.dat, the pointer file clipart.ptr (big-endian offsets)
and offsets.dat (little-endian offsets). `read_*` functions read the same
layouts back, so a test can check what it wrote.

Usage: make_clipart_volumes.py OUT_FOLDER [--words N]
(with --words: one volume of a lexicon of N words, and words.txt)
"""
import struct
import sys
import zlib
from pathlib import Path

LETTERS = bytes([0x65, 0x2C, 0x69, 0x61, 0x74, 0x72, 0x6E, 0x6F, 0x73, 0x20, 0x6C, 0x63, 0x75, 0x64, 0x70,
                 0x6D, 0x67, 0x68, 0x66, 0x62, 0x79, 0x76, 0x77, 0x6B, 0xF1, 0xF2, 0x00, 0x78, 0xF4, 0x71])
ALPHABET = b"ABCDEFGHIJKLMNOP"  # digit characters, digit 0 first (base 16)
CAPITAL = 0xEF
KIND_CLIPART = 0x91111164


def weight(b):
    """Collation: A to Z weigh as a to z, every other byte as itself."""
    return b + 32 if 65 <= b <= 90 else b


def collate_key(word):
    return [weight(b) for b in word]


# --- lexicon (.ndx)

def encode_chars(text):
    nibbles = []
    for c in text:
        if c != 0 and c in LETTERS[:15]:
            nibbles.append(LETTERS.index(c) + 1)
        elif c != 0 and c in LETTERS[15:]:
            nibbles += [0, LETTERS.index(c, 15) - 14]
        else:
            v = (c - 30) % 256
            if not 1 <= v <= 225:
                raise ValueError("byte %d cannot be coded" % c)
            nibbles += [0, 0, (v - 1) // 15 + 1, (v - 1) % 15 + 1]
    # The end of the entry: the pair 0, 12; padded with 15 when it starts in
    # a byte's low nibble.
    if len(nibbles) % 2 == 0:
        nibbles += [0, 12]
    else:
        nibbles += [0, 12, 15]
    return bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, len(nibbles), 2))


def number_text(number):
    digits = []
    while True:
        digits.append(ALPHABET[number % 16])
        number //= 16
        if number == 0:
            break
    return bytes(digits) + bytes([ALPHABET[len(digits) - 1]])


def entry_text(word, number):
    """The stored text: a capitalised word is kept lower case with a mark."""
    body = word
    if word[:1].isupper():
        body = word[:1].lower() + word[1:] + bytes([CAPITAL])
    return body + number_text(number)


def write_ndx(path, words, kind=KIND_CLIPART):
    """words: list of (bytes word, number), written sorted by collation."""
    ordered = sorted(words, key=lambda wn: (collate_key(wn[0]), wn[1]))
    area = bytearray()
    starts = []
    for word, number in ordered:
        starts.append((len(area), word))
        area += encode_chars(entry_text(word, number))
    # Key i: the first four bytes of the first word that starts in block i + 1 or later.
    keys = bytearray()
    block = 1
    at = 0
    while block * 512 < len(area):
        while at < len(starts) and starts[at][0] < block * 512:
            at += 1
        if at == len(starts):
            break
        keys += (starts[at][1][:4] + b"\0\0\0\0")[:4]
        block += 1
    header = bytearray(1024)
    struct.pack_into(">II", header, 0, len(area), len(keys))
    struct.pack_into(">I", header, 44, len(ALPHABET))
    header[48:64] = ALPHABET
    struct.pack_into(">hh", header, 64, -1, 0)
    struct.pack_into(">I", header, 80, kind)
    header[226:482] = bytes(weight(b) if b < 256 else 0 for b in range(256))
    header[482:512] = LETTERS
    Path(path).write_bytes(bytes(header) + bytes(area) + bytes(keys))
    return ordered


def read_ndx(path):
    """The words and numbers of a lexicon, decoded entry by entry."""
    data = Path(path).read_bytes()
    area_size, index_size = struct.unpack_from(">II", data, 0)
    letters = data[482:512]
    area = data[1024:1024 + area_size]
    out = []
    nib = [n for b in area for n in (b >> 4, b & 15)]
    i = 0
    text = bytearray()
    while i < len(nib):
        n = nib[i]
        i += 1
        if n:
            c = letters[n - 1]
        else:
            m = nib[i]
            i += 1
            if m:
                c = letters[m + 14]
            else:
                c = ((nib[i] - 1) * 15 + nib[i + 1] + 30) % 256
                i += 2
        if c == 0:
            if i % 2:
                i += 1
            k = ALPHABET.index(text[-1])
            digits = text[-2 - k:-1]
            number = sum(ALPHABET.index(d) * 16 ** p for p, d in enumerate(digits))
            word = bytes(text[:-2 - k])
            if word.endswith(bytes([CAPITAL])):
                word = word[:1].upper() + word[1:-1]
            out.append((word, number))
            text = bytearray()
        else:
            text.append(c)
    return out


# --- word tables (.jdx)

def write_jdx(path, words):
    ordered = sorted(words, key=lambda wn: (wn[0], wn[1]))
    pool = bytearray()
    offsets = []
    for word, _ in ordered:
        offsets.append(len(pool))
        pool += bytes([len(word)]) + word
    table = b"".join(struct.pack(">I", o) for o in offsets)
    records = b"".join(struct.pack(">I", n) for _, n in ordered)
    Path(path).write_bytes(struct.pack(">III", len(table), len(records), len(pool)) + table + records + pool)
    return ordered


def read_jdx(path):
    data = Path(path).read_bytes()
    w, r, p = struct.unpack_from(">III", data, 0)
    pool = data[12 + w + r:12 + w + r + p]
    out = []
    for i in range(w // 4):
        offset = struct.unpack_from(">I", data, 12 + 4 * i)[0]
        record = struct.unpack_from(">I", data, 12 + w + 4 * i)[0]
        out.append((pool[offset + 1:offset + 1 + pool[offset]], record))
    return out


# --- records, pointers, offsets

def write_records(folder, items):
    """items: list of (name bytes, preview bytes, packed?). The offsets."""
    data = bytearray()
    offsets = []
    for name, preview, packed in items:
        offsets.append(len(data))
        stored = zlib.compress(preview, 9) if packed else preview
        data += bytes([len(name)]) + name + struct.pack(">II", len(preview) if packed else 0, len(stored)) + stored
    (folder / "clipart.dat").write_bytes(bytes(data))
    (folder / "clipart.ptr").write_bytes(b"".join(struct.pack(">I", o) for o in offsets))
    (folder / "offsets.dat").write_bytes(b"".join(struct.pack("<I", o) for o in offsets))
    return offsets


def read_records(folder):
    data = (folder / "clipart.dat").read_bytes()
    ptr = (folder / "clipart.ptr").read_bytes()
    out = []
    for i in range(len(ptr) // 4):
        at = struct.unpack_from(">I", ptr, 4 * i)[0]
        n = data[at]
        name = data[at + 1:at + 1 + n]
        expanded, size = struct.unpack_from(">II", data, at + 1 + n)
        stored = data[at + 9 + n:at + 9 + n + size]
        out.append((at, name, zlib.decompress(stored) if expanded else stored))
    return out


# --- the model of a query

def matches(mode, text, query, collated):
    key = (lambda s: collate_key(s)) if collated else (lambda s: list(s))
    t, q = key(text), key(query)
    if mode == "matches":
        return t == q
    if mode == "starts":
        return t[:len(q)] == q
    if mode == "ends":
        return len(t) >= len(q) and t[len(t) - len(q):] == q
    return any(t[i:i + len(q)] == q for i in range(len(t) - len(q) + 1))


def model_word(ordered, word, collated):
    mode = "matches"
    if word.startswith(b"*") and word.endswith(b"*") and len(word) > 1:
        mode, word = "contains", word[1:-1]
    elif word.startswith(b"*"):
        mode, word = "ends", word[1:]
    elif word.endswith(b"*"):
        mode, word = "starts", word[:-1]
    if not word:
        return None
    found = []
    for text, number in ordered:
        if matches(mode, text, word, collated) and number not in found:
            found.append(number)
    return found or None


def model_query(ordered, text, match_all, collated=True):
    collected = None
    for word in text.split(b" "):
        if not word:
            break
        found = model_word(ordered, word[:63], collated)
        if match_all:
            if found is None:
                return []
            collected = found if collected is None else [v for v in collected if v in found]
            if not collected:
                return []
        elif found is not None:
            collected = found if collected is None else collected + [v for v in found if v not in collected]
    return collected or []


KEYWORDS = [b"bird", b"birdhouse", b"bird", b"house", b"houseboat", b"cat", b"wildcat", b"dog", b"Paris",
            b"transport", b"train", b"tram", b"truck", b"aircraft", b"bicycle", b"boat", b"house", b"caf\x8e"]


def make_items(count):
    items = []
    for i in range(count):
        name = b"CDWORK:VOL2:ANIMALS:ITEM%03d.LMV" % i
        items.append((name, bytes([i % 256]) * (40 + i), i % 2 == 0))
    # One name of 200 characters: its length byte is above 127.
    items.append((b"VOL2:" + b"N" * 195, b"stored preview", False))
    return items


def make_lexicon_volume(out, count):
    """A volume whose lexicon holds `count` distinct words (each numbered by
    its place), and the same words as plain text, one a line, in words.txt."""
    syllables = [a + b for a in "bcdfghklmnprstvw" for b in "aeiou"]
    words = []
    i = 0
    while len(words) < count:
        n, word = i, ""
        while True:
            word += syllables[n % len(syllables)]
            n //= len(syllables)
            if n == 0:
                break
        words.append(word.encode())
        i += 1
    write_records(out, [(b"VOL:BENCH:ONE.LMV", b"x", False)])
    write_ndx(out / "clipart.ndx", [(w, n) for n, w in enumerate(words)])
    (out / "words.txt").write_bytes(b"\n".join(words) + b"\n")


def pixel_preview(columns, rows):
    """The host's pixel preview: '!', three unused bytes, six big-endian
    words (rows, columns, image mode 3 RGB, row bytes, pixel step, plane
    step), then the pixels: a smooth colour ramp. Also the pixels alone."""
    pixels = bytearray()
    for y in range(rows):
        for x in range(columns):
            pixels += bytes([x * 255 // (columns - 1), y * 255 // (rows - 1), 128])
    header = b"!\0\0\0" + struct.pack(">6I", rows, columns, 3, columns * 3, 3, 1)
    return header + bytes(pixels), bytes(pixels)


def make_preview_volume(out):
    """A volume of two items whose records carry packed pixel previews, an
    index naming both under "ramp", and each preview's pixels as a PPM."""
    sizes = [(23, 12), (12, 23)]
    items, images = [], []
    for i, (columns, rows) in enumerate(sizes):
        preview, pixels = pixel_preview(columns, rows)
        items.append((b"CDWORK:VOL2:RAMPS:RAMP%d.LMV" % i, preview, True))
        images.append(b"P6\n%d %d\n255\n" % (columns, rows) + pixels)
    offsets = write_records(out, items)
    write_ndx(out / "clipart.ndx", [(b"ramp", o) for o in offsets])
    for i, image in enumerate(images):
        (out / ("ramp%d.ppm" % i)).write_bytes(image)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    if len(sys.argv) > 3 and sys.argv[2] == "--words":
        make_lexicon_volume(out, int(sys.argv[3]))
        return
    if len(sys.argv) > 2 and sys.argv[2] == "--previews":
        make_preview_volume(out)
        return
    queries = [
        (b"bird*", 0), (b"bird", 0), (b"house*", 0), (b"*cat", 0), (b"*ous*", 0), (b"paris", 0),
        (b"bird* house*", 0), (b"bird* house*", 1), (b"bird* zebra", 1), (b"bird* zebra", 0),
        (b"cat  dog", 0), (b"zebra", 0), (b"tr*", 0), (b"t*", 0), (b"caf\x8e", 0), (b"*bird* *house*", 0),
        (b"a" * 70, 0), (b"house boat", 1), (b"house boat", 0),
        # Scans of every entry: the end of a capitalised word, words of escaped
        # digits, and the longest query a word keeps.
        (b"*aris", 0), (b"*ari*", 0), (b"*zz0029*", 0), (b"*9", 0), (b"*" + b"a" * 70, 0),
    ]
    expected = {}
    for kind in ("ndx", "jdx"):
        folder = out / kind
        folder.mkdir(exist_ok=True)
        items = make_items(len(KEYWORDS))
        offsets = write_records(folder, items)
        words = [(KEYWORDS[i], offsets[i]) for i in range(len(KEYWORDS))]
        # Many more words make the lexicon span several blocks of its index.
        # Item 0 is a bird and a house, item 3 a house and a boat.
        words += [(b"house", offsets[0]), (b"boat", offsets[3]), (b"a" * 63, offsets[5])]
        words += [(b"zz%05d" % i, offsets[i % len(offsets)]) for i in range(300)]
        if kind == "ndx":
            ordered = write_ndx(folder / "clipart.ndx", words)
            assert read_ndx(folder / "clipart.ndx") == [(w, n) for w, n in ordered]
        else:
            ordered = write_jdx(folder / "clipart.jdx", words)
            assert read_jdx(folder / "clipart.jdx") == ordered
        assert [r[0] for r in read_records(folder)] == offsets
        expected[kind] = [{"query": q.decode("latin-1"), "matchAll": m,
                           "offsets": model_query(ordered, q, m, collated=(kind == "ndx"))} for q, m in queries]
        expected[kind + "Offsets"] = offsets
    # One line a query: kind, matchAll, the query in hexadecimal, the offsets.
    with open(out / "expected.txt", "w") as f:
        for kind in ("ndx", "jdx"):
            for e in expected[kind]:
                f.write("%s %d %s %s\n" % (kind, e["matchAll"], e["query"].encode("latin-1").hex(),
                                            ",".join(str(o) for o in e["offsets"]) or "-"))


if __name__ == "__main__":
    main()
