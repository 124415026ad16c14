"""Layered documents written from the published layout, for what ImageMagick
does not write: layer masks, blend modes, opacity, adjustment layers and
paths. usage: psd_layers_fixture.py FOLDER"""
import struct
import sys

W, H = 40, 30


def be16(v):
    return struct.pack(">h" if v < 0 else ">H", v)


def be32(v):
    return struct.pack(">i" if v < 0 else ">I", v)


def resource(rid, name, data):
    out = b"8BIM" + be16(rid) + bytes([len(name)]) + name
    if len(name) % 2 == 0:
        out += b"\0"
    out += be32(len(data)) + data
    return out + (b"\0" if len(data) % 2 else b"")


def plane(top, left, bottom, right, f):
    return bytes(f(x, y) & 255 for y in range(top, bottom) for x in range(left, right))


def layer_section(layers):
    records, data = b"", b""
    for l in layers:
        t, le, b, r = l["rect"]
        chans = l["channels"]  # list of (id, bytes)
        records += be32(t) + be32(le) + be32(b) + be32(r) + be16(len(chans))
        for cid, pix in chans:
            records += be16(cid) + be32(len(pix) + 2)
        records += b"8BIM" + l.get("key", b"norm") + bytes([l.get("opacity", 255), 0, l.get("flags", 0), 0])
        extra = b""
        if "mask" in l:
            mt, ml, mb, mr, default = l["mask"]
            extra += be32(20) + be32(mt) + be32(ml) + be32(mb) + be32(mr) + bytes([default, 0, 0, 0])
        else:
            extra += be32(0)
        extra += be32(0)
        name = l["name"].encode()
        padded = bytes([len(name)]) + name
        padded += b"\0" * ((4 - len(padded) % 4) % 4)
        extra += padded
        if "info" in l:
            extra += b"8BIM" + l["info"] + be32(4) + be32(0)
        records += be32(len(extra)) + extra
        for cid, pix in chans:
            data += be16(0) + pix
    info = be16(len(layers)) + records + data
    if len(info) % 2:
        info += b"\0"
    section = be32(len(info)) + info + be32(0)
    return be32(len(section)) + section


def document(layers, resources=b""):
    out = b"8BPS" + be16(1) + b"\0" * 6 + be16(3) + be32(H) + be32(W) + be16(8) + be16(3)
    out += be32(0) + be32(len(resources)) + resources
    out += layer_section(layers) if layers else be32(0)
    out += be16(0) + b"\xff" * (W * H * 3)
    return out


def colour_layer(name, rect, rgb, **more):
    t, le, b, r = rect
    chans = [(c, plane(t, le, b, r, rgb[c])) for c in range(3)]
    if "alpha" in more:
        chans.insert(0, (-1, plane(t, le, b, r, more.pop("alpha"))))
    if "mask" in more:
        mt, ml, mb, mr, default, f = more.pop("mask")
        chans.append((-2, plane(mt, ml, mb, mr, f)))
        more["mask"] = (mt, ml, mb, mr, default)
    return dict(name=name, rect=rect, channels=chans, **more)


def path_resource(knots):
    """One closed subpath; knots as (v, h) fractions, each point its own controls."""
    rec = lambda sel, body: be16(sel) + body + b"\0" * (24 - len(body))
    out = rec(6, b"") + rec(0, be16(len(knots)))
    for v, h in knots:
        point = be32(int(v * (1 << 24))) + be32(int(h * (1 << 24)))
        out += rec(1, point * 3)
    return out


def main(folder):
    base = colour_layer("base", (0, 0, H, W), [lambda x, y: 40 + x * 5, lambda x, y: 200 - y * 4, lambda x, y: 90])
    multiply = colour_layer("multiply", (4, 6, 20, 30), [lambda x, y: 250, lambda x, y: 120 + x, lambda x, y: 60],
                            key=b"mul ", mask=(8, 2, 16, 34, 255, lambda x, y: (x * 9) % 256))
    screen = colour_layer("screen", (10, 20, 26, 46), [lambda x, y: 30, lambda x, y: 90, lambda x, y: 220],
                          key=b"scrn", opacity=128, alpha=lambda x, y: 255 if (x + y) % 3 else 0)
    lighter = colour_layer("lighter", (-5, -5, 8, 12), [lambda x, y: 230, lambda x, y: 60, lambda x, y: 180],
                           key=b"lite")
    differ = colour_layer("differ", (18, 2, 28, 14), [lambda x, y: 255, lambda x, y: 255, lambda x, y: 0],
                          key=b"diff")
    open(folder + "/blend.psd", "wb").write(document([base, multiply, screen, lighter, differ]))

    levels = dict(colour_layer("levels", (0, 0, 5, 5), [lambda x, y: 1] * 3), info=b"levl")
    odd = colour_layer("odd one", (0, 0, 5, 5), [lambda x, y: 9] * 3, key=b"diss")
    after = colour_layer("after", (5, 5, 10, 10), [lambda x, y: 77] * 3)
    open(folder + "/kinds.psd", "wb").write(document([levels, odd, after]))

    square = [(0.25, 0.25), (0.25, 0.75), (0.75, 0.75), (0.75, 0.25)]
    corner = [(0.0, 0.0), (0.0, 0.5), (0.5, 0.5), (0.5, 0.0)]
    paths = resource(2000, b"square", path_resource(square)) + resource(2001, b"corner", path_resource(corner))
    paths += resource(2999, b"", bytes([6]) + b"square" + b"\0\0")
    open(folder + "/paths.psd", "wb").write(document([base, multiply], paths))


if __name__ == "__main__":
    main(sys.argv[1])
