"""Documents for the neon road: two curves and a straight 200-point line
drawn with a 1-point black pen; and documents whose neon stroke records
cannot be read (a layer count of 100,000 in one block, a version-223 record
of 60 bytes), one big-endian copy of a neon stroke, and the default neon
record little-endian, for comparison.
usage: neon_fixture.py FOLDER"""
import base64
import json
import struct
import sys

WHITE = {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535}
BLACK = {"components": [0, 0, 0, 0], "model": "rgb ", "tint": 65535}
PEN = {"cap": "round", "dash": 0, "join": "round", "miterLimit": 4.0, "type": 1, "width": 1.0}


def path(points, stroke=0):
    hs = [p[0] for p in points]
    vs = [p[1] for p in points]
    box = [float(min(vs)), float(min(hs)), float(max(vs)), float(max(hs))]
    return {"kind": 10, "frame": box, "bounds": box, "pen": 0, "stroke": stroke,
            "points": [[float(h), float(v)] for h, v in points]}


def document(objects, strokes=(), byte_order=None):
    layer = {"grayed": False, "hasColor": False, "locked": False, "name": "Lines", "notEditable": False,
             "notExportable": False, "printable": True, "protected": False, "restricted": False, "shared": False,
             "special": False, "visible": True, "whiteFill": False, "objects": objects}
    doc = {"format": "lumaro-document", "version": 5,
           "document": {"kind": "illustration", "pageSize": [400.0, 300.0], "units": "points",
                        "margins": [0.0, 0.0, 0.0, 0.0], "facingPages": 0, "layout": "pages",
                         "animation": 0, "currentLayer": 0, "currentPage": 0, "color": WHITE},
           "inks": [{"color": BLACK, "name": "Black", "type": "solid"}], "strokes": [PEN] + list(strokes),
           "pages": [{"master": 0, "name": "Lines", "rect": [0.0, 0.0, 300.0, 400.0], "type": 0, "value": 0,
                      "layers": [layer]}]}
    if byte_order:
        doc["byteOrder"] = byte_order
    return doc


def color(order, r, g, b, flags=0, tint=65535):
    """A ColorRecord: flags (0x1000 a spot colour), six library bytes, tint,
    four components, the model 'rgb '."""
    return struct.pack(order + "I6sH4HI", flags, b"\0" * 6, tint, r, g, b, 0, int.from_bytes(b"rgb ", "big"))


def neon_record(order="<", layers=((65535, 65535, 65535, 0), (0, 0, 0, 100)), count=None, width=15.0, height=None,
                nib=0.0, cap=1, join=0):
    """The default record (white at 0, black at 100) in either byte order; a
    layer is (r, g, b, position) or (r, g, b, position, flags, tint, name),
    and a nib `height` high turned by `nib` degrees makes it calligraphic."""
    height = width if height is None else height
    head = struct.pack(order + "iiii", 2015, 1792, 0, int(width * 65536))
    head += struct.pack("4B", 1, 0, 0, 0)
    head += struct.pack(order + "iiiii", cap, join, int(0.174533 * 65536), int(height * 65536), int(nib * 65536))
    head += b"\0" * 32 + struct.pack(order + "i", len(layers) if count is None else count)
    body = b""
    for layer in layers:
        r, g, b, position, flags, tint, name = tuple(layer) + (0, 65535, "")[len(layer) - 4:]
        body += color(order, r, g, b, flags, tint) + name.encode().ljust(32, b"\0") + struct.pack(order + "i", position)
    block = bytearray((len(layers) - 1) * 8160)
    block[:len(head + body)] = head + body
    return bytes(block)


def owned(data):
    return {"type": "ltub", "dash": 0, "data": base64.b64encode(data).decode()}


def main():
    folder = sys.argv[1]
    curve1 = path([(40, 80), (100, 20), (160, 140), (220, 80)])
    curve2 = path([(40, 200), (100, 140), (160, 260), (220, 200)])
    line = path([(100, 150), (100, 150), (300, 150), (300, 150)])
    json.dump(document([curve1, curve2]), open(folder + "/shapes.json", "w"))
    json.dump(document([line]), open(folder + "/line.json", "w"))
    bad_count = neon_record(count=100000)
    short_223 = struct.pack("<iii", 223, 1536, 0) + b"\0" * 48
    for name, data in (("bad-count", bad_count), ("short-223", short_223)):
        json.dump(document([path([(100, 150), (100, 150), (300, 150), (300, 150)], 1)], [owned(data)]),
                  open(folder + "/" + name + ".json", "w"))
    for name, order in (("big", ">"), ("little", "<")):
        json.dump(document([path([(100, 150), (100, 150), (300, 150), (300, 150)], 1)], [owned(neon_record(order))],
                           "big" if order == ">" else None), open(folder + "/" + name + ".json", "w"))


if __name__ == "__main__":
    main()
