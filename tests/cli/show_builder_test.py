#!/usr/bin/python3
"""The stand-alone slide show through lumaro: built from the Slide Show
panel's button (the save dialog answered) and by convert's export to .exe,
with the template player looked for in --program-folder. pefile reads the
written program (the show's section, its records, sizes and alignment, the
template's sections unchanged) and Pillow decodes every slide's JPEG and
compares it with lumaro render of the same slide. Progressive build gives
one image a build layer; a recorded export replays to the same program;
templates that are missing, no program, cut or without room for one more
section header are refused with the builder's alert and leave no file.

usage: show_builder_test.py LUMARO MODULE_DIR
"""
import io
import json
import os
import shutil
import subprocess

import numpy
import pefile
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
DATA = os.path.join(ROOT, "modules", "presenter", "tests", "data")
SLIDES = os.path.join(ROOT, "samples", "slides.json")
from lumaro_script import LUMARO, MODULES, check, finish, start  # noqa: E402

WORK = start("show-builder-")
PYTHON = "/usr/bin/python3"


def path(*names):
    return os.path.join(WORK, *names)


def program_folder(name, *template_args):
    folder = path(name)
    os.makedirs(folder, exist_ok=True)
    if template_args != ("none",):
        subprocess.run([PYTHON, os.path.join(DATA, "make_template_program.py"), os.path.join(folder, "presenter.app"),
                        *template_args], check=True)
    return folder


def lumaro(folder, *args, settings="settings"):
    return subprocess.run([LUMARO, "--modules", MODULES, "--settings", path(settings), "--program-folder", folder,
                           *args], cwd=WORK, capture_output=True, text=True, timeout=600)


def play(folder, name, steps, document=SLIDES, *extra, settings="settings"):
    json.dump(steps, open(path(name + ".json"), "w"))
    return lumaro(folder, "play", document, path(name + ".json"), path(name + "-out.json"), *extra,
                  settings=settings)


def read_show(template, program):
    run = subprocess.run([PYTHON, os.path.join(DATA, "read_show_program.py"), template, program],
                         capture_output=True, text=True)
    return json.loads(run.stdout) if check("pefile reads " + program, run.returncode == 0, run.stderr) else None


def rendered(document, page, name):
    out = path(name + ".png")
    run = lumaro(WORK, "render", document, out, "--page", str(page))
    check("render " + name, run.returncode == 0, run.stderr)
    return numpy.asarray(Image.open(out).convert("RGB"), dtype=numpy.int16)


def decoded(slide):
    return numpy.asarray(Image.open(io.BytesIO(bytes.fromhex(slide["image"]))).convert("RGB"), dtype=numpy.int16)


def check_structure(what, show, count):
    if show is None:
        return False
    check(what + ": the section is the last", show["sections"] == [".text", ".data", "LmSlides"], show["sections"])
    check(what + ": pefile finds nothing amiss", show["warnings"] == [], show["warnings"])
    check(what + ": the template's sections are unchanged", show["template_kept"])
    s, record = show["show"], show["record"]
    check(what + ": section after the template, on the alignment",
          s["after_template"] and s["virtual_address"] % show["section_alignment"] == 0, s)
    check(what + ": image size covers the section, aligned",
          show["image_size"] >= s["virtual_address"] + s["virtual_size"] and
          show["image_size"] % show["section_alignment"] == 0, show["image_size"])
    check(what + ": initialised readable data", s["characteristics"] == 0x40000040, s["characteristics"])
    check(what + ": raw size padded to 4096 with zeros",
          s["raw_size"] % 4096 == 0 and 0 < show["padding"] <= 4096 and show["padding_zero"], show["padding"])
    check(what + ": the show record", record["tag"] == "de1eba0f" and record["count"] == count and
          record["reserved"] == 0, record)
    return len(show["slides"]) == count


def softened(image):
    """The JPEG writer's 3 x 3 softening at strength 1 (each neighbour 20/1024,
    the edges repeated), which the show's JPEG settings ask for."""
    n = 20.0 / 1024.0
    padded = numpy.pad(image.astype(numpy.float64), ((1, 1), (1, 1), (0, 0)), mode="edge")
    h, w = image.shape[:2]
    around = sum(padded[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                 if (dy, dx) != (0, 0))
    return image * (1.0 - 8.0 * n) + n * around


def differences(slide, reference):
    """The largest difference per channel from the softened render: on the
    render's flat ground (3 x 3 alike) and at its edges, where lumaro render
    draws in bands and may differ from the page's one-piece drawing by a few
    shades of anti-aliasing."""
    difference = numpy.abs(decoded(slide) - softened(reference)).max(axis=2)
    padded = numpy.pad(reference, ((1, 1), (1, 1), (0, 0)), mode="edge")
    h, w = reference.shape[:2]
    flat = numpy.ones((h, w), dtype=bool)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            flat &= (padded[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] == reference).all(axis=2)
    return float(difference[flat].max()), float(difference.max())


def check_image(what, slide, reference):
    flat, edges = differences(slide, reference)
    check(what + " on flat ground within 3", flat <= 3, flat)
    check(what + " at edges within 8", edges <= 8, edges)


# Page 3 has no transition (0); the others keep the document's.
document = json.load(open(SLIDES))
document["pages"][2]["transition"] = {"kind": 0, "settings": [30, 4, 2]}
json.dump(document, open(path("slides.json"), "w"))
SHOW = path("slides.json")
NONE = "00" * 12
SLIDES_DEFAULT = "01000000" + "0a00" + "0000" + "0100" + "0000"  # Slides, speed 10, direction 1
HORIZON = "03000000" + "1400" + "0500" + "0200" + "0000"  # Horizon, speed 20, delay 5, direction 2

# --- built from the panel at "Best": four slides, each as lumaro renders it
best = program_folder("best")
template = os.path.join(best, "presenter.app")
template_bytes = open(template, "rb").read()
run = play(best, "panel", [{"key": "F12"}, {"dialog": [225, 1]}, {"dialog": [224]}, {"file": path("panel-show")}],
           SHOW)
check("the panel's build runs", run.returncode == 0, run.stderr)
check("a name without extension gets .exe", os.path.exists(path("panel-show.exe")), os.listdir(WORK))
show = read_show(template, path("panel-show.exe")) if os.path.exists(path("panel-show.exe")) else None
if check_structure("panel", show, 4):
    check("slide numbers 1..4", [s["number"] for s in show["slides"]] == [1, 2, 3, 4])
    check("each slide carries its transition record, 12 zeros for none",
          [s["transition"] for s in show["slides"]] == [SLIDES_DEFAULT, HORIZON, NONE, SLIDES_DEFAULT],
          [s["transition"] for s in show["slides"]])
    for n, slide in enumerate(show["slides"], 1):
        reference = rendered(SHOW, n, "slide-%d" % n)
        if check("slide %d at the document's size" % n, decoded(slide).shape == reference.shape == (540, 720, 3),
                 decoded(slide).shape):
            check_image("slide %d's JPEG against its render" % n, slide, reference)
check("the template is unchanged", open(template, "rb").read() == template_bytes)

# A name that holds .EXE is kept as typed; a cancelled dialog writes nothing.
run = play(best, "upper", [{"key": "F12"}, {"dialog": [224]}, {"file": path("UPPER.EXE")}])
check("a name with .EXE is kept", run.returncode == 0 and os.path.exists(path("UPPER.EXE")) and
      not os.path.exists(path("UPPER.EXE.exe")), run.stderr)
before = set(os.listdir(WORK))
run = play(best, "cancel", [{"key": "F12"}, {"dialog": [224]}])
check("a cancelled build writes nothing", run.returncode == 0 and
      set(os.listdir(WORK)) - before == {"cancel.json", "cancel-out.json"}, set(os.listdir(WORK)) - before)

# --- progressive build: one image a build layer, the layer hidden before is
# visible after; each image shows the layers up to its own.
document = json.load(open(SLIDES))
document["pages"] = document["pages"][:2]
document["pages"][0]["layers"][3]["visible"] = False
json.dump(document, open(path("build.json"), "w"))
run = play(best, "progressive", [{"key": "F12"}, {"dialog": [221]}, {"dialog": [225, 1]}, {"dialog": [224]},
                                 {"file": path("progressive.exe")}], path("build.json"), settings="build-settings")
check("the progressive build runs", run.returncode == 0, run.stderr)
show = read_show(template, path("progressive.exe")) if os.path.exists(path("progressive.exe")) else None
if check_structure("progressive", show, 8):
    check("four images of one number a slide", [s["number"] for s in show["slides"]] == [1] * 4 + [2] * 4)
    out = json.load(open(path("progressive-out.json")))
    check("the hidden build layer is visible after the build",
          all(layer["visible"] for page in out["pages"] for layer in page["layers"]))
    for k, slide in enumerate(show["slides"][:4], 1):
        step = json.load(open(path("build.json")))
        for i, layer in enumerate(step["pages"][0]["layers"]):
            layer["visible"] = i < k
        json.dump(step, open(path("step-%d.json" % k), "w"))
        check_image("build step %d against layers 1..%d" % (k, k), slide,
                    rendered(path("step-%d.json" % k), 1, "step-%d" % k))

# --- the export: convert to .exe; recorded, it replays to the same program
run = lumaro(best, "convert", SLIDES, path("convert.exe"))
show = read_show(template, path("convert.exe")) if check("convert writes the show", run.returncode == 0,
                                                         run.stderr) else None
check_structure("convert", show, 4)
# The build recorded: the step is the file export of the show, and a fresh
# run replays it to the same program.
run = play(best, "record", [{"record": "start"}, {"key": "F12"}, {"dialog": [224]}, {"file": path("recorded.exe")},
                            {"record": "stop"}], SHOW, "--record", path("steps.json"))
check("the recorded build runs", run.returncode == 0, run.stderr)
steps = json.load(open(path("steps.json"))) if os.path.exists(path("steps.json")) else []
check("one step, the file export of the show",
      [(s["owner"], s["action"]) for s in steps] == [("mfil", 26054)], steps)
if os.path.exists(path("recorded.exe")):
    recorded = open(path("recorded.exe"), "rb").read()
    os.remove(path("recorded.exe"))
    run = play(best, "replay", [{"replay": path("steps.json")}], SHOW)
    check("the replay runs", run.returncode == 0, run.stderr)
    check("the replay writes the same program", os.path.exists(path("recorded.exe")) and
          open(path("recorded.exe"), "rb").read() == recorded)

# --- templates the builder refuses: its alert, exit 1, no output
bad = [("missing", "none", "Cannot locate slide show template application."),
       ("tight", "--tight", "Cannot create slide show application."),
       ("text", "text", "Cannot create slide show application."),
       ("cut", "cut", "Cannot create slide show application.")]
for name, kind, alert in bad:
    folder = program_folder("bad-" + name, *(() if kind in ("text", "cut") else (kind,)))
    if kind == "text":
        open(os.path.join(folder, "presenter.app"), "w").write("not a program\n")
    elif kind == "cut":
        whole = open(os.path.join(folder, "presenter.app"), "rb").read()
        open(os.path.join(folder, "presenter.app"), "wb").write(whole[:0x100])
    run = lumaro(folder, "convert", SLIDES, path(name + ".exe"))
    check(name + " template refused", run.returncode == 1 and alert in run.stderr, run.stderr)
    check(name + " template leaves no output", not os.path.exists(path(name + ".exe")))
# A refused build also takes away the older file of that name.
shutil.copy(path("convert.exe"), path("old.exe"))
run = lumaro(path("bad-tight"), "convert", SLIDES, path("old.exe"))
check("a refused build leaves no older file", run.returncode == 1 and not os.path.exists(path("old.exe")))
# A destination the program cannot be written to: refused, nothing made.
run = lumaro(best, "convert", SLIDES, path("no-such-folder", "show.exe"))
check("an unwritable destination is refused", run.returncode == 1 and not os.path.exists(path("no-such-folder")),
      run.stderr)
leftovers = [n for n in os.listdir(WORK) if n.startswith(".") or "tmp" in n.lower() or n.endswith(".part")]
check("no temporary file is left", leftovers == [], leftovers)

finish("show builder")
