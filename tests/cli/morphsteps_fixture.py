#!/usr/bin/env python3
"""The blend module's command-line fixtures: a page with a red square and a
blue circle, the scripts that blend them from the Blend palette (and undo
the blend), the damaged documents whose blend must be refused and those
whose blend loads as static shapes.

usage: morphsteps_fixture.py WORK_DIR [damaged|big]
The damaged and the big-endian documents are made from a blended document
that the test saves first (WORK_DIR/live.json)."""
import base64
import copy
import json
import struct
import sys

RED = {"color": {"components": [65535, 0, 0, 0], "model": "rgb ", "tint": 65535}, "name": "Red", "type": "solid"}
BLUE = {"color": {"components": [0, 0, 65535, 0], "model": "rgb ", "tint": 65535}, "name": "Blue", "type": "solid"}


def shapes():
    layer = {"grayed": False, "hasColor": False, "locked": False, "name": "Shapes", "notEditable": False,
             "notExportable": False, "printable": True, "protected": False, "restricted": False, "shared": False,
             "special": False, "visible": True, "whiteFill": False,
             "objects": [
                 {"bounds": [100.0, 100.0, 160.0, 160.0], "fill": 0, "flags": ["closed"],
                  "frame": [100.0, 100.0, 160.0, 160.0], "kind": 4, "name": "square"},
                 {"bounds": [100.0, 400.0, 160.0, 460.0], "fill": 1, "flags": ["closed"],
                  "frame": [100.0, 400.0, 160.0, 460.0], "kind": 6, "name": "circle"}]}
    return {"format": "lumaro-document", "version": 1,
            "document": {"animation": 0, "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ",
                                                    "tint": 65535},
                         "currentLayer": 0, "currentPage": 0, "facingPages": 0, "kind": "illustration",
                         "layout": "pages", "margins": [36.0, 36.0, 36.0, 36.0], "pageSize": [612.0, 792.0],
                         "units": "points"},
            "inks": [RED, BLUE], "strokes": [],
            "pages": [{"master": 0, "name": "Page", "rect": [0.0, 0.0, 792.0, 612.0], "type": 0, "value": 0,
                       "layers": [layer]}]}


def blend_script(steps, dynamic=True, undo=False):
    script = [{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]},
              {"menu": ["Palettes", "Blend..."]},
              {"dialog": [21, steps]}]
    if not dynamic:
        script.append({"dialog": [28]})  # Dynamic goes off
    script.append({"dialog": [3]})
    if undo:
        script.append({"menu": ["Edit", "Undo Blend"]})
    return script


# An open curve below the keys, h then v: the path a bound blend follows.
CURVE = [[100.0, 300.0], [200.0, 200.0], [400.0, 420.0], [500.0, 300.0]]
# Where the choices click: on the curve at t = 1/2, the circle's lowest
# anchor and the square's top left corner.
CURVE_CLICK = [312.5, 285.0]
CIRCLE_BOTTOM = [430.0, 160.0]
SQUARE_CORNER = [100.0, 100.0]


def on_path():
    doc = shapes()
    hs = [p[0] for p in CURVE]
    vs = [p[1] for p in CURVE]
    box = [min(vs), min(hs), max(vs), max(hs)]
    doc["pages"][0]["layers"][0]["objects"].append(
        {"kind": 10, "frame": box, "bounds": box, "points": CURVE, "name": "curve"})
    return doc


def click(at):
    return [{"move": at}, {"press": at}, {"release": at}]


def damaged(work):
    live = json.load(open(f"{work}/live.json"))
    pair = next(i for i, a in enumerate(live["attachments"]) if "data" in a)
    record = base64.b64decode(live["attachments"][pair]["data"])
    cases = {
        # A record of another size.
        "long-record": base64.b64encode(record + b"\0\0\0\0").decode(),
        # A key that is no object of the file.
        "missing-key": base64.b64encode(struct.pack("<i", 9999) + record[4:]).decode(),
    }
    for name, data in cases.items():
        doc = copy.deepcopy(live)
        doc["attachments"][pair]["data"] = data
        json.dump(doc, open(f"{work}/{name}.json", "w"), indent=1)
    # Blends that load as static shapes: a path that is no object of the
    # file, and a second pair whose step is a step of the first.
    doc = copy.deepcopy(live)
    doc["attachments"][pair]["data"] = base64.b64encode(record[:8] + struct.pack("<i", 9999) + record[12:]).decode()
    json.dump(doc, open(f"{work}/lost-path.json", "w"), indent=1)
    doc = copy.deepcopy(live)
    other = copy.deepcopy(live["attachments"][pair])
    members = other["members"]
    other["id"] = max(a["id"] for a in live["attachments"]) + 1
    other["members"] = [members[0], members[2], members[-1]]
    doc["attachments"].append(other)
    json.dump(doc, open(f"{work}/shared-step.json", "w"), indent=1)
    print(f"/attachments/{pair}/data {live['attachments'][pair]['id']} {other['id']}")


def big_endian(work):
    """The blended document as a machine of the other byte order writes it."""
    doc = json.load(open(f"{work}/live.json"))
    doc["byteOrder"] = "big"
    for item in doc["attachments"]:
        if "data" not in item:
            continue
        raw = base64.b64decode(item["data"])
        fields = struct.unpack("<iiihBBhhhhI", raw)
        item["data"] = base64.b64encode(struct.pack(">iiihBBhhhhI", *fields)).decode()
    json.dump(doc, open(f"{work}/live-big.json", "w"), indent=1)


def main():
    work = sys.argv[1]
    if len(sys.argv) > 2 and sys.argv[2] == "damaged":
        damaged(work)
        return
    if len(sys.argv) > 2 and sys.argv[2] == "big":
        big_endian(work)
        return
    json.dump(shapes(), open(f"{work}/shapes.json", "w"), indent=1)
    # The circle lower down; blended, then aligned with the square's top (the
    # Object menu's Align on the two keys inside the group), which moves it.
    apart = shapes()
    apart["pages"][0]["layers"][0]["objects"][1]["bounds"] = [300.0, 400.0, 360.0, 460.0]
    apart["pages"][0]["layers"][0]["objects"][1]["frame"] = [300.0, 400.0, 360.0, 460.0]
    json.dump(apart, open(f"{work}/apart.json", "w"), indent=1)
    keys = ["/pages/0/layers/0/objects/0/members/0", "/pages/0/layers/0/objects/0/members/5"]
    json.dump(blend_script(4) + [{"select": keys}, {"menu": ["Object", "Align/Top"]}],
              open(f"{work}/blend-align.json", "w"))
    # A step aligned with the square's top: the pair splits there; undone,
    # it is one pair again.
    step = ["/pages/0/layers/0/objects/0/members/0", "/pages/0/layers/0/objects/0/members/2"]
    split = blend_script(4) + [{"select": step}, {"menu": ["Object", "Align/Top"]}]
    json.dump(split, open(f"{work}/blend-split.json", "w"))
    json.dump(split + [{"undo": 1}], open(f"{work}/blend-split-undo.json", "w"))
    json.dump(blend_script(4), open(f"{work}/blend.json", "w"))
    json.dump(blend_script(4, dynamic=False), open(f"{work}/blend-static.json", "w"))
    json.dump(blend_script(4, undo=True), open(f"{work}/blend-undo.json", "w"))
    # The palette dragged to a place and closed; opened and closed again.
    json.dump([{"menu": ["Palettes", "Blend..."]}, {"place": [1, 300, 200]}, {"close": 1}],
              open(f"{work}/palette-place.json", "w"))
    json.dump([{"menu": ["Palettes", "Blend..."]}, {"close": 1}], open(f"{work}/palette-reopen.json", "w"))
    # Bound to the curve, which is clicked after Apply; the start points
    # chosen on both outlines, the circle's first.
    json.dump(on_path(), open(f"{work}/on-path.json", "w"), indent=1)
    bind = blend_script(4)
    bind.insert(2, {"dialog": [26]})
    json.dump(bind + click(CURVE_CLICK), open(f"{work}/blend-bind.json", "w"))
    json.dump(bind + [{"key": "Escape"}], open(f"{work}/blend-bind-cancel.json", "w"))
    # The bound group selected, Bind to path ticked off and applied: unbound;
    # then undone.
    unbind = bind + click(CURVE_CLICK) + [{"select": ["/pages/0/layers/0/objects/0"]}, {"dialog": [26]},
                                           {"dialog": [3]}]
    json.dump(unbind, open(f"{work}/unbind.json", "w"))
    json.dump(unbind + [{"undo": 1}], open(f"{work}/unbind-undo.json", "w"))
    # A plain blend group (after the curve on the layer) selected, Bind to
    # path ticked and applied: bound to the curve clicked then; then undone.
    bind_group = blend_script(4) + [{"select": ["/pages/0/layers/0/objects/1"]}, {"dialog": [26]},
                                    {"dialog": [3]}] + click(CURVE_CLICK)
    json.dump(bind_group, open(f"{work}/bind-group.json", "w"))
    json.dump(bind_group + [{"undo": 1}], open(f"{work}/bind-group-undo.json", "w"))
    points = blend_script(4)
    points.insert(2, {"dialog": [27]})
    json.dump(points + click(CIRCLE_BOTTOM) + click(SQUARE_CORNER), open(f"{work}/blend-points.json", "w"))
    # The blend group selected and applied again with eight steps; undone,
    # then redone.
    reblend = blend_script(4) + [{"select": ["/pages/0/layers/0/objects/0"]}, {"dialog": [21, 8]}, {"dialog": [3]}]
    json.dump(reblend, open(f"{work}/reblend.json", "w"))
    json.dump(reblend + [{"undo": 1}], open(f"{work}/reblend-undo.json", "w"))
    json.dump(reblend + [{"undo": 1}, {"redo": 1}], open(f"{work}/reblend-redo.json", "w"))
    # The Blend command recorded, taken back and replayed on the same objects.
    blend = blend_script(4)
    json.dump([{"record": "start"}] + blend + [{"record": "stop"}, {"undo": 1}, blend[0], {"replay": True}],
              open(f"{work}/blend-record.json", "w"))


main()
