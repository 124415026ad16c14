#!/usr/bin/python3
"""The guide sample (samples/guide.json: a title, author, subject and
keywords, named pages with transitions, a paper colour, a framed text, a
vertical text and a linked group) through the PDF, HTML and SVG exports,
every module loaded, read by the programs users read them with.

PDF: pdfinfo gives the document's properties and a creation date; pypdf
finds an outline titled with the page names and each page's transition.
HTML, positioned boxes: headless Chromium shows the title, the paper colour
behind the page, the framed text's border in its pen's colour, the framed
text broken into the lines the document sets (pdftotext of the PDF gives
those), the vertical text as a picture, and the linked group's picture
answering the pointer through its image map. SVG: rsvg paints the paper
colour behind the page.

usage: publication_test.py LUMARO MODULE_DIR
"""
import datetime
import glob
import json
import os
import shutil
import subprocess
import sys

from PIL import Image

from lumaro_script import check, finish, lumaro, path, start

HERE = os.path.dirname(os.path.abspath(__file__))
GUIDE = os.path.join(HERE, "..", "..", "samples", "guide.json")
DOC = json.load(open(GUIDE))
PAPER = (255, 245, 204)  # the document's paper colour, 8 bits a channel
SEA = (15, 120, 200)  # the framed text's pen

start("publication-")


def converted(out, *options):
    run = lumaro("convert", GUIDE, path(out), *[item for o in options for item in ("--set", o)])
    check("convert " + out, run.returncode == 0, run.stderr)
    return run.returncode == 0


# --- PDF
if converted("guide.pdf"):
    info = subprocess.run(["pdfinfo", path("guide.pdf")], capture_output=True, text=True).stdout
    fields = dict(line.split(":", 1) for line in info.splitlines() if ":" in line)
    fields = {k.strip(): v.strip() for k, v in fields.items()}
    for key, prop in (("Title", "title"), ("Author", "author"), ("Subject", "subject"), ("Keywords", "keywords")):
        check("pdf " + key, fields.get(key) == DOC["properties"][prop], fields.get(key))
    check("pdf creation date", str(datetime.date.today().year) in fields.get("CreationDate", ""), info)
    import pypdf

    reader = pypdf.PdfReader(path("guide.pdf"))
    titles = [item.title for item in reader.outline]
    check("pdf outline titles", titles == [p["name"] for p in DOC["pages"]], titles)
    # Blinds across for the first page (kind 2, direction 1, speed 20), a box
    # coming in for the second (kind 9, speed 10).
    expected = [{"/S": "/Blinds", "/Dm": "/H", "/D": 1.5}, {"/S": "/Box", "/M": "/I", "/D": 1.0}]
    for n, (page, want) in enumerate(zip(reader.pages, expected)):
        trans = page.get("/Trans")
        got = {k: (float(v) if k == "/D" else str(v)) for k, v in trans.items() if k != "/Type"} if trans else None
        check("pdf page %d transition" % (n + 1), got == want and page.get("/Dur") == 15, (got, page.get("/Dur")))

# --- HTML in positioned boxes, one file
HARNESS = """<script>
const out = {title: document.title, lines: [], boxes: []};
const sheet = document.querySelector('.LmSheet');
out.paper = getComputedStyle(sheet).backgroundColor;
for (const box of document.querySelectorAll('.LmObject')) {
  const r = box.getBoundingClientRect(), s = getComputedStyle(box);
  out.boxes.push({left: r.left + scrollX, top: r.top + scrollY, text: box.innerText.trim(),
                  img: box.querySelector('img') !== null, border: [s.borderTopStyle, s.borderTopWidth, s.borderTopColor]});
}
// The framed text's lines as the browser sets them: characters grouped by the top of their boxes.
for (const p of document.querySelectorAll('.LmParagraph')) {
  if (!p.innerText.includes('Ferries')) continue;
  let line = '', top = null;
  const walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    for (let i = 0; i < node.length; ++i) {
      const range = document.createRange();
      range.setStart(node, i); range.setEnd(node, i + 1);
      const rect = range.getClientRects()[0];
      if (!rect) continue;
      if (top !== null && rect.top > top + 2) { out.lines.push(line.trim()); line = ''; }
      top = rect.top; line += node.data[i];
    }
  }
  out.lines.push(line.trim());
}
// Each paragraph's indents and spacing, and where its first character stands in its box.
out.paragraphs = [];
for (const p of document.querySelectorAll('.LmParagraph')) {
  const s = getComputedStyle(p), box = p.closest('.LmObject').getBoundingClientRect();
  const node = document.createTreeWalker(p, NodeFilter.SHOW_TEXT).nextNode();
  const range = document.createRange();
  if (node) { range.setStart(node, 0); range.setEnd(node, 1); }
  const first = node ? range.getClientRects()[0] : null;
  out.paragraphs.push({text: p.innerText.trim().slice(0, 10), left: s.marginLeft, top: s.marginTop,
                       bottom: s.marginBottom, indent: s.textIndent, start: first ? first.left - box.left : null});
}
// What the pointer meets over the group's rectangle (page point 162, 270).
const hit = document.elementFromPoint(162 - scrollX, 270 - scrollY);
out.hit = hit ? [hit.tagName, hit.getAttribute('href') || ''] : null;
document.body.innerHTML = '<pre id="result">' + JSON.stringify(out) + '</pre>';
</script>
"""


def browser(args, url):
    chromium = shutil.which("chromium")
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1",
             "--user-data-dir=" + path("chromium-%d" % len(glob.glob(path("chromium-*"))))]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return subprocess.run([chromium] + flags + args + [url], capture_output=True, text=True, timeout=180)


if shutil.which("chromium") is None:
    print("skip html-browser: chromium is not installed (tools/install-deps.sh lists it)")
elif os.makedirs(path("web")) is None and converted("web/guide.htm", "iExportMode=2", "bSeparatePages=0", "bExternalStyles=0"):
    page = glob.glob(path("web/**/guide.htm"), recursive=True)[0]
    html = open(page, encoding="utf-8").read()
    harness = os.path.join(os.path.dirname(page), "harness.htm")
    open(harness, "w", encoding="utf-8").write(html.replace("</body>", HARNESS + "</body>"))
    dom = browser(["--window-size=612,1584", "--dump-dom"], "file://" + harness).stdout
    seen = json.loads(dom[dom.index('<pre id="result">') + 17:dom.index("</pre>")].replace("&quot;", '"'))
    check("html title", seen["title"] == DOC["properties"]["title"], seen["title"])
    check("html paper colour", seen["paper"] == "rgb(%d, %d, %d)" % PAPER, seen["paper"])
    framed = [b for b in seen["boxes"] if "Ferries" in b["text"]]
    check("html framed text border", framed and framed[0]["border"] == ["solid", "4px", "rgb(%d, %d, %d)" % SEA],
          framed)
    # The document's lines of the framed text, as the PDF sets them.
    pdf_lines = subprocess.run(["pdftotext", "-layout", "-f", "1", "-l", "1", "-x", "72", "-y", "338", "-W", "230",
                                "-H", "84", path("guide.pdf"), "-"], capture_output=True, text=True).stdout
    document_lines = [" ".join(line.split()) for line in pdf_lines.splitlines() if line.strip()]
    check("html framed text lines", seen["lines"] == document_lines and len(document_lines) > 1,
          (seen["lines"], document_lines))
    vertical = [b for b in seen["boxes"] if b["top"] >= 792 and abs(b["left"] - 400) <= 8]
    check("html vertical text is a picture", vertical and vertical[0]["img"] and not vertical[0]["text"], vertical)
    check("html group map answers the pointer", seen["hit"] == ["AREA", "#Contact"], seen["hit"])
    # The first text's paragraphs keep the document's spacing: 8 points after
    # the first, the items 18 points in and 6 after, their text starting there.
    spacing = [(p["left"], p["bottom"], p["indent"]) for p in seen["paragraphs"] if p["text"].startswith(("Plain", "Item"))]
    check("html paragraph spacing", spacing == [("0px", "8px", "0px"), ("18px", "6px", "0px"), ("18px", "6px", "0px")],
          seen["paragraphs"])
    starts = [p["start"] for p in seen["paragraphs"] if p["text"].startswith("Item")]
    check("html items start at their margin", len(starts) == 2 and all(abs(x - 18) <= 1 for x in starts), starts)
    browser(["--window-size=612,792", "--screenshot=" + path("web.png")], "file://" + os.path.abspath(page))
    shot = Image.open(path("web.png")).convert("RGB")
    check("html paper in the browser's picture", shot.getpixel((560, 700)) == PAPER, shot.getpixel((560, 700)))
    host = lumaro("render", GUIDE, path("host.png"))
    if check("render", host.returncode == 0, host.stderr):
        pen = Image.open(path("host.png")).convert("RGB").getpixel((73, 380))
        check("html border is the host's pen", pen == SEA, pen)

# --- SVG
if converted("guide.svg"):
    svg = glob.glob(path("**/guide*.svg"), recursive=True)[0]
    run = subprocess.run(["rsvg-convert", "-d", "72", "-p", "72", "-o", path("svg.png"), svg], capture_output=True,
                         text=True)
    if check("rsvg renders", run.returncode == 0, run.stderr):
        pixel = Image.open(path("svg.png")).convert("RGB").getpixel((560, 700))
        check("svg paper colour", pixel == PAPER, pixel)

# --- SVG options: the dialog of an export in lumaro play, answered there:
# one file for both pages (a file a page without the answers, above), its
# pictures as JPEG, which the answers chose over the automatic format.
os.makedirs(path("played"))
steps = [{"menu": ["File", "Export..."]}, {"file": path("played/out.svg")}, {"dialog": [0x4004, 0]},
         {"dialog": [0x802, 2]}, {"dialog": [0x6001]}]
json.dump(steps, open(path("svg-play.json"), "w"))
run = lumaro("--snapshot", path("shots"), "play", GUIDE, path("svg-play.json"), path("played.json"))
if check("svg play", run.returncode == 0, run.stderr):
    shot = json.load(open(glob.glob(path("shots/*vectorweb-16385.json"))[0]))
    check("svg dialog shown", shot["title"] == "SVG Options", shot["title"])
    written = sorted(os.path.basename(f) for f in glob.glob(path("played/*.svg")))
    pictures = {os.path.splitext(f)[1] for f in glob.glob(path("played/**/*.*"), recursive=True) if "_res" in f}
    check("svg answers: one file", written == ["out.svg"], written)
    check("svg answers: JPEG pictures", pictures == {".jpg"}, pictures)
    run = subprocess.run(["rsvg-convert", "-d", "72", "-p", "72", "-o", path("played.png"), path("played/out.svg")],
                         capture_output=True)
    check("svg played renders", run.returncode == 0, run.stderr)
default_files = glob.glob(path("guide*.svg"))
check("svg default: a file a page", len(default_files) == len(DOC["pages"]), default_files)

finish("publication")
