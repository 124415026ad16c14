"""The chains of linked text frames in a document, read with json only.
usage: text_chain_copies_check.py DOC
Prints one line a chain, its frames from the head by their place among all
the objects of the document (page by page, layer by layer, from 0), then one
line a chain attachment of the text utilities with its members' places:
  chain 0>1>2
  attachment 0 1 2
A next frame that does not name the frame before it back ends the chain with
"?"."""
import json
import sys


def main():
    d = json.load(open(sys.argv[1]))
    objects = [o for p in d["pages"] for l in p["layers"] for o in l.get("objects", [])]
    # A frame no link names is written without an id: its place stands for it.
    key = [o.get("id", "place %d" % i) for i, o in enumerate(objects)]
    place = {k: i for i, k in enumerate(key)}
    links = {key[i]: o["content"]["shape"].get("link", {}) for i, o in enumerate(objects)
             if o["kind"] == 2 and "shape" in o.get("content", {})}
    for head in sorted((i for i, l in links.items() if "previous" not in l and "next" in l), key=place.get):
        chain, frame = [head], head
        while "next" in links.get(frame, {}) and len(chain) <= len(links):
            following = links[frame]["next"]
            if links.get(following, {}).get("previous") != frame:
                chain.append("?")
                break
            chain.append(following)
            frame = following
        print("chain " + ">".join(str(place.get(f, f)) for f in chain))
    for a in d.get("attachments", []):
        if a.get("owner") == "TexU" and a.get("key") == 1:
            print("attachment " + " ".join(str(m) for m in sorted(place[m] for m in a["members"])))


main()
