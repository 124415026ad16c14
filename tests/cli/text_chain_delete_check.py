"""Checks of the deleted frame road, with json (and poppler for the PDF).
usage:
  text_chain_delete_check.py attach DOC OUT   DOC with its story's frames kept by a chain attachment
  text_chain_delete_check.py detach DOC OUT   DOC without any attachment, as files written before kept it
  text_chain_delete_check.py chain DOC        the story: each frame's top and character count along
                                              the chain, then the whole text
  text_chain_delete_check.py ink DOC PNG      the rendering: the frames that show ink, by their top,
                                              and whether any ink lies outside every frame
  text_chain_delete_check.py same DOC WAS     each text frame of DOC against the one of WAS with its
                                              id: whether its characters and its link (capacity,
                                              neighbours, flow flags; not the layout's own figures)
                                              are the same
  text_chain_delete_check.py pdf DOC PDF      the PDF of DOC as poppler reads it: for each frame by
                                              its top, whether the words standing in it are its own"""
import json
import re
import subprocess
import sys

import numpy
from PIL import Image

CHAIN_EVENTS = 0x06400300


def texts(d):
    return {o["id"]: o for o in d["pages"][0]["layers"][0]["objects"] if o["kind"] == 2}


def main():
    what, path = sys.argv[1], sys.argv[2]
    d = json.load(open(path))
    frames = texts(d)
    if what == "attach":
        d["attachments"] = [{"id": 100, "owner": "TexU", "key": 1, "mask": CHAIN_EVENTS, "members": sorted(frames)}]
        json.dump(d, open(sys.argv[3], "w"))
        return
    if what == "detach":
        d.pop("attachments", None)
        json.dump(d, open(sys.argv[3], "w"))
        return
    if what == "ink":
        ink = numpy.asarray(Image.open(sys.argv[3]).convert("L")) < 128
        outside = ink.copy()
        shown = []
        for o in sorted(frames.values(), key=lambda o: o["frame"][0]):
            top, left, bottom, right = (int(v) for v in o["frame"])
            if ink[top:bottom + 1, left:right + 1].any():
                shown.append("%d" % top)
            outside[top:bottom + 1, left:right + 1] = False
        print("ink in %s outside %s" % (" ".join(shown), "yes" if outside.any() else "no"))
        return
    if what == "pdf":
        boxes = subprocess.run(["pdftotext", "-bbox", sys.argv[3], "-"], check=True, capture_output=True, text=True)
        words = [(float(y), w) for y, w in re.findall(r'<word [^>]*yMin="([0-9.]+)"[^>]*>([^<]*)</word>', boxes.stdout)]
        shown = []
        for o in sorted(frames.values(), key=lambda o: o["frame"][0]):
            top, bottom = o["frame"][0], o["frame"][2]
            inside = [w for y, w in words if top <= y < bottom]
            own = o["content"]["chars"].replace("\r", " ").split()
            shown.append("%g %s" % (top, "own" if inside == own else "differs (%d words)" % len(inside)))
        print(" ".join(shown))
        return
    if what == "same":
        was = texts(json.load(open(sys.argv[3])))
        kept = ("capacity", "previous", "next", "flowFlags")

        def link(o):
            return {k: v for k, v in o["content"]["shape"]["link"].items() if k in kept}

        for i in sorted(set(frames) | set(was)):
            if i not in frames or i not in was:
                print("%d missing" % i)
                continue
            a, b = frames[i], was[i]
            print("%d text %s link %s" % (i, "same" if a["content"]["chars"] == b["content"]["chars"] else "differs",
                                          "same" if link(a) == link(b) else "differs"))
        return
    head = next(o for o in frames.values() if "previous" not in o["content"]["shape"]["link"])
    chain, frame = [], head
    while frame is not None and len(chain) <= len(frames):
        chain.append(frame)
        following = frame["content"]["shape"]["link"].get("next")
        frame = frames.get(following) if following is not None else None
    print(" ".join("%g:%d" % (f["frame"][0], len(f["content"]["chars"])) for f in chain))
    print("".join(f["content"]["chars"] for f in chain).replace("\r", "|"))


main()
