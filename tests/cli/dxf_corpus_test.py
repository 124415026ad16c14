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
import os
import sys

from PIL import Image

from dxf_checks import import_problems
from lumaro_script import check, finish, start

HERE = os.path.dirname(os.path.abspath(__file__))
# Small files that show the faults met: no extents in the header, a fit that
# left texts off the page (below zero, or one margin beyond the right edge,
# or raised to a readable size wider than the page),
# texts in columns, lines of no length (which make nothing), colour 7 texts,
# nested blocks and dimensions, a grid of inserts with attributes, a table,
# and a binary file.
SAMPLE = [
    "examples_dxf/text_fonts.dxf",
    "examples_dxf/text_mirror_shx_font.dxf",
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
    problems = import_problems(file, dpi)
    if problems is None:
        print("skip %s: ezdxf.readfile refuses it" % name)
        continue
    check(name + ": imported, on the page and drawn", not problems, "; ".join(problems[:8]))
finish("dxf-corpus")
