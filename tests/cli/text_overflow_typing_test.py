#!/usr/bin/python3
"""Typing past the end of a text frame, every module loaded: the text flow
takes the overflow into a new frame of the story and every character stays
in the order typed, the title's own words where they were. Typing whose
caret reaches the new overflow frame ends there; typing in the middle goes
on after what was typed while the text's end flows on. The document is read
with json.

usage: text_overflow_typing_test.py LUMARO MODULE_DIR
"""
import json
import os

from lumaro_script import check, finish, lumaro, path, start

HERE = os.path.dirname(os.path.abspath(__file__))
DRAWING = os.path.join(HERE, "..", "..", "modules", "pathglyph", "tests", "data", "drawing.json")
TITLE = "Lumaro sample drawing"

start("text-overflow-")
with open(DRAWING) as f:
    document = json.load(f)
title = document["pages"][0]["layers"][0]["objects"][0]
check("the drawing's first object is its title", title["content"]["chars"] == TITLE, title["content"]["chars"])
# A frame that holds some 600 characters of the title's size.
title["bounds"] = title["frame"] = [72.0, 72.0, 760.0, 540.0]
with open(path("in.json"), "w") as f:
    json.dump(document, f)


def story(out):
    """The story's characters, head first, by the frames' links."""
    with open(path(out)) as f:
        objects = json.load(f)["pages"][0]["layers"][0]["objects"]
    texts = {o["id"]: o for o in objects if "chars" in o.get("content", {}) and "id" in o}
    head = next(o for o in objects if "chars" in o.get("content", {}))
    chars, frame, seen = "", head, set()
    while frame is not None and frame["id"] not in seen:
        seen.add(frame["id"])
        chars += frame["content"]["chars"]
        link = frame["content"].get("shape", {}).get("link") or {}
        frame = texts.get(link.get("next"))
    return chars, len(seen)


def play(name, at, steps):
    script = [{"edit": "/pages/0/layers/0/objects/0", "range": [at, -1]}] + steps
    with open(path(name + ".json"), "w") as f:
        json.dump(script, f)
    return lumaro("play", path("in.json"), path(name + ".json"), path(name + "-out.json"))


# Typed at the end in one go, the text overflows; the caret would go on into
# the new overflow frame, where typing ends: a further key finds nothing in edit.
done = play("end", len(TITLE), [{"type": "a" * 350 + "b" * 350}])
if check("typing at the end plays", done.returncode == 0, done.stderr):
    chars, frames = story("end-out.json")
    check("typing at the end overflows into a second frame", frames >= 2, "%d frames" % frames)
    check("typing at the end keeps the characters in the order typed", chars == TITLE + "a" * 350 + "b" * 350,
          "%d characters: %r" % (len(chars), chars[:40]))
done = play("end-more", len(TITLE), [{"type": "a" * 700}, {"type": "c"}])
check("typing ends in the overflow frame", done.returncode == 1 and "no text is being edited" in done.stderr,
      done.stderr.strip())

# In the middle, the caret stays in the first frame after what was typed,
# while the end of the text flows on, key after key.
keys = [{"type": "a"}] * 655 + [{"type": "b"}] * 3 + [{"key": "Escape"}]
done = play("middle", 6, keys)
if check("typing in the middle plays", done.returncode == 0, done.stderr):
    chars, frames = story("middle-out.json")
    want = "Lumaro" + "a" * 655 + "bbb" + " sample drawing"
    first = next((i for i, (a, b) in enumerate(zip(chars, want)) if a != b), None)
    check("typing in the middle overflows into a second frame", frames >= 2, "%d frames" % frames)
    check("typing in the middle keeps the characters in the order typed", chars == want,
          "%d characters, the first difference at %s" % (len(chars), first))
finish("text-overflow")
