#!/usr/bin/python3
"""A paragraph that hyphenates breaks long words at its lines' ends and shows
the hyphen there, in the page's PDF (read by poppler), in its HTML and in its
SVG, which break where the PDF does; without the setting no word is broken.

usage: hyphenation_test.py LUMARO MODULE_DIR
"""
import html.parser
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumaro_script import check, finish, lumaro, path, start  # noqa: E402

SAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples")
TEXT = ("Internationalization of extraordinary documentation requires comprehensive understanding. "
        "Characteristically, representatives communicate responsibilities unconditionally.")
FRAME = [72.0, 72.0, 472.0, 232.0]  # top, left, bottom, right: 160 points wide
HYPHENATE, SKIP_CAPS = 0x2, 0x4

start("hyphenation-")


def document(name, flags):
    doc = json.load(open(os.path.join(SAMPLES, "guide.json")))
    text = {"chars": TEXT, "formats": [{"alignment": 0, "flags": flags}], "paragraphs": [{"first": 0, "format": 0}],
            "runs": [{"first": 0, "style": 0}], "styles": [{"font": "DejaVu Sans", "size": 14.0, "style": 0}]}
    page = doc["pages"][0]
    page["layers"] = [dict(page["layers"][0], objects=[
        {"bounds": FRAME, "content": text, "fill": 0, "frame": FRAME, "kind": 2, "name": "words"}])]
    doc["pages"] = [page]
    json.dump(doc, open(path(name + ".json"), "w"))
    return path(name + ".json")


def pdf_lines(pdf):
    """The text's lines as poppler reads them, with the right edge of each."""
    out = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True, text=True).stdout
    lines = []
    for line in re.findall(r"<line [^>]*xMax=\"([\d.]+)\"[^>]*>(.*?)</line>", out, re.S):
        words = re.findall(r">([^<]*)</word>", line[1])
        lines.append((" ".join(w.replace("&amp;", "&") for w in words), float(line[0])))
    return lines


def joined(lines):
    """The lines read back as one text: a line ending in a hyphen runs on
    into the next without a blank."""
    text = ""
    for line in lines:
        text += line[:-1] if line.endswith("-") else line + " "
    return text.strip()


class HtmlLines(html.parser.HTMLParser):
    """The text of the page's paragraph, one entry a line (split at br)."""

    def __init__(self):
        super().__init__()
        self.lines, self.inside = [""], 0

    def handle_starttag(self, tag, attrs):
        if tag == "div" and ("class", "LmParagraph") in attrs:
            self.inside = 1
        elif tag == "br" and self.inside:
            self.lines.append("")

    def handle_endtag(self, tag):
        if tag == "div":
            self.inside = 0

    def handle_data(self, data):
        if self.inside:
            self.lines[-1] += data.replace("\xa0", " ")


def html_lines(folder):
    files = [os.path.join(d, f) for d, _, fs in os.walk(folder) for f in fs if f.endswith((".htm", ".html"))]
    parser = HtmlLines()
    for f in sorted(files):
        parser.feed(open(f, encoding="utf-8", errors="replace").read())
    return [" ".join(line.split()) for line in parser.lines if line.strip()]


def svg_lines(svg):
    ns = "{http://www.w3.org/2000/svg}"
    return [" ".join("".join(t.itertext()).split()) for t in ET.parse(svg).iter(ns + "text")]


hyph = document("hyph", HYPHENATE)
plain = document("plain", 0)
caps = document("caps", HYPHENATE | SKIP_CAPS)
for name in ("hyph", "plain", "caps"):
    r = lumaro("convert", path(name + ".json"), path(name + ".pdf"))
    check(name + ": converts to PDF", r.returncode == 0, r.stderr)

broken = pdf_lines(path("hyph.pdf"))
texts = [t for t, _ in broken]
check("some lines end in a broken word", any(t.endswith("-") for t in texts), texts)
check("the lines read back as the text", joined(texts) == TEXT, texts)
# Each broken head and the next line's first letters make a word of the text.
words = set(re.findall(r"[A-Za-z]+", TEXT))
for n, t in enumerate(texts[:-1]):
    if t.endswith("-"):
        head = t[:-1].split()[-1]
        tail = re.match(r"[A-Za-z]*", texts[n + 1]).group(0)
        check("broken word %r + %r is a word of the text" % (head, tail), head + tail in words)
        check("a broken head keeps 3 letters, its tail 2", len(head) >= 3 and len(tail) >= 2, (head, tail))
check("no line passes the frame's right edge", all(x <= FRAME[3] + 1 for _, x in broken), broken)
plain_texts = [t for t, _ in pdf_lines(path("plain.pdf"))]
check("without hyphenation no word is broken", not any(t.endswith("-") for t in plain_texts), plain_texts)
check("and the text reads the same", joined(plain_texts) == TEXT, plain_texts)
check("hyphenation fits more on each line", len(texts) < len(plain_texts), (texts, plain_texts))
caps_texts = [t for t, _ in pdf_lines(path("caps.pdf"))]
check("skipping capitals leaves capitalised words whole",
      not any(t.endswith("-") and t.split()[-1][0].isupper() for t in caps_texts) and
      any(t.endswith("-") and t.split()[-1][0].isupper() for t in texts), (caps_texts, texts))

os.makedirs(path("web"))
r = lumaro("convert", hyph, path("web/page.html"))
check("converts to HTML", r.returncode == 0, r.stderr)
check("the HTML breaks its lines where the PDF does", html_lines(path("web")) == texts, (html_lines(path("web")), texts))
r = lumaro("convert", hyph, path("page.svg"))
check("converts to SVG", r.returncode == 0, r.stderr)
check("the SVG's lines are the PDF's", svg_lines(path("page.svg")) == texts, (svg_lines(path("page.svg")), texts))
finish("hyphenation_test")
