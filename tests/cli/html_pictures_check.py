#!/usr/bin/python3
"""Reads an exported HTML page as a browser would find its pictures: every
<img> it shows names a file beside it that Pillow opens at the size the
markup gives, every file in its picture folder is one the page shows, and
nothing else (no writer's temporary) is left there.

usage: html_pictures_check.py PAGE.htm PICTURE_FOLDER
prints: shown N, missing N, unreadable N, wrong size N, unshown N, other N
"""
import html.parser
import os
import sys
from urllib.parse import unquote

from PIL import Image


class Pictures(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.shown = []

    def handle_starttag(self, tag, attrs):
        if tag == "img":
            a = dict(attrs)
            self.shown.append((a.get("src", ""), a.get("width"), a.get("height")))


page, folder = sys.argv[1], sys.argv[2]
parser = Pictures()
parser.feed(open(page, encoding="utf-8", errors="replace").read())
base = os.path.dirname(page)
missing = unreadable = wrong_size = 0
named = set()
for src, width, height in parser.shown:
    path = os.path.normpath(os.path.join(base, unquote(src)))
    named.add(path)
    if not os.path.isfile(path):
        missing += 1
        continue
    try:
        with Image.open(path) as picture:
            picture.load()
            size = picture.size
    except OSError:
        unreadable += 1
        continue
    if (str(size[0]), str(size[1])) != (width, height):
        wrong_size += 1
files = [os.path.normpath(os.path.join(folder, n)) for n in os.listdir(folder)]
pictures = [f for f in files if f.endswith((".gif", ".jpg"))]
unshown = len([f for f in pictures if f not in named])
other = len(files) - len(pictures)
print("shown %d, missing %d, unreadable %d, wrong size %d, unshown %d, other %d"
      % (len(parser.shown), missing, unreadable, wrong_size, unshown, other))
