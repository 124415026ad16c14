#!/usr/bin/env python3
"""Builds speller dictionaries from a word list, written from the file layout
alone (no code shared with the reader), so that the reader's tests meet a
file made by another hand.

  make_dictionary.py --words LIST --main OUT.dic [--id N] [--entry-bytes N]
                     [--user OUT.dic --user-words a,b,c --user-id N --user-group C]
                     [--template OUT.dic]

--template writes the empty user dictionary that fits any main dictionary.

LIST holds one word a line in UTF-8; words are stored in Mac Roman. A word
with a capital first letter gets the capital mark, a word ending in a period
the period mark; words that differ only in case get variant marks. Possessive
forms ("word's") are not stored: the check takes their ending off.
"""
import argparse
import struct
import sys

PAGE = 512
VARIANT, CAPITAL = 0x1F, 0xEF
ALPHABET = b"0123456789"


def collation():
    table = list(range(256))
    for c in range(ord("A"), ord("Z") + 1):
        table[c] = c + 32
    table[VARIANT], table[1] = 1, VARIANT
    return table


COLLATION = collation()


def key(chars):
    return bytes(COLLATION[c] for c in chars)


def stored_forms(words):
    """(sort key chars, stored bytes) of every word, sorted."""
    seen = {}
    forms = []
    for word in words:
        period = word.endswith(b".") and len(word) > 1
        if period:
            word = word[:-1]
        capital = 65 <= word[0] <= 90
        chars = bytes([word[0] + 32]) + word[1:] if capital else word
        folded = key(chars)
        variants = seen.get(folded, 0)
        seen[folded] = variants + 1
        chars += bytes([VARIANT]) * variants
        stored = chars + (b"." if period else b"") + (bytes([CAPITAL]) if capital else b"") + b"0"
        forms.append((chars, stored))
    forms.sort(key=lambda form: key(form[0]))
    return forms


def read_words(path):
    raw = open(path, "rb").read().decode("utf-8").split("\n")
    words = set()
    for line in raw:
        line = line.strip("\r")
        if not line:
            continue
        if line.endswith("'s") and len(line) > 2:
            line = line[:-2]
        try:
            word = line.encode("mac_roman")
        except UnicodeEncodeError:
            continue
        if any(b < 32 or b >= 0xEE for b in word):
            continue
        words.add(word)
    return sorted(words)


def front_coded(forms, limit):
    """Entries as lists of bytes: first word whole, then marker + rest."""
    entries, current, previous, size = [], [], b"", 0
    for _, stored in forms:
        common = 0
        while common < min(len(previous), len(stored)) and previous[common] == stored[common]:
            common += 1
        drop = len(previous) - common
        piece = bytes([240 + drop]) + stored[common:] if current and drop <= 15 else None
        # each character takes at most two bytes of nibbles
        if piece is None or size + 2 * len(piece) + 2 > limit or expanded(current) + len(stored) + 1 > 1700:
            if current:
                entries.append(current)
            current, size, piece = [stored], 2 * len(stored) + 2, None
        else:
            current.append(piece)
            size += 2 * len(piece)
        previous = stored
    if current:
        entries.append(current)
    return entries


def expanded(entry):
    total, previous = 0, 0
    for i, piece in enumerate(entry):
        length = len(piece) if i == 0 else previous - (piece[0] - 240) + len(piece) - 1
        total += length + 1
        previous = length
    return total


class Tables:
    def __init__(self, streams):
        counts = {}
        for stream in streams:
            for c in stream:
                counts[c] = counts.get(c, 0) + 1
        ranked = sorted(counts, key=lambda c: (-counts[c], c))
        self.code1 = [0] * 256
        self.code2 = [0] * 256
        self.chars1 = [0] * 15
        self.chars2 = [0] * 15
        self.chars2[11] = 0  # code 12 is the entry's end
        for i, c in enumerate(ranked[:15]):
            self.code1[c] = i + 1
            self.chars1[i] = c
        codes2 = [n for n in range(1, 16) if n != 12]
        for n, c in zip(codes2, ranked[15:]):
            self.code2[c] = n
            self.chars2[n - 1] = c

    def encode(self, chars):
        nibbles = []
        for c in chars:
            if self.code1[c]:
                nibbles.append(self.code1[c])
            elif self.code2[c]:
                nibbles += [0, self.code2[c]]
            else:
                nibbles += [0, 0, (c - 31) // 15 + 1, (c - 31) % 15 + 1]
        nibbles += [0, 12]
        if len(nibbles) % 2:
            nibbles.append(15)
        return bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2))

    def header_tables(self):
        return bytes(COLLATION) + bytes(self.chars1) + bytes(self.chars2) + bytes(self.code1) + bytes(self.code2)


def header(word_length, index_length, dictionary_id, tables):
    slots = [0] * 16
    slots[0] = 1  # resultScale
    slots[8] = dictionary_id
    head = struct.pack(">III", word_length, index_length, 0) + struct.pack(">16h", *slots)
    head += struct.pack(">I", len(ALPHABET)) + ALPHABET.ljust(16, b"\0")
    head += struct.pack(">hh", 1, 0) + bytes(12) + bytes(146)
    head += tables.header_tables()
    assert len(head) == 1024, len(head)
    return head


def build_main(words, dictionary_id, limit):
    forms = stored_forms(words)
    entries = front_coded(forms, limit)
    tables = Tables(b"".join(entry) for entry in entries)
    data = bytearray()
    starts = []
    firsts = []
    for entry in entries:
        starts.append(len(data))
        data += tables.encode(b"".join(entry))
        firsts.append(entry[0])
    chars_of = {stored: chars for chars, stored in forms}
    index = bytearray()
    entry = 0
    for page in range((len(data) + PAGE - 1) // PAGE):
        while entry + 1 < len(starts) and starts[entry + 1] <= page * PAGE:
            entry += 1
        index += chars_of[firsts[entry]][:4].ljust(4, b"\0")
    return header(len(data), len(index), dictionary_id, tables) + bytes(data) + bytes(index), tables


def build_user(words, dictionary_id, tables, group=b"9"):
    stored = []
    for chars, form in stored_forms(words):
        stored.append((key(chars), tables.encode(form[:-1] + group)))
    data = b"".join(encoded for _, encoded in sorted(stored))
    slots = [0] * 16
    slots[0] = 1
    slots[8] = dictionary_id
    return struct.pack(">I", len(data)) + struct.pack(">16h", *slots) + bytes(200) + data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--words", required=True)
    parser.add_argument("--main", required=True)
    parser.add_argument("--id", type=int, default=4242)
    parser.add_argument("--entry-bytes", type=int, default=96)
    parser.add_argument("--user")
    parser.add_argument("--user-words", default="")
    parser.add_argument("--user-id", type=int)
    parser.add_argument("--user-group", default="9", help="the group code character of the user words")
    parser.add_argument("--template")
    args = parser.parse_args()
    if not 8 <= args.entry_bytes <= 256:
        sys.exit("make_dictionary.py: --entry-bytes is 8 to 256")
    words = read_words(args.words)
    image, tables = build_main(words, args.id, args.entry_bytes)
    with open(args.main, "wb") as out:
        out.write(image)
    if args.template:
        with open(args.template, "wb") as out:
            out.write(build_user([], 11164, tables))
    if args.user:
        user_words = sorted({w.encode("mac_roman") for w in args.user_words.split(",") if w})
        user_id = args.id if args.user_id is None else args.user_id
        with open(args.user, "wb") as out:
            out.write(build_user(user_words, user_id, tables, args.user_group.encode("mac_roman")))


if __name__ == "__main__":
    main()
