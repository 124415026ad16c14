#!/usr/bin/python3
"""The exporters over generated edge documents, checked by readers no one here
wrote and compared with the host's own picture of each page.

usage: export_edges_test.py LUMARO MODULE_DIR

Every export runs under /usr/bin/time and must stay below 500 MB (on a build
without the sanitizers). Checkers that are not installed are skipped by name;
a case that fails prints what it ran and what it saw.
"""
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import edge_documents  # noqa: E402

from lumaro_script import LUMARO, MODULES, check, finish, start  # noqa: E402

WORK = start("export-edges-")
MEMORY_LIMIT_KB = 500 * 1024
# The sanitizers' shadow memory and quarantine are no part of what an export
# costs: the limit holds for a build without them (the release-test preset).
SANITIZED = b"libasan" in subprocess.run(["ldd", LUMARO], capture_output=True).stdout


def have(tool):
    return shutil.which(tool) is not None


def run(*args, cwd=None, timeout=600):
    """Runs lumaro; answers (exit status, stderr, peak memory in KB)."""
    stats = os.path.join(WORK, "time.txt")
    command = ["/usr/bin/time", "-f", "%M", "-o", stats, LUMARO, "--modules", MODULES,
               "--settings", os.path.join(WORK, "settings")] + list(args)
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=timeout)
    with open(stats) as f:
        peak = int(f.read().strip().splitlines()[-1])
    return done.returncode, done.stderr.strip(), peak


def pixels_differing(a, b):
    """Pixels whose colour differs by more than a quarter (ImageMagick's fuzz)."""
    out = subprocess.run(["/usr/bin/compare", "-metric", "AE", "-fuzz", "25%", a, b, "null:"],
                         capture_output=True, text=True)
    match = re.match(r"[0-9.e+]+", out.stderr.strip())
    return int(float(match.group(0))) if match else 10 ** 9


def size_of(png):
    out = subprocess.check_output(["/usr/bin/identify", "-format", "%w %h", png], text=True)
    w, h = out.split()
    return int(w), int(h)


def exported_part(doc):
    """The document without its layers marked not to be exported: what an export shows."""
    data = json.load(open(doc))
    for page in data["pages"]:
        page["layers"] = [layer for layer in page["layers"] if not layer.get("notExportable")]
    out = doc[:-5] + "-exported.json"
    with open(out, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)
    return out


def host_picture(doc, page):
    png = os.path.join(WORK, "host-%s-%d.png" % (os.path.basename(doc), page))
    if not os.path.exists(png):
        status, err, _ = run("render", exported_part(doc), png, "--page", str(page))
        if status != 0:
            raise RuntimeError(err)
    return png


def like_host(name, doc, page, picture, share):
    """The picture is the host's within `share` of its pixels."""
    host = host_picture(doc, page)
    if size_of(host) != size_of(picture):
        check(name, False, "size %s, the host's %s" % (size_of(picture), size_of(host)))
        return
    w, h = size_of(host)
    differ = pixels_differing(host, picture)
    check(name, differ <= w * h * share, "%d of %d pixels differ" % (differ, w * h))


def has_words(pdf, index):
    text = subprocess.run(["pdftotext", "-f", str(index), "-l", str(index), pdf, "-"], capture_output=True,
                          text=True).stdout
    return bool(text.strip())


def words_like_host(name, doc, page, pdf, index):
    """A page with text: poppler hints the embedded glyphs and the host does
    not, so the page is compared word by word (pdf_words_match.py), with the
    plain pixel limit outside the words, at 150 dpi, where hinting moves a
    glyph by less than the check's tolerance."""
    base = os.path.join(WORK, "%s-150" % name)
    subprocess.run(["pdftoppm", "-r", "150", "-f", str(index), "-l", str(index), "-singlefile", "-png", pdf, base],
                   check=True)
    host = base + "-host.png"
    status, err, _ = run("render", exported_part(doc), host, "--page", str(page), "--dpi", "150")
    if status != 0:
        check(name, False, err)
        return
    done = subprocess.run([sys.executable, os.path.join(HERE, "pdf_words_match.py"), pdf, base + ".png", host, "150",
                           str(index)], capture_output=True, text=True)
    check(name, done.returncode == 0, (done.stdout + done.stderr).strip())


def pages_of(doc):
    """The pages an export writes: those with a layer (the others are skipped), as (index, name, width, height)."""
    data = json.load(open(doc))
    out = []
    for i, page in enumerate(data["pages"], 1):
        top, left, bottom, right = page["rect"]
        if page["layers"]:
            out.append((i, page["name"], right - left, bottom - top))
    return out


def export(name, doc, out, *extra):
    status, err, peak = run("convert", doc, out, *extra)
    check(name + "-exports", status == 0, err)
    if SANITIZED:
        print("skip %s-memory: %d KB under the sanitizers" % (name, peak))
    else:
        check(name + "-memory", peak < MEMORY_LIMIT_KB, "%d KB" % peak)
    return status == 0


# --- the checks of one format over one document

def check_pdf(case, doc):
    out = os.path.join(WORK, case + ".pdf")
    if not export(case + "-pdf", doc, out):
        return
    if have("qpdf"):
        done = subprocess.run(["qpdf", "--check", out], capture_output=True, text=True)
        check(case + "-pdf-qpdf", "No syntax or stream encoding errors" in done.stdout, done.stdout + done.stderr)
    if not have("pdftoppm"):
        return
    for index, (page, _, _, _) in enumerate(pages_of(doc), 1):
        base = os.path.join(WORK, "%s-pdf-%d" % (case, index))
        subprocess.run(["pdftoppm", "-r", "72", "-f", str(index), "-l", str(index), "-singlefile", "-png", out, base],
                       check=True)
        name = "%s-pdf-page-%d-like-host" % (case, page)
        if has_words(out, index):
            words_like_host(name, doc, page, out, index)
        else:
            like_host(name, doc, page, base + ".png", 0.01)


def svg_files(case, doc, folder):
    pages = pages_of(doc)
    if len(json.load(open(doc))["pages"]) == 1:
        return [(pages[0][0], os.path.join(folder, case + ".svg"))]
    names = edge_documents.expected_page_files(doc)
    return [(page, os.path.join(folder, "%s-%s.svg" % (case, names[page - 1]))) for page, _, _, _ in pages]


def check_svg(case, doc):
    folder = os.path.join(WORK, "svg-" + case)
    os.makedirs(folder, exist_ok=True)
    if not export(case + "-svg", doc, os.path.join(folder, case + ".svg")):
        return
    for page, path in svg_files(case, doc, folder):
        check("%s-svg-page-%d-file" % (case, page), os.path.exists(path), path)
        if not os.path.exists(path):
            continue
        if have("xmllint"):
            done = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
            check("%s-svg-page-%d-xml" % (case, page), done.returncode == 0, done.stderr)
        if have("rsvg-convert"):
            png = path[:-4] + ".png"
            subprocess.run(["rsvg-convert", "-d", "72", "-p", "72", "-o", png, path], check=True)
            if b"<text " in contents(path):
                # librsvg sets the text with its own advances: word by word.
                done = subprocess.run([sys.executable, os.path.join(HERE, "words_like_host.py"),
                                       host_picture(doc, page), png], capture_output=True, text=True)
                check("%s-svg-page-%d-words-like-host" % (case, page), done.returncode == 0,
                      done.stdout[-400:])
            else:
                like_host("%s-svg-page-%d-like-host" % (case, page), doc, page, png, 0.02)


def parse_swf(path):
    from yaswfp import swfparser
    return swfparser.parsefile(path)


def check_swf(case, doc):
    out = os.path.join(WORK, case + ".swf")
    if not export(case + "-swf", doc, out):
        return
    try:
        movie = parse_swf(out)
    except ImportError:
        print("skip %s-swf-parses: python3-yaswfp is not installed" % case)
        return
    broken = [t.name for t in movie.tags if type(t).__name__ == "FailingObject"]
    check(case + "-swf-tags-parse", not broken, "tags yaswfp cannot read: %s" % broken)
    check(case + "-swf-length", movie.header.FileLength == os.path.getsize(out))
    # The stage shows the largest page whole, within the header's 15-bit
    # fields, counted in whole points: up to a point less than the exact size.
    pages = pages_of(doc)
    width = max(p[2] for p in pages) * 20
    height = max(p[3] for p in pages) * 20
    fit = min(1.0, 16383.0 / max(width, height))
    _, xmax, _, ymax = movie.header.FrameSize

    def within(stage, exact):
        return -2 <= exact - stage < 22

    check(case + "-swf-stage", within(xmax, width * fit) and within(ymax, height * fit),
          "stage %dx%d twips, largest page %dx%d" % (xmax, ymax, width * fit, height * fit))


def check_html(case, doc):
    folder = os.path.join(WORK, "html-" + case)
    os.makedirs(folder, exist_ok=True)
    if not export(case + "-html", doc, os.path.join(folder, case + ".htm")):
        return
    files = sorted(glob.glob(os.path.join(folder, case, "*.htm")))
    check(case + "-html-files", files, "no page file in " + folder)
    if have("tidy"):
        for path in files:
            done = subprocess.run(["tidy", "-q", "-e", path], capture_output=True, text=True)
            check("%s-html-tidy-%s" % (case, os.path.basename(path)), done.returncode < 2, done.stderr)
    # Every picture lies on its page.
    pages = pages_of(doc)
    largest = (max(p[2] for p in pages), max(p[3] for p in pages))
    for image in glob.glob(os.path.join(folder, case, "_res", "*")):
        w, h = size_of(image)
        check("%s-html-picture-%s-on-page" % (case, os.path.basename(image)), w <= largest[0] and h <= largest[1],
              "%dx%d" % (w, h))


FORMATS = {"pdf": check_pdf, "svg": check_svg, "swf": check_swf, "htm": check_html}


def contents(path):
    with open(path, "rb") as f:
        return f.read()


def about_page_names(doc):
    """Page files named after the pages, once each, with their accents kept;
    a second document beside the first keeps the first one's page files."""
    names = edge_documents.expected_page_files(doc("page-names"))
    check("page-names-svg-unique-files", len(set(names)) == 6 and all(
        os.path.exists(os.path.join(WORK, "svg-page-names", "page-names-%s.svg" % n)) for n in names), names)
    index = contents(os.path.join(WORK, "html-page-names", "page-names", "page-names_i.htm")).decode("utf-8")
    check("page-names-html-accents", "\u00c9t\u00e9" in index and "\u00dcbersicht" in index
          and "\u00c3" not in index, index[-400:])
    svg = lambda name: contents(os.path.join(WORK, "svg-page-names", "page-names-" + name + ".svg"))  # noqa: E731
    before = svg(names[0])
    export("second-document-svg", doc("mixed-sizes"), os.path.join(WORK, "svg-page-names", "mixed-sizes.svg"))
    check("second-document-keeps-the-first", svg(names[0]) == before)


def about_hidden_layer(doc):
    """A hidden layer is left out of every format."""
    check("hidden-layer-svg-left-out", b"#DC2828" not in contents(os.path.join(WORK, "svg-hidden-layer",
                                                                               "hidden-layer.svg")))
    if have("pdftoppm"):
        subprocess.run(["pdftoppm", "-r", "72", "-singlefile", "-png", "-x", "350", "-y", "350", "-W", "1", "-H", "1",
                        os.path.join(WORK, "hidden-layer.pdf"), os.path.join(WORK, "dot")], check=True)
        pixel = subprocess.check_output(["/usr/bin/convert", os.path.join(WORK, "dot.png"), "-format",
                                         "%[pixel:p{0,0}]", "info:"], text=True)
        check("hidden-layer-pdf-left-out", pixel in ("white", "srgb(255,255,255)"), pixel)
    pictures = glob.glob(os.path.join(WORK, "html-hidden-layer", "hidden-layer", "_res", "*"))
    check("hidden-layer-html-left-out", len(pictures) == 1, pictures)


def about_long_text(doc):
    """A long text's files grow with the text that shows, not with all of it."""
    for fmt, limit in (("pdf", 2_000_000), ("svg", 2_000_000)):
        path = os.path.join(WORK, "long-text." + fmt) if fmt == "pdf" else \
            os.path.join(WORK, "svg-long-text", "long-text.svg")
        size = os.path.getsize(path) if os.path.exists(path) else -1
        check("long-text-%s-follows-the-visible-text" % fmt, 0 <= size < limit, "%d bytes" % size)


# What a case is about, beyond the readers' checks of every format.
ABOUT = {"page-names": about_page_names, "hidden-layer": about_hidden_layer, "long-text": about_long_text}


def edge_case(case, doc):
    """One edge document through every writer."""
    for fmt in ("pdf", "svg", "swf", "htm"):
        FORMATS[fmt](case, doc(case))
    if case in ABOUT:
        ABOUT[case](doc)


def folders(doc):
    """The folder given is used; a missing one is an error that names it."""
    elsewhere = os.path.join(WORK, "cwd")
    os.makedirs(elsewhere)
    for target in ("other/nodir/x.svg", "nodir/deep/x.swf", "nodir/x.htm", "nodir/x.pdf"):
        status, err, _ = run("convert", doc("hidden-layer"), target, cwd=elsewhere)
        check("folder-%s-refused" % target, status == 1 and target in err and "the folder does not exist" in err, err)
    os.makedirs(os.path.join(elsewhere, "taken.pdf"))
    status, err, _ = run("convert", doc("hidden-layer"), "taken.pdf", cwd=elsewhere)
    check("folder-in-the-way-refused", status == 1 and "a folder of that name is in the way" in err, err)
    check("folder-nothing-written-elsewhere", sorted(os.listdir(elsewhere)) == ["taken.pdf"],
          os.listdir(elsewhere))


def unknown_options(doc):
    """An option no exporter reads is a usage error, and nothing is written."""
    for fmt in FORMATS:
        target = os.path.join(WORK, "option." + fmt)
        status, err, _ = run("convert", doc("hidden-layer"), target, "--set", "nosuchoption=1")
        check("unknown-option-%s" % fmt, status == 2 and "nosuchoption" in err and not os.path.exists(target), err)


def interrupted(fmt, documents):
    """An interrupted export leaves the previous file as it was."""
    target = os.path.join(WORK, "interrupted." + fmt)
    with open(target, "wb") as f:
        f.write(b"the previous export")
    many = os.path.join(documents, "many-20000.json")
    if not os.path.exists(many):
        edge_documents.main(["", documents, "--objects", "20000"])
    process = subprocess.Popen([LUMARO, "--modules", MODULES, "--settings", os.path.join(WORK, "settings"),
                                "convert", many, target], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Stopped once it has begun writing beside the target.
    deadline = time.time() + 120
    while time.time() < deadline and process.poll() is None and \
            not glob.glob(os.path.join(WORK, ".interrupted.%s.*" % fmt)):
        time.sleep(0.01)
    writing = process.poll() is None
    process.send_signal(signal.SIGKILL)
    process.wait()
    check("interrupted-%s-keeps-the-previous-file" % fmt,
          writing and contents(target) == b"the previous export",
          "still writing: %s, file %d bytes" % (writing, len(contents(target))))


def shard():
    """This run's share of the parts: LUMARO_SHARD=K/N (K from 1) runs parts
    K, K+N, K+2N, ... (CTest runs the shards side by side); unset, all."""
    k, _, n = os.environ.get("LUMARO_SHARD", "1/1").partition("/")
    return int(k) - 1, int(n)


def main():
    documents = os.path.join(WORK, "documents")
    edge_documents.main(["", documents])
    doc = lambda name: os.path.join(documents, name + ".json")  # noqa: E731
    parts = [lambda case=case: edge_case(case, doc) for case in sorted(edge_documents.EDGES)]
    parts += [lambda: folders(doc), lambda: unknown_options(doc)]
    parts += [lambda fmt=fmt: interrupted(fmt, documents) for fmt in ("pdf", "svg", "swf")]
    first, step = shard()
    for part in parts[first::step]:
        part()

    finish("export edges")


if __name__ == "__main__":
    main()
