"""An independent writer of slicer documents, built from the slice record's
layout alone (offsets and widths as stored).

  slice_document.py doc OUT.json [--big] [--size N] [--check BYTE]
      two pages, each with a drawing layer and a protected slice layer of
      'IMSL' holding two slices; --big writes every record and the file in
      the other byte order, --size cuts or pads the first record, --check
      puts BYTE in the first record's check byte
  slice_document.py doc OUT.json --jpeg-quality Q
      the slice named logo with optimized options: a JPEG of quality Q
  slice_document.py doc OUT.json --name-all NAME
      every slice named NAME
  slice_document.py doc OUT.json --art
      the first page's drawing layer holds a red and a blue rectangle that
      the slices cut across
  slice_document.py doc OUT.json --many N
      one page whose slice layer holds N slices of 5 x 5 points side by side
  slice_document.py records FILE
      the records of every slice object of a document file, one hex line each
"""
import base64
import json
import struct
import sys

SIZE = 190


def record(number, name, big=False, jpeg_quality=0):
    order = ">" if big else "<"
    head = struct.pack("4B", 0, SIZE, 1, 3)
    mark = struct.pack(order + "I", 0x4F4B4159)
    body = struct.pack(order + "II", number, 0)
    options = struct.pack("3B", 1, 1, 2) + struct.pack(order + "I", 0x00010203) + struct.pack("2B", 2, 0)
    if jpeg_quality:
        # "Optimized" options: a JPEG word of that quality, optimized.
        word = 1 | jpeg_quality << 2 | 1 << 9
        options = struct.pack("3B", 3, 1, 2) + struct.pack(order + "I", word) + struct.pack("2B", 2, 0)
    pieces = struct.pack(order + "i", 0)
    texts = name.encode().ljust(32, b"\0") + b"alt text".ljust(64, b"\0") + b"title".ljust(64, b"\0")
    data = head + mark + body + options + pieces + texts + bytes([0xAA])
    assert len(data) == SIZE
    return data


def slice_object(frame, data):
    return {"kind": 52, "owner": "IMSL", "frame": frame, "bounds": frame,
            "plugin": base64.b64encode(data).decode()}


def layer(name, objects, protected):
    out = {"name": name, "grayed": False, "hasColor": False, "locked": protected, "notEditable": protected,
           "notExportable": False, "printable": not protected, "protected": protected, "restricted": False,
           "shared": False, "special": False, "visible": True, "whiteFill": False, "objects": objects}
    if protected:
        out["protectedBy"] = "IMSL"
    return out


def solid(name, components):
    return {"type": "solid", "name": name, "color": {"model": "rgb ", "components": components, "tint": 65535}}


def document(argv):
    big = "--big" in argv
    quality = int(argv[argv.index("--jpeg-quality") + 1]) if "--jpeg-quality" in argv else 0
    names = ["", "logo", "side", ""]
    if "--name-all" in argv:
        names = [argv[argv.index("--name-all") + 1]] * 4
    records = [record(1, names[0], big), record(2, names[1], big, quality), record(1, names[2], big),
               record(2, names[3], big)]
    if "--size" in argv:
        size = int(argv[argv.index("--size") + 1])
        records[0] = (records[0] + b"\0" * size)[:size]
    if "--check" in argv:
        records[0] = records[0][:SIZE - 1] + bytes([int(argv[argv.index("--check") + 1])])
    frames = [[10.0, 10.0, 60.0, 110.0], [30.0, 50.0, 120.0, 200.0], [100.0, 100.0, 150.0, 300.0],
              [0.0, 0.0, 50.0, 50.0]]
    art = []
    if "--art" in argv:
        for ink, frame in enumerate([[20.0, 20.0, 80.0, 90.0], [40.0, 60.0, 150.0, 180.0]]):
            art.append({"kind": 4, "bounds": frame, "frame": frame, "fill": ink})
    pages = []
    for p in range(2):
        objects = [slice_object(frames[2 * p + i], records[2 * p + i]) for i in range(2)]
        pages.append({"master": 0, "name": "Page %d" % (p + 1), "rect": [0.0, 0.0, 792.0, 612.0], "type": 0,
                      "value": 0, "layers": [layer("Layer", art if p == 0 else [], False),
                                             layer("Slice Layer", objects, True)]})
    doc = {"format": "lumaro-document", "version": 1,
           "document": {"animation": 0, "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ",
                                                   "tint": 65535},
                        "currentLayer": 0, "currentPage": 0, "facingPages": 0, "kind": "illustration",
                        "layout": "pages", "margins": [36.0, 36.0, 36.0, 36.0], "pageSize": [612.0, 792.0],
                        "units": "points"},
           "inks": [solid("Red", [65535, 0, 0, 0]), solid("Blue", [0, 0, 65535, 0])] if art else [],
           "strokes": [], "pages": pages}
    if "--many" in argv:
        count = int(argv[argv.index("--many") + 1])
        across = 100
        objects = [slice_object([5.0 * (i // across), 5.0 * (i % across), 5.0 * (i // across) + 5.0,
                                 5.0 * (i % across) + 5.0], record(i + 1, "")) for i in range(count)]
        doc["pages"] = doc["pages"][:1]
        doc["pages"][0]["layers"][1]["objects"] = objects
    if big:
        doc["byteOrder"] = "big"
    return doc


def records_of(path):
    with open(path) as f:
        doc = json.load(f)
    for page in doc["pages"]:
        for lay in page["layers"]:
            for obj in lay["objects"]:
                if obj.get("owner") == "IMSL":
                    print(base64.b64decode(obj["plugin"]).hex())


def main(argv):
    if len(argv) >= 3 and argv[1] == "doc":
        with open(argv[2], "w") as out:
            json.dump(document(argv), out, indent=1)
    elif len(argv) >= 3 and argv[1] == "records":
        records_of(argv[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
