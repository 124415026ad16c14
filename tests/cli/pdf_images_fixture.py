"""One page holding the pictures of several imported documents, each at a
place of its own: pdf_images_fixture.py OUT.json DOC.json:TOP,LEFT ...
A document named twice is placed twice (the same picture on the page)."""
import copy
import json
import sys


def main():
    out, places = sys.argv[1], sys.argv[2:]
    page = None
    document = None
    for place in places:
        path, at = place.rsplit(":", 1)
        top, left = (float(v) for v in at.split(","))
        source = json.load(open(path))
        picture = copy.deepcopy(source["pages"][0]["layers"][0]["objects"][0])
        for key in ("bounds", "frame"):
            t, l, b, r = picture[key]
            picture[key] = [t + top, l + left, b + top, r + left]
        if document is None:
            # A Letter page: an imported picture's own page is its size.
            document = source
            document["document"]["pageSize"] = [612.0, 792.0]
            document["document"]["extent"] = [0.0, 0.0, 792.0, 612.0]
            document["pages"][0]["rect"] = [0.0, 0.0, 792.0, 612.0]
            page = document["pages"][0]["layers"][0]
            page["objects"] = []
        page["objects"].append(picture)
    json.dump(document, open(out, "w"))


main()
