# Whether two layout documents hold the same pages and document settings,
# a layer password's salted hash aside (it is made anew with each write).
# usage: layout_same_pages.py A.json B.json  (prints True or False)
import json
import sys


def pages(path):
    f = json.load(open(path))
    for p in f["pages"]:
        for layer in p["layers"]:
            layer.pop("passwordHash", None)
    return f["pages"], f["document"]


print(pages(sys.argv[1]) == pages(sys.argv[2]))
