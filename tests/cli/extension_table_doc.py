"""The text extensions' record table in a host document file, read and
damaged independently of the program: the table is the document block
('pceg', 1) inside the file's "blocks" value (base64 of "LMDB", u16 format,
u16 0, u32 count, then blocks of u32 code, i32 id, u32 size and bytes).

usage: extension_table_doc.py damage CASE IN OUT   (CASE below)
       extension_table_doc.py check FILE            prints "records N bytes T"
"""
import base64
import json
import struct
import sys

CODE = (ord('p') << 24) | (ord('c') << 16) | (ord('e') << 8) | ord('g')
TEXT = ("pages", 2, "layers", 0, "objects", 0, "content")


def blocks_of(doc):
    raw = base64.b64decode(doc["blocks"])
    assert raw[:4] == b"LMDB", "not document blocks"
    count, = struct.unpack_from("<I", raw, 8)
    at, blocks = 12, []
    for _ in range(count):
        code, ident, size = struct.unpack_from("<IiI", raw, at)
        blocks.append([code, ident, bytearray(raw[at + 12:at + 12 + size])])
        at += 12 + size
    assert at == len(raw), "bytes after the blocks"
    return raw[:8], blocks


def store(doc, head, blocks):
    out = bytearray(head) + struct.pack("<I", len(blocks))
    for code, ident, data in blocks:
        out += struct.pack("<IiI", code, ident, len(data)) + data
    doc["blocks"] = base64.b64encode(bytes(out)).decode()


def table_of(blocks):
    for code, ident, data in blocks:
        if code == CODE and ident == 1:
            return data
    raise SystemExit("no extension table")


def text_of(doc):
    node = doc
    for key in TEXT:
        node = node[key]
    return node


def check(table):
    """The table's record count and size, or why it does not hold together."""
    if len(table) < 56:
        return "shorter than its header"
    count, total = struct.unpack_from("<II", table, 0)
    if table[12] != 2 or table[13] != 60:
        return "byte-order byte %d, mark %d" % (table[12], table[13])
    if total != len(table):
        return "total %d in a block of %d" % (total, len(table))
    at = 56
    for n in range(count):
        if at + 72 > total:
            return "record %d past the end" % (n + 1)
        size_a, = struct.unpack_from("<I", table, at + 12)
        size_b, = struct.unpack_from("<I", table, at + 20)
        if table[at + 28] != 2 or table[at + 29] != 60:
            return "record %d: byte-order byte or mark" % (n + 1)
        at += 72 + size_a + size_b
        if at > total:
            return "record %d overlaps the end" % (n + 1)
    if at != total:
        return "%d bytes after the records" % (total - at)
    return "records %d bytes %d" % (count, total)


def damage(case, doc):
    head, blocks = blocks_of(doc)
    table = table_of(blocks)
    if case == "cut":
        del table[-10:]
    elif case == "byte-order":
        table[12] = 7
    elif case == "mark":
        table[13] = 0
    elif case == "overlap":
        size_a, = struct.unpack_from("<I", table, 56 + 12)
        struct.pack_into("<I", table, 56 + 12, size_a + 40)
    elif case == "past-count":
        for style in text_of(doc)["styles"]:
            if style.get("flags", 0) & 0x660000:
                style["extension"] = 5
    else:
        raise SystemExit("unknown case " + case)
    store(doc, head, blocks)


def main():
    if sys.argv[1] == "damage":
        doc = json.load(open(sys.argv[3]))
        damage(sys.argv[2], doc)
        json.dump(doc, open(sys.argv[4], "w"), indent=1)
    elif sys.argv[1] == "check":
        doc = json.load(open(sys.argv[2]))
        print(check(table_of(blocks_of(doc)[1])))
        extended = [s for s in text_of(doc)["styles"] if s.get("flags", 0) & 0x660000]
        print("extended styles %d" % len(extended))
        print("chars %s" % json.dumps(text_of(doc)["chars"]))


if __name__ == "__main__":
    main()
