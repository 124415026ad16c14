#!/usr/bin/python3
"""Whether a host document read back from a version 3 file keeps the pages of
the one it was saved from, for the command-line tests.

usage: lms_round_trip.py SAVED.json READ_BACK.json KIND...
Compares the pages in order: their names, their layers (names, visibility,
dimming) and, on each layer, the objects in stacking order with their kinds
and frames, group members alike. Objects of the KINDs given (those the saving
warned it leaves out) are expected to be missing and nothing else. The host's
own guide layers are left out. Prints each difference and exits 1 on any.
"""
import json
import sys


def objects(listed, left_out):
    return [
        (o["kind"], [round(v) for v in o["frame"]], objects(o.get("members", []), left_out))
        for o in listed
        if o["kind"] not in left_out
    ]


def pages(path, left_out):
    document = json.load(open(path))
    return [
        (
            page["name"],
            [
                (layer["name"], layer["visible"], layer["grayed"], objects(layer["objects"], left_out))
                for layer in page["layers"]
                if not layer["special"]
            ],
        )
        for page in document["pages"]
    ]


def main():
    left_out = {int(kind) for kind in sys.argv[3:]}
    saved, back = pages(sys.argv[1], left_out), pages(sys.argv[2], set())
    differences = 0
    if len(saved) != len(back):
        print(f"{len(saved)} pages saved, {len(back)} read back")
        differences += 1
    for number, (a, b) in enumerate(zip(saved, back), 1):
        if a != b:
            print(f"page {number}: saved {a}\n        read back {b}")
            differences += 1
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
