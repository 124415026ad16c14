"""The tags of an uncompressed SWF movie, read from the file format: each
tag's code and body in file order, up to the End tag."""


def swf_tags(path):
    data = open(path, "rb").read()
    assert data[:3] == b"FWS", "an uncompressed movie"
    # Signature, version, length; the frame rectangle; rate and count.
    at = 8 + (5 + 4 * (data[8] >> 3) + 7) // 8 + 4
    while at + 2 <= len(data):
        word = data[at] | data[at + 1] << 8
        code, length, at = word >> 6, word & 0x3F, at + 2
        if length == 0x3F:
            length = int.from_bytes(data[at:at + 4], "little")
            at += 4
        yield code, data[at:at + length]
        if code == 0:
            return
        at += length
