"""Reads an HTML page the way a browser's script would see it, without a
browser: html.parser finds each named picture and the pointer events of the
link around it, the page's script block its preload lines and the swap
function; Pillow reads the colour of each picture. The events are then
played in the order a user's pointer gives them (over, down, up, out) and
the colour of the picture shown after each is printed.

usage: html_rollover_check.py PAGE        prints "rollover: COLOUR EVENT COLOUR ..." per rollover, in page order
       html_rollover_check.py links PAGE  prints "HREF TEXT" per link
"""
import os
import re
import sys
from html.parser import HTMLParser

from PIL import Image

CALL = re.compile(r"^ChangeImage\( '((?:[^'\\]|\\.)*)', '((?:[^'\\]|\\.)*)' \); return true;$")
PRELOAD = re.compile(r"var (\w+) = new Image; \1\.src = '((?:[^'\\]|\\.)*)';")


def unescape(text):
    return re.sub(r"\\(.)", r"\1", text)


class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.anchors, self.images, self.links = [], {}, []
        self.script, self.in_script, self.text = "", False, None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a":
            self.anchors.append(attrs)
            self.text = ""
        elif tag == "img" and "name" in attrs:
            self.images[attrs["name"]] = {"src": attrs["src"], "events": dict(self.anchors[-1]) if self.anchors else {}}
        elif tag == "script":
            self.in_script = True

    def handle_endtag(self, tag):
        if tag == "a" and self.anchors:
            self.links.append((self.anchors.pop().get("href"), self.text))
            self.text = None
        elif tag == "script":
            self.in_script = False

    def handle_data(self, data):
        if self.in_script:
            self.script += data
        elif self.text is not None:
            self.text += data


def colour(folder, src):
    r, g, b = Image.open(os.path.join(folder, src)).convert("RGB").getpixel((5, 5))
    return {(255, 0, 0): "red", (0, 255, 0): "green", (0, 0, 255): "blue"}.get((r, g, b), "%d,%d,%d" % (r, g, b))


def main():
    if sys.argv[1] == "links":
        page = Page()
        page.feed(open(sys.argv[2], encoding="utf-8").read())
        for href, text in page.links:
            print(href, repr(text))
        return
    path = sys.argv[1]
    folder = os.path.dirname(path)
    page = Page()
    page.feed(open(path, encoding="utf-8").read())
    preloads = {name: unescape(url) for name, url in PRELOAD.findall(page.script)}
    if page.images and "function ChangeImage( strImage, strSource )" not in page.script:
        sys.exit("no swap function")
    for name, image in page.images.items():  # in the order of the page
        shown = [colour(folder, image["src"])]
        for event in ("onmouseover", "onmousedown", "onmouseup", "onmouseout"):
            handler = image["events"].get(event)
            if handler is None:
                continue
            call = CALL.match(handler)
            if call is None or unescape(call.group(1)) != name:
                sys.exit("%s: %s does not swap its picture: %r" % (name, event, handler))
            url = unescape(call.group(2))
            # Every picture swapped in is loaded ahead, or is the normal one.
            if url != image["src"] and url not in preloads.values():
                sys.exit("%s: %s is not loaded ahead" % (name, url))
            shown.append(event[7:] + " " + colour(folder, url))
        print("rollover:", shown[0], *shown[1:])


main()
