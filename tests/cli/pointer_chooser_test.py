#!/usr/bin/python3
"""The Slide Show panel's pointer chooser through lumaro: it is there only
while Show pointer is on; a click opens the pop-up of twelve pointers, each
button showing its pointer's picture; the button of pointer 5 chooses it, the
chooser then shows that pointer in its frame, and a later run finds the
choice kept. Pictures are read with Pillow from the snapshots and compared
with the pictures the module's resources are drawn from.

usage: pointer_chooser_test.py LUMARO MODULE_DIR
"""
import importlib.util
import json
import os
import subprocess

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SLIDES = os.path.join(HERE, "..", "..", "samples", "slides.json")
from lumaro_script import LUMARO, MODULES, check, finish, path, start  # noqa: E402

WORK = start("pointer-chooser-")

spec = importlib.util.spec_from_file_location(
    "make_pointer_pictures", os.path.join(HERE, "..", "..", "modules", "presenter", "tests", "data",
                                          "make_pointer_pictures.py"))
generator = importlib.util.module_from_spec(spec)
spec.loader.exec_module(generator)
PICTURES = generator.pictures()

CHOOSER = (120, 27)  # the chooser's top left in the panel
INSET = 1            # a pointer's picture in its frame or button


def play(name, steps):
    json.dump(steps, open(path(name + ".json"), "w"))
    return subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), "--snapshot",
                           path(name + "-shots"), "play", SLIDES, path(name + ".json"), path(name + "-out.json")],
                          cwd=WORK, capture_output=True, text=True, timeout=300)


def shot(name, suffix):
    folder = path(name + "-shots")
    found = sorted(f for f in os.listdir(folder) if f.endswith(suffix))
    return Image.open(os.path.join(folder, found[-1])).convert("RGB") if found else None


def differs(image, at, resource):
    """Pixels of the resource's picture that the image does not show at `at`."""
    picture = PICTURES[resource]
    wrong = 0
    for y in range(picture.height):
        for x in range(picture.width):
            if image.getpixel((at[0] + x, at[1] + y)) != picture.pixels[y][x]:
                wrong += 1
    return wrong


def chooser_shows(image, choice):
    """Whether the chooser shows its frame with pointer `choice` inside."""
    frame = PICTURES[333]
    inner = PICTURES[700 + choice]
    for y in range(frame.height):
        for x in range(frame.width):
            expected = frame.pixels[y][x]
            px, py = x - INSET, y - INSET
            if 0 <= px < inner.width and 0 <= py < inner.height:
                expected = inner.pixels[py][px]
            if image.getpixel((CHOOSER[0] + x, CHOOSER[1] + y)) != expected:
                return False
    return True


run = play("choose", [{"key": "F12"}, {"dialog": [202]}, {"dialog": [218]}, {"dialog": [305]}])
check("choosing runs", run.returncode == 0, run.stderr)
opened = shot("choose", "-presenter-100.png")
pop_up = shot("choose", "-presenter-102.png")
ended = shot("choose", "-presenter-100-end.png")
check("every snapshot is there", None not in (opened, pop_up, ended))
if None not in (opened, pop_up, ended):
    # Show pointer off: where the chooser would be is the panel's ground.
    ground = opened.getpixel((CHOOSER[0] - 2, CHOOSER[1]))
    hidden = all(opened.getpixel((CHOOSER[0] + x, CHOOSER[1] + y)) == ground for y in range(18) for x in range(30))
    check("the chooser is hidden while Show pointer is off", hidden)
    for n in range(1, 13):
        button = (4 + (n - 1) % 4 * 22 + INSET, 4 + (n - 1) // 4 * 22 + INSET)
        wrong = differs(pop_up, button, 700 + n)
        check("pop-up button %d shows pointer %d" % (300 + n, n), wrong == 0, "%d pixels differ" % wrong)
    check("the chooser shows pointer 5 after its button", chooser_shows(ended, 5))
    check("pointer 5 is not pointer 1", not chooser_shows(ended, 1))

# The choice is kept in the show settings: the next run's panel shows it.
run = play("kept", [{"key": "F12"}])
check("reopening runs", run.returncode == 0, run.stderr)
kept = shot("kept", "-presenter-100-end.png")
check("the chooser keeps pointer 5", kept is not None and chooser_shows(kept, 5))

# Show pointer off again: the chooser cannot be reached.
run = play("off", [{"key": "F12"}, {"dialog": [202]}, {"dialog": [218]}])
check("a hidden chooser is out of reach", run.returncode != 0 and "218" in run.stderr, run.stderr)

finish("pointer chooser")
