#!/usr/bin/python3
"""Prints the kerning (points) of every character of a text object in a
written document: "kerning_of.py DOC.json OBJECT-PATH". Reads the document
file's JSON itself, with no help from the host."""
import json
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    node = json.load(open(sys.argv[1]))
    for part in sys.argv[2].strip("/").split("/"):
        node = node[int(part)] if part.isdigit() else node[part]
    content = node["content"]
    runs = content["runs"]
    for i, run in enumerate(runs):
        end = runs[i + 1]["first"] if i + 1 < len(runs) else len(content["chars"])
        style = content["styles"][run["style"]]
        for _ in range(run["first"], end):
            print(style.get("kerning", 0.0))


if __name__ == "__main__":
    main()
