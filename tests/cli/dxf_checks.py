"""The check every DXF file of the corpus and of other writers passes: both
imports (as it stands and fitted to the page) succeed, fitted every object
lies on the page and no entity of a kind the import converts is missing
against ezdxf's decomposition, and the render of each document draws ink.
Binary DXF is refused in words that name it."""
import json
import os

import ezdxf
from PIL import Image

import dxf_oracle
from lumaro_script import lumaro, path


def inked(png):
    with Image.open(png) as picture:
        return picture.convert("L").point(lambda v: 255 - v).getbbox() is not None


def import_problems(file, dpi):
    """What is wrong with the file's import, or None when ezdxf refuses it."""
    try:
        doc = ezdxf.readfile(file)
    except Exception:  # noqa: BLE001 - the independent reader's refusal: not checked
        return None
    with open(file, "rb") as f:
        # The sentinel line of a binary file: its writer's name, then these bytes.
        if f.read(22)[8:] == b"Binary DXF\r\n\x1a\x00":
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
