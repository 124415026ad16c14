#!/usr/bin/python3
"""The button editor through lumaro play: a 16 x 16 8-bit BMP made by
ImageMagick is edited in the Bitmap Editor (right colour from the palette, a
line drawn, a fill, a move of one and a half cells, Undo twice, Save BMP,
Done), and the returned bitmap and the saved BMP are read by Pillow and
ImageMagick and compared with the edit worked out here with numpy.

usage: bitmap_editor_test.py LUMARO MODULE_DIR
"""
import json
import os
import subprocess

import numpy as np
from PIL import Image

from lumaro_script import LUMARO, MODULES, SAMPLE, check, finish, path, start  # noqa: E402

WORK = start("bitmap-editor-")

CELL = 12  # 192 pixels of field over 16 cells
RIGHT_COLOUR = (0x33, 0xCC, 0xFF)  # palette entry 89 (0x00FFCC33), column 9 row 5 of the palette control


def play(steps, name):
    script = path(name + ".json")
    with open(script, "w") as f:
        json.dump(steps, f)
    return subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), "play", SAMPLE, script,
                           path(name + "-doc.json"), "--snapshot", path(name + "-snaps")],
                          cwd=WORK, capture_output=True, text=True, timeout=300)


def pointer(item, kind, x, y, button=None):
    answer = {kind: [x, y]}
    if button:
        answer["button"] = button
    return {"dialog": [item, answer]}


def click(item, x, y, button=None):
    return [pointer(item, "press", x, y, button), pointer(item, "release", x, y, button)]


def toolbar(position):
    # Two rows of four buttons, 23 x 22 each.
    return click(1004, (position - 1) % 4 * 23 + 11, (position - 1) // 4 * 22 + 11)


def pillow_rgb(file):
    return np.array(Image.open(file).convert("RGB"))


def magick_rgb(file):
    raw = subprocess.run(["/usr/bin/convert", file, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype=np.uint8).reshape(16, 16, 3)


# The button: a closed black square outline on white and a red corner pixel,
# on 256 colours so that ImageMagick writes 8 bits.
subprocess.run(["/usr/bin/convert", "-size", "252x1", "gradient:black-white", "xc:red", "xc:lime", "xc:blue",
                "xc:yellow", "+append", "-type", "Palette", path("palette.png")], check=True)
subprocess.run(["/usr/bin/convert", "-size", "16x16", "xc:white", "+antialias", "-fill", "none", "-stroke", "black",
                "-draw", "rectangle 3,3 10,10", "-fill", "#FF0000", "-stroke", "none", "-draw", "point 0,15",
                "+dither", "-remap", path("palette.png"), "-type", "Palette", "-compress", "none",
                "BMP3:" + path("button.bmp")], check=True)
identified = subprocess.run(["/usr/bin/identify", "-format", "%w %h %z", path("button.bmp")], capture_output=True,
                            text=True).stdout
check("ImageMagick wrote a 16 x 16 8-bit BMP", identified == "16 16 8", identified)

# The edit as the user does it.
edit = [{"bitmap-editor": {"in": "button.bmp", "out": "edited.bmp"}}]
edit += click(1003, 9 * 9 + 3, 29 + 5 * 9 + 3, "right")  # the right colour from the palette
edit += [pointer(1002, "press", CELL + 5, CELL + 5), pointer(1002, "move", 2 * CELL + 5, CELL + 5),
         pointer(1002, "move", 3 * CELL + 5, CELL + 5), pointer(1002, "release", 3 * CELL + 5, CELL + 5)]
edit += toolbar(4)  # Fill Tool
edit += click(1002, 6 * CELL + 5, 6 * CELL + 5, "right")
edit += toolbar(6)  # Move Tool
edit += [pointer(1002, "press", 100, 100), pointer(1002, "move", 100 + 3 * CELL // 2, 100),
         pointer(1002, "release", 100 + 3 * CELL // 2, 100)]
edit += toolbar(7) + toolbar(7)  # Undo twice: back to the moved picture
edit += [{"dialog": [4]}, {"file": path("saved.bmp")}, {"dialog": [1]}]
done = play(edit, "edit")
check("the edit plays", done.returncode == 0, done.stderr)

# What the edit makes of the button, worked out from Pillow's reading of it.
start = pillow_rgb(path("button.bmp")).astype(int)
expected = np.where(start.sum(axis=2, keepdims=True) > 600, 255, start)  # the near-white grey is the palette's white
expected[1, 1:4] = (0, 0, 0)
expected[4:10, 4:10] = RIGHT_COLOUR  # the square's inside, all of it reached by the fill
expected = np.roll(expected, 2, axis=1)

for name in ("edited.bmp", "saved.bmp"):
    file = path(name)
    if not os.path.exists(file):
        check(name + " is written", False)
        continue
    check(name + " is 1334 bytes", os.path.getsize(file) == 1334, str(os.path.getsize(file)))
    image = Image.open(file)
    check(name + " is 8-bit paletted for Pillow", image.mode == "P" and image.size == (16, 16),
          "%s %s" % (image.mode, image.size))
    read = pillow_rgb(file)
    check(name + " holds the edit (Pillow)", (read == expected).all(),
          "differs at %s" % np.argwhere((read != expected).any(axis=2)).tolist()[:5])
    check(name + " reads alike in ImageMagick", (magick_rgb(file) == read).all())
if os.path.exists(path("edited.bmp")) and os.path.exists(path("saved.bmp")):
    check("the returned bitmap equals the saved BMP",
          (pillow_rgb(path("edited.bmp")) == pillow_rgb(path("saved.bmp"))).all())
check("the dialog's snapshot is written", os.path.exists(path("edit-snaps/01-iconsmith-dialog.png")))

# Cancel: nothing is written.
cancelled = play([{"bitmap-editor": {"in": "button.bmp", "out": "cancelled.bmp"}}] + click(1002, 5, 5) +
                 [{"dialog": [2]}], "cancel")
check("Cancel plays", cancelled.returncode == 0, cancelled.stderr)
check("Cancel writes nothing", not os.path.exists(path("cancelled.bmp")))

# A file that is not the grid's kind of BMP: "Incompatible Bitmap", the grid unchanged.
with open(path("button.bmp"), "rb") as f:
    whole = f.read()
with open(path("cut.bmp"), "wb") as f:
    f.write(whole[:1200])
refused = play([{"bitmap-editor": {"in": "button.bmp", "out": "unchanged.bmp"}}, {"dialog": [3]},
                {"file": path("cut.bmp")}, {"dialog": [1]}], "refused")
check("a cut file is refused with the message", "Incompatible Bitmap" in refused.stderr, refused.stderr)
if os.path.exists(path("unchanged.bmp")):
    start_mapped = np.where(start.sum(axis=2, keepdims=True) > 600, 255, start)
    check("the grid is unchanged after a refused load", (pillow_rgb(path("unchanged.bmp")) == start_mapped).all())
else:
    check("Done after a refused load writes the bitmap", False, refused.stderr)

# A dialog the script leaves open fails the play.
left = play([{"bitmap-editor": {"in": "button.bmp", "out": "open.bmp"}}] + click(1002, 5, 5), "left-open")
check("a dialog left open fails the play", left.returncode == 1 and "left open" in left.stderr, left.stderr)
check("a dialog left open writes nothing", not os.path.exists(path("open.bmp")))

# A drag of the Draw tool in two long moves, across cells it never stops on,
# paints every cell the pointer passes: a line on row 13 from column 1 to 14,
# not three dots.
drag = [{"bitmap-editor": {"in": "button.bmp", "out": "dragged.bmp"}},
        pointer(1002, "press", CELL + 5, 13 * CELL + 5), pointer(1002, "move", 8 * CELL + 5, 13 * CELL + 5),
        pointer(1002, "release", 14 * CELL + 5, 13 * CELL + 5), {"dialog": [1]}]
dragged = play(drag, "drag")
check("the drag plays", dragged.returncode == 0, dragged.stderr)
if os.path.exists(path("dragged.bmp")):
    row = pillow_rgb(path("dragged.bmp"))[13]
    check("the drag paints a line of cells, none left between",
          (row[1:15] == (0, 0, 0)).all() and (row[0] == 255).all() and (row[15] == 255).all(),
          "row 13: %s" % row.tolist())
else:
    check("the drag writes the bitmap", False, dragged.stderr)

# The toolbar's buttons are items of the list written as the window opens,
# each with the tip of its command; a script presses one by its command
# (Fill, then a click outside the square fills all of the outside) and
# rests the pointer on another, whose tip shows.
TIPS = {32771: "Draw Tool (D)", 32779: "Frame Tool (F)", 32778: "Rectangle Tool (R)", 32777: "Fill Tool (F)",
        32780: "Eye Dropper Tool (Y)", 32772: "Move Tool (M)", 32774: "Undo (Ctrl+Z)", 32773: "Delete (Del)"}
tools = play([{"bitmap-editor": {"in": "button.bmp", "out": "filled.bmp"}}, {"dialog": [32780, {"help": True}]},
              {"dialog": [32777]}] + click(1002, 5, 5) + [{"dialog": [1]}], "toolbar")
check("the toolbar plays", tools.returncode == 0, tools.stderr)
check("the tip shows where the pointer rests", 'help on item 32780: "Eye Dropper Tool (Y)"' in tools.stderr,
      tools.stderr)
lists = []
for name in ("01-iconsmith-dialog.json", "02-iconsmith-dialog.json"):
    listed = path("toolbar-snaps/" + name)
    lists.append(json.load(open(listed)) if os.path.exists(listed) else {"items": []})
opened = {i["id"]: i for i in lists[0]["items"] if i.get("in") == 1004}
check("the opening list holds each button with its tip", {k: i.get("tip") for k, i in opened.items()} == TIPS,
      str(opened))
bar = next((i["rect"] for i in lists[0]["items"] if i["id"] == 1004), [0, 0, 0, 0])
placed = [i["rect"] for i in opened.values()]
check("each button lies in the toolbar, 23 x 22",
      len(placed) == 8 and all(r[2] - r[0] == 23 and r[3] - r[1] == 22 and bar[0] <= r[0] and r[2] <= bar[2] and
                               bar[1] <= r[1] and r[3] <= bar[3] for r in placed), "%s in %s" % (placed, bar))
checked = [[k for k, i in sorted(opened.items()) if i["value"] == 1],
           [i["id"] for i in lists[1]["items"] if i.get("in") == 1004 and i["value"] == 1]]
check("Draw is checked as it opens, Fill after its press", checked == [[32771], [32777]], str(checked))
if os.path.exists(path("filled.bmp")):
    filled = pillow_rgb(path("filled.bmp"))
    check("the press chose the Fill tool",
          (filled[0, 0] == 0).all() and (filled[15, 14] == 0).all() and filled[6, 6].sum() > 600,
          str(filled[:, :, 0].tolist()))
else:
    check("the toolbar's play writes the bitmap", False, tools.stderr)

finish("bitmap editor")
