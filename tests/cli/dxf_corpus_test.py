#!/usr/bin/python3
"""DXF files of ezdxf's examples and test drawings, imported with every module
loaded as they stand and fitted to the page (dialog 2030's first choice),
against ezdxf's own reading of them. For every file ezdxf.readfile opens:
both imports succeed; fitted, every object lies on the page and no entity of
a kind the import converts (in ezdxf's decomposition) is missing; and
`lumaro render` of each document draws ink. Binary DXF is refused by the
import, in words that name it.

The corpus lies outside the tree: the folder named by LUMARO_DXF_CORPUS, or
shared/corpora/ezdxf beside the checkout. By default a fixed sample of its
files is checked at a low resolution (what CI runs); with
LUMARO_DXF_CORPUS_ALL=1 every file is, rendered at LUMARO_DXF_DPI (72, the
command's own, by default):

  LUMARO_DXF_CORPUS_ALL=1 tests/cli/dxf_corpus_test.py build-test/bin/lumaro build-test/modules

usage: dxf_corpus_test.py LUMARO MODULE_DIR
"""
import json
import os
import sys

import ezdxf
from PIL import Image

import dxf_oracle
from lumaro_script import check, finish, lumaro, path, start

HERE = os.path.dirname(os.path.abspath(__file__))
# Small files that show the faults met: no extents in the header, a fit that
# left texts off the page (below zero, or one margin beyond the right edge),
# texts in columns, lines of no length (which make nothing), colour 7 texts,
# nested blocks and dimensions, a grid of inserts with attributes, a table,
# and a binary file.
SAMPLE = [
    "examples_dxf/text_fonts.dxf",
    "examples_dxf/mtext_columns_R2018.dxf",
    "examples_dxf/colors.dxf",
    "examples_dxf/text.dxf",
    "examples_dxf/dimension_in_nested_blocks.dxf",
    "examples_dxf/mtext_complex_inline_codes.dxf",
    "examples_dxf/multi_insert_with_attribs.dxf",
    "examples_dxf/acad_table_simple.dxf",
    "integration_tests/data/small_r13.dxf",
    "integration_tests/data/duplicate_handles.dxf",
    "integration_tests/data/bin_dxf_r12.dxf",
]
Image.MAX_IMAGE_PIXELS = None


def corpus():
    named = os.environ.get("LUMARO_DXF_CORPUS")
    candidates = [named] if named else [os.path.join(HERE, up, "shared", "corpora", "ezdxf")
                                        for up in ("../../..", "../../../..")]
    return next((c for c in candidates if c and os.path.isdir(c)), None)


def inked(png):
    with Image.open(png) as picture:
        return picture.convert("L").point(lambda v: 255 - v).getbbox() is not None


def problems_of(file, dpi):
    """What is wrong with the file's import, or None when ezdxf refuses it."""
    try:
        doc = ezdxf.readfile(file)
    except Exception:  # noqa: BLE001 - the independent reader's refusal: not checked
        return None
    with open(file, "rb") as f:
        if f.read(22) == b"AutoCAD Binary DXF\r\n\x1a\x00":
            done = lumaro("convert", file, path("binary.json"))
            return [] if done.returncode == 1 and "Binary DXF" in done.stderr else ["binary: " + done.stderr]
    wanted = dxf_oracle.decomposed(doc)
    problems = []
    for how, options in (("as it stands", []), ("fitted", ["--set", "2030:30=1"])):
        document, png = path("doc.json"), path("doc.png")
        done = lumaro("convert", file, document, *options)
        if done.returncode != 0:
            problems.append("%s: convert: %s" % (how, done.stderr.strip()))
            continue
        page = json.load(open(document))["pages"][0]
        if options:
            for problem in dxf_oracle.sheet_problems(doc, page):
                # One entity may become several objects (a framed point, a hatch's islands).
                if "objects for the" in problem and int(problem.split()[0]) >= len(wanted):
                    continue
                problems.append("%s: %s" % (how, problem))
        done = lumaro("render", document, png, "--dpi", str(dpi))
        if done.returncode != 0:
            problems.append("%s: render: %s" % (how, done.stderr.strip()))
        elif wanted and not inked(png):
            problems.append("%s: the render at %g dpi shows none of %d entities" % (how, dpi, len(wanted)))
        os.remove(document)
        if os.path.exists(png):
            os.remove(png)
    return problems


start("dxf-corpus-")
root = corpus()
if root is None:
    print("skip dxf-corpus: the ezdxf corpus is not beside the checkout (set LUMARO_DXF_CORPUS)")
    sys.exit(0)
every = os.environ.get("LUMARO_DXF_CORPUS_ALL") == "1"
names = sorted(os.path.relpath(os.path.join(d, f), root) for d, _, files in os.walk(root)
               for f in files if f.lower().endswith(".dxf")) if every else SAMPLE
dpi = float(os.environ.get("LUMARO_DXF_DPI", "72")) if every else 6
for name in names:
    file = os.path.join(root, name)
    if not os.path.exists(file):
        check(name + ": in the corpus", False, "missing from " + root)
        continue
    problems = problems_of(file, dpi)
    if problems is None:
        print("skip %s: ezdxf.readfile refuses it" % name)
        continue
    check(name + ": imported, on the page and drawn", not problems, "; ".join(problems[:8]))
finish("dxf-corpus")
