"""Reads the first 'Extr' object of a host document the way the record's
layout is documented, independent of the module: extrusion type, the first
part's step count, the rotation angles of the orientation in degrees, the
light position, and a digest of the whole data block.
usage: extrude_record.py DOC.json"""
import base64
import hashlib
import json
import math
import struct
import sys


def first_extrusion(doc):
    for obj in doc["pages"][0]["layers"][0]["objects"]:
        if obj.get("owner") == "Extr":
            return base64.b64decode(obj["plugin"])
    sys.exit("no extruded object")


def main():
    block = first_extrusion(json.load(open(sys.argv[1])))
    m = struct.unpack_from("<16d", block, 256)
    first_part, = struct.unpack_from("<i", block, 704)
    kind, = struct.unpack_from("<i", block, 732)
    steps, = struct.unpack_from("<i", block, first_part + 28)
    light = struct.unpack_from("<3d", block, 800)
    # p' = p x M, rows of M: the angles of a rotation x, then y, then z.
    x = math.degrees(math.atan2(m[9], m[10]))
    y = math.degrees(math.atan2(-m[8], math.hypot(m[0], m[4])))
    z = math.degrees(math.atan2(m[4], m[0]))
    print("type %d steps %d turn %.3f %.3f %.3f light %.2f %.2f %.2f %s" % (
        kind, steps, x, y, z, light[0], light[1], light[2], hashlib.sha256(block).hexdigest()[:16]))


if __name__ == "__main__":
    main()
