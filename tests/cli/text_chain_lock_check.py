"""Checks of the locked chain road, with json only.
usage:
  text_chain_lock_check.py fixture SAMPLE STORY OUT   the layout sample with the story's three
                                                      linked frames and a plain text on Intro
  text_chain_lock_check.py locks DOC                  L (locked) or . for each text on Intro,
                                                      the chain's frames in order, then the plain one"""
import json
import sys


def texts(path):
    intro = json.load(open(path))["pages"][1]
    return [o for layer in intro["layers"] for o in layer.get("objects", []) if o["kind"] == 2]


def main():
    what = sys.argv[1]
    if what == "fixture":
        d = json.load(open(sys.argv[2]))
        frames = json.load(open(sys.argv[3]))["pages"][0]["layers"][0]["objects"]
        plain = json.loads(json.dumps(frames[0]))
        plain.pop("id")
        plain["content"].pop("shape")
        plain["content"]["flags"] = 0
        for o, top in zip(frames + [plain], (40, 140, 240, 340)):
            o["frame"] = o["bounds"] = [top, 420, top + 60, 620]
        intro = d["pages"][1]
        next(layer for layer in intro["layers"] if layer.get("name") == "Text A")["objects"] += frames + [plain]
        json.dump(d, open(sys.argv[4], "w"))
    elif what == "locks":
        print("".join("L" if "locked" in o.get("flags", []) else "." for o in texts(sys.argv[2])))


main()
