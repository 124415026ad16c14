#!/usr/bin/python3
"""Checks a played press of the Link Info tool on the first frame of a chain
whose second frame lies on another slide: the written document keeps every
link as the input had it, and the pointer feedback is an arrow from the
frame's bottom-right corner 128 points to the right, labelled "To slide "
and the second frame's slide name 4 points right of the corner, with the
frame outlined; each drawn twice (shown, then taken away).

With a FRAME id, the press was on that frame, which lies on another slide
than both the frame before it and the one after it, and the view shows the
pressed frame's slide: besides the arrow to the next frame's slide, an
arrow 128 points long comes into the frame's top-left corner from the left,
labelled "From slide " and the previous frame's slide name, the label
ending left of the arrow's start; the arrow to the next frame is drawn only
when that frame is not the last of the chain (the last one holds what the
frames cannot).

Every arrow ends in an arrowhead, at the end of its line.

Every label is drawn SIZE points tall in document units (12 at the view's
100%, less as the view zooms in, so that it reads the same on the screen).

usage: check_link_info.py INPUT OUTPUT FEEDBACK [FRAME] [size=SIZE]"""
import json
import sys


def frames(document):
    """Each text object's (page name, bounds, link) by its id."""
    found = {}
    for page in document["pages"]:
        for layer in page["layers"]:
            for o in layer["objects"]:
                if o["kind"] == 2:
                    found[o["id"]] = (page["name"], o["bounds"], o["content"].get("shape", {}).get("link"))
    return found


def chain_of(found):
    """Each frame's page and bounds with those of its previous and next frames."""
    def place(key):
        return (found[key][0], tuple(found[key][1])) if key in found else None

    links = set()
    for key, (_, _, link) in found.items():
        link = link or {}
        links.add((place(key), place(link.get("previous")), place(link.get("next"))))
    return links


def main():
    size = 12.0
    for arg in [a for a in sys.argv if a.startswith("size=")]:
        size = float(arg[5:])
        sys.argv.remove(arg)
    source = json.load(open(sys.argv[1]))
    written = json.load(open(sys.argv[2]))
    feedback = json.load(open(sys.argv[3]))
    problems = []
    sizes = {t.pop("size", None) for t in feedback["texts"]}
    if feedback["texts"] and sizes != {size}:
        problems.append(f"label sizes {sizes}, expected {size}")
    before, after = frames(source), frames(written)
    # Ids are numbered again when a document is written: a link is compared
    # as the places of the frames it joins.
    if chain_of(before) != chain_of(after):
        problems.append(f"the links changed: {chain_of(before)} -> {chain_of(after)}")
    head = next(k for k, v in before.items() if v[2] and "previous" not in v[2])
    pressed = int(sys.argv[4]) if len(sys.argv) > 4 else head
    page, (top, left, bottom, right), link = before[pressed]
    next_page = before[link["next"]][0]
    label = "To slide " + next_page
    want_text = {"text": label, "at": [right + 4, bottom]}
    want_line = [[right, bottom], [right + 128, bottom]]
    texts, lines = feedback["texts"], feedback["lines"]
    heads = sorted(feedback.get("arrowheads", []))
    if heads != sorted(line[1] for line in lines):
        problems.append(f"arrowheads at {heads}, expected one at the end of each of the lines {lines}")
    if pressed != head:
        previous_page = before[link["previous"]][0]
        from_label = "From slide " + previous_page
        from_line = [[left - 128, top], [left, top]]
        from_texts = [t for t in texts if t["text"] == from_label]
        if len(from_texts) != 2 or any(t["at"][1] != top or t["at"][0] >= left - 128 for t in from_texts):
            problems.append(f"labels {texts}, expected '{from_label}' twice ending left of {left - 128}, {top}")
        if [line for line in lines if line == from_line] != [from_line, from_line]:
            problems.append(f"lines {lines}, expected {from_line} twice")
        texts = [t for t in texts if t["text"] != from_label]
        lines = [line for line in lines if line != from_line]
        if "next" in (before[link["next"]][2] or {}):
            label = from_label + " and " + label
        else:
            want_text = want_line = None
            label = from_label
    if want_text is None:
        if texts or lines:
            problems.append(f"labels {texts} and lines {lines} besides the arrow from the previous slide")
    elif texts != [want_text, want_text]:
        problems.append(f"labels {texts}, expected {want_text} twice")
    if want_line is not None and lines != [want_line, want_line]:
        problems.append(f"lines {lines}, expected {want_line} twice")
    outline = [[left, top], [right, top], [right, bottom], [left, bottom], [left, top]]
    if feedback["frames"] != [outline, outline]:
        problems.append(f"frames {feedback['frames']}, expected the frame's bounds {outline} twice")
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(f"'{label}' from {page}")


main()
