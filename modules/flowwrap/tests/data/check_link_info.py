#!/usr/bin/python3
"""Checks a played press of the Link Info tool on the first frame of a chain
whose second frame lies on another slide: the written document keeps every
link as the input had it, and the pointer feedback is an arrow from the
frame's bottom-right corner 128 points to the right, labelled "To slide "
and the second frame's slide name 4 points right of the corner, with the
frame outlined; each drawn twice (shown, then taken away).

usage: check_link_info.py INPUT OUTPUT FEEDBACK"""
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
    source = json.load(open(sys.argv[1]))
    written = json.load(open(sys.argv[2]))
    feedback = json.load(open(sys.argv[3]))
    problems = []
    before, after = frames(source), frames(written)
    # Ids are numbered again when a document is written: a link is compared
    # as the places of the frames it joins.
    if chain_of(before) != chain_of(after):
        problems.append(f"the links changed: {chain_of(before)} -> {chain_of(after)}")
    head = next(k for k, v in before.items() if v[2] and "previous" not in v[2])
    page, (top, left, bottom, right), link = before[head]
    next_page = before[link["next"]][0]
    label = "To slide " + next_page
    want_text = {"text": label, "at": [right + 4, bottom]}
    if feedback["texts"] != [want_text, want_text]:
        problems.append(f"labels {feedback['texts']}, expected {want_text} twice")
    want_line = [[right, bottom], [right + 128, bottom]]
    if feedback["lines"] != [want_line, want_line]:
        problems.append(f"lines {feedback['lines']}, expected {want_line} twice")
    outline = [[left, top], [right, top], [right, bottom], [left, bottom], [left, top]]
    if feedback["frames"] != [outline, outline]:
        problems.append(f"frames {feedback['frames']}, expected the frame's bounds {outline} twice")
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(f"'{label}' from {page}")


main()
