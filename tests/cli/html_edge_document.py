#!/usr/bin/env python3
"""Writes a one-page document of edge cases for the HTML export, made from
the sample's first rectangle and its body text:
  overlaps  N rectangles of 40 x 40 points at random whole-point places
  far       rectangles far outside the page (+-32,000 points) and across it
  longtext  one text of 200,000 characters
  crowd     N rectangles of 1 x 1 point, three points apart (their boxes do not meet)
usage: html_edge_document.py SAMPLE.json KIND OUT.json [N]"""
import json
import random
import sys

sample, kind, out = sys.argv[1:4]
doc = json.load(open(sample))
rect = doc["pages"][0]["layers"][0]["objects"][0]
text = doc["pages"][2]["layers"][0]["objects"][1]


def box(o, t, l, b, r, pad=0.5):
    o = json.loads(json.dumps(o))
    o["frame"] = [t, l, b, r]
    o["bounds"] = [t - pad, l - pad, b + pad, r + pad]
    return o


objects = []
if kind == "overlaps":
    random.seed(3)
    for _ in range(int(sys.argv[4])):
        l, t = float(random.randint(0, 560)), float(random.randint(0, 740))
        objects.append(box(rect, t, l, t + 40, l + 40))
elif kind == "far":
    objects = [box(rect, -32000.0, -32000.0, -31000.0, -31000.0), box(rect, 32000.0, 32000.0, 32100.0, 32100.0),
               box(rect, -32000.0, 100.0, 32000.0, 200.0), box(rect, 10.0, 10.0, 50.0, 50.0)]
elif kind == "crowd":
    for i in range(int(sys.argv[4])):
        l, t = 20.0 + 3 * (i % 182), 20.0 + 3 * (i // 182)
        objects.append(box(rect, t, l, t + 1, l + 1))
elif kind == "longtext":
    t = box(text, 72.0, 72.0, 700.0, 540.0, 0)
    t["content"]["chars"] = "word " * 40000
    t["content"]["runs"] = [{"first": 0, "style": 0}, {"first": 100000, "style": 1}]
    objects = [t]
page = doc["pages"][0]
page["layers"] = [page["layers"][0]]
page["layers"][0]["objects"] = objects
doc["pages"] = [page]
json.dump(doc, open(out, "w"))
