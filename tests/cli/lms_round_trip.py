#!/usr/bin/python3
"""Whether a host document read back from a version 3 file keeps the pages of
the one it was saved from, for the command-line tests.

usage: lms_round_trip.py SAVED.json READ_BACK.json KIND...
Compares the pages in order: their names, their layers (names, visibility,
dimming) and, on each layer, the objects in stacking order with their kinds
and frames, group members alike. Objects of the KINDs given (those the file
has no record for) are expected to come back as what the host drew for them:
one or more polygons or polylines (kinds 9 and 10) in their place, inside
their bounds. The host's own guide layers are left out. Prints each
difference and exits 1 on any.
"""
import json
import sys


def objects(listed, drawn):
    return [
        ("drawn", [round(v) for v in o["bounds"]]) if o["kind"] in drawn else
        (o["kind"], [round(v) for v in o["frame"]], objects(o.get("members", []), drawn))
        for o in listed
    ]


def inside(frame, bounds):
    return (frame[0] >= bounds[0] - 1 and frame[1] >= bounds[1] - 1 and frame[2] <= bounds[2] + 1 and
            frame[3] <= bounds[3] + 1)


def same(saved, back):
    """The saved objects against those read back, drawn ones by their pieces."""
    at = 0
    for item in saved:
        if item[0] == "drawn":
            pieces = 0
            while at < len(back) and back[at][0] in (9, 10) and inside(back[at][1], item[1]):
                at, pieces = at + 1, pieces + 1
            if pieces == 0:
                return False
            continue
        if at >= len(back) or item[:2] != back[at][:2] or not same(item[2], back[at][2]):
            return False
        at += 1
    return at == len(back)


def pages(path, drawn):
    document = json.load(open(path))
    return [
        (
            page["name"],
            [
                (layer["name"], layer["visible"], layer["grayed"], objects(layer["objects"], drawn))
                for layer in page["layers"]
                if not layer["special"]
            ],
        )
        for page in document["pages"]
    ]


def main():
    drawn = {int(kind) for kind in sys.argv[3:]}
    saved, back = pages(sys.argv[1], drawn), pages(sys.argv[2], set())
    differences = 0
    if len(saved) != len(back):
        print(f"{len(saved)} pages saved, {len(back)} read back")
        differences += 1
    for number, (a, b) in enumerate(zip(saved, back), 1):
        layers_same = a[0] == b[0] and len(a[1]) == len(b[1]) and all(
            x[:3] == y[:3] and same(x[3], y[3]) for x, y in zip(a[1], b[1]))
        if not layers_same:
            print(f"page {number}: saved {a}\n        read back {b}")
            differences += 1
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
