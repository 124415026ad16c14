#!/usr/bin/python3
"""Every dialog and palette of every module, opened as a user opens it and
read as a user reads it: each row of the table below is a play, every module
loaded, that opens one window through `lumaro --snapshot`; every picture the
run writes is read against its item list by dialog_pictures_check.py
(Tesseract, the picture scaled 3x and more in a few ways, finds the words
of every static text, button and frame title, one wrong character a word;
every shown item's rectangle holds ink; OK, Cancel and Apply are read as
they stand; no item list holds a wrongly decoded text). The table prints,
per window, the items whose words were not found, and the test fails on
any.

A row may name items whose words may be missed, each with its reason (a
label its item cannot hold, shown clipped as the platform clips it; a label
drawn whole that Tesseract splits wrongly); the run prints them every time.

CTest reads a fixed sample of the table (every SAMPLE_STRIDE-th row); the
whole table, some minutes on two cores:

  /usr/bin/python3 tests/cli/all_windows_test.py build-test/bin/lumaro build-test/modules --all

usage: all_windows_test.py LUMARO MODULE_DIR [--all]
"""
import concurrent.futures
import json
import os
import subprocess
import sys

import dialog_pictures_check as pictures
from lumaro_script import LUMARO, MODULES, SAMPLE, check, finish, path, start

SELECT = {"select": ["/pages/0/layers/0/objects/0"]}
CANCEL = {"dialog": [2]}


def menu(group, item, modal=False):
    """A command of the menus, the sample's first object selected; a modal
    dialog is cancelled once its picture is taken."""
    return [SELECT, {"menu": [group, item]}] + ([CANCEL] if modal else [])


def filter_dialog(module, filter_id):
    """A raster filter's dialog on a picture, answered with its defaults."""
    return [{"filter": [module, filter_id]}]


def export_dialog(extension, cancel=True):
    """File > Export... to a file of the extension: the format's options,
    cancelled (or answered with its defaults, when it has no Cancel)."""
    return [{"menu": ["File", "Export..."]}, {"file": "@WORK@/export." + extension}] + ([CANCEL] if cancel else [])


def selection(item):
    """A command of the Selection menu on a marquee's selection of the picture, cancelled."""
    return [{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "marq"}, {"press": [10, 10]}, {"move": [40, 40]},
            {"release": [50, 50]}, {"menu": ["Selection", item]}, CANCEL]


# The Paintbrush on the picture, the Brushes palette shown.
PAINTBRUSH = [{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pbrs"}, {"dialog": [1]},
              {"menu": ["Window", "Show Brushes"]}]

# Why an item of ours may be missed: the dialog font is wider than the one
# the module's layout was made for, and the row has no room to give.
FULL = "the label is wider than its item in the dialog font and its row is full"

# (window, input ("sample" or "picture"), steps, {item: why its label is cut})
TABLE = [
    ("Align-300", "sample", menu("Arrange", "Show Palette... \tF6"), {}),
    ("Colors-1002 Colors-1000", "sample", menu("Palettes", "Color Manager"), {}),
    ("Envelope-100", "sample", menu("Modify", "E&nvelope...\tCtrl+Alt+V"), {}),
    ("Extrude-117", "sample", menu("Modify", "E&xtrude..."), {}),
    ("Find-999 Find-1000 Find-1001 Find-1002", "sample", menu("Palettes", "Find Text..."), {}),
    ("Guides-19000", "sample", menu("Grids", "&Grids...\tF9", modal=True), {}),
    ("Guides-19002", "sample", menu("Grids", "&Column Guides...", modal=True), {}),
    ("Macros-400", "sample", menu("Palettes", "Macros..."), {}),
    ("Macros-3846", "sample", menu("Palettes", "ClipArt..."), {}),
    ("Neon-250", "sample", menu("Palettes", "Lumitube Manager..."), {}),
    ("Shadow-11633", "sample", menu("Modify", "Shadow...", modal=True), {}),
    ("Speller-501", "sample", menu("Links", "Spell Check &Document...", modal=True), {}),
    ("Speller-502", "sample", menu("Links", "S&how Added Words..."), {}),
    ("Speller-503", "sample", menu("Links", "&Auto Correct..."), {}),
    ("brushwork-7001", "sample", menu("Window", "Show Brushes"), {}),
    ("flowwrap-2006", "sample", menu("Links", "Repel Options...", modal=True), {}),
    ("fontstyler-2001 fontstyler-2003 fontstyler-2005 fontstyler-2004 fontstyler-2000 fontstyler-2055 fontstyler-2002 fontstyler-2006", "sample", menu("Links", "&Type...\tCtrl+T"), {608: FULL + " (the Spacing page is 180 pixels wide)", 701: "a description longer than its box: clipped at the bottom, as the platform clips it"}),
    ("fontstyler-9998", "sample", menu("Text", "Show Text Ruler\tCtrl+Alt+T"), {}),
    ("fontstyler-3004", "sample", menu("Type", "&Configure Fine Kerning...", modal=True), {}),
    ("guidedsteps-100", "sample", menu("Macros", "Save To &Web...", modal=True), {}),
    ("guidedsteps-101", "sample", menu("Macros", "Wizards...", modal=True), {}),
    ("linkmarks-1297", "sample", menu("Link Tools", "Comments..."), {}),
    ("linkmarks-100", "sample", menu("Link Tools", "&URL Tag..."), {}),
    ("morphsteps-1", "sample", menu("Modify", "Blen&d...\tCtrl+Alt+B"), {}),
    ("pixelfx-5216", "picture", filter_dialog("pixelfx", 16020), {}),
    ("pixelfx-5262", "picture", filter_dialog("pixelfx", 16030), {}),
    ("pixelfx-6001", "picture", filter_dialog("pixelfx", 16040), {}),
    ("pixelfx-5245", "picture", filter_dialog("pixelfx", 16100), {}),
    ("pixelfx-5258", "picture", filter_dialog("pixelfx", 16110), {}),
    ("pixelfx-5283", "picture", filter_dialog("pixelfx", 16120), {}),
    ("pixelfx-8000", "picture", filter_dialog("pixelfx", 16130), {}),
    ("pixelfx-5255", "picture", filter_dialog("pixelfx", 16330), {}),
    ("pixelfx-5259", "picture", filter_dialog("pixelfx", 16410), {}),
    ("pixelfx-5256", "picture", filter_dialog("pixelfx", 16420), {}),
    ("pixelfx-5267", "picture", filter_dialog("pixelfx", 16430), {}),
    ("pixelfx-8060", "picture", filter_dialog("pixelfx", 16440), {}),
    ("pixelfx-5260", "picture", filter_dialog("pixelfx", 16500), {}),
    ("pixelfx-5236", "picture", filter_dialog("pixelfx", 16510), {}),
    ("pixelfx-5240", "picture", filter_dialog("pixelfx", 16520), {}),
    ("pixelfx-5251", "picture", filter_dialog("pixelfx", 16530), {}),
    ("pixelfx-5244", "picture", filter_dialog("pixelfx", 16540), {}),
    ("pixelfx-5278", "picture", filter_dialog("pixelfx", 16550), {}),
    ("pixelfx-5261", "picture", filter_dialog("pixelfx", 16600), {}),
    ("pixelfx-5218", "picture", filter_dialog("pixelfx", 16800), {}),
    ("pixelfx-5243", "picture", filter_dialog("pixelfx", 16910), {}),
    ("pixelfx-5242", "picture", filter_dialog("pixelfx", 16920), {}),
    ("pixelfx-5253", "picture", filter_dialog("pixelfx", 17000), {}),
    ("pixelfx-5237", "picture", filter_dialog("pixelfx", 17010), {}),
    ("pixelfx-5241", "picture", filter_dialog("pixelfx", 17020), {}),
    ("pixelfx-5249", "picture", filter_dialog("pixelfx", 17030), {}),
    ("pixelfx-5254", "picture", filter_dialog("pixelfx", 17100), {}),
    ("pixelfx-6742", "picture", filter_dialog("pixelfx", 17247), {}),
    ("pixelfx-7642", "picture", filter_dialog("pixelfx", 18247), {}),
    ("pixelfx-7758", "picture", filter_dialog("pixelfx", 18248), {}),
    ("pixelfx-7767", "picture", filter_dialog("pixelfx", 18249), {}),
    ("pixelfx-7782", "picture", filter_dialog("pixelfx", 18250), {}),
    ("pixelfx-8010", "picture", filter_dialog("pixelfx", 18252), {}),
    ("pixelfx-8020", "picture", filter_dialog("pixelfx", 18253), {}),
    ("pixelfx-8040", "picture", filter_dialog("pixelfx", 18255), {}),
    ("pixelfx-8050", "picture", filter_dialog("pixelfx", 18256), {}),
    ("sequencer-100", "sample", menu("Commands", "Sequences..."), {}),
    ("sheetdeck-4999", "sample", menu("Layout", "Document Layout..."), {}),
    ("sheetdeck-5009", "sample", menu("Layout", "Delete...", modal=True), {}),
    ("sheetdeck-5011", "sample", menu("Layout", "Insert...", modal=True), {}),
    ("sheetdeck-5050", "sample", menu("Layout", "Go To..."), {}),
    ("sheetdeck-325", "sample", menu("Grids", "Document Setup...", modal=True), {}),
    ("specsheet-100 specsheet-300 specsheet-350 specsheet-400 specsheet-200 specsheet-600", "sample", menu("Window", "Object Specs...\tF7"), {}),
    ("userfields-100", "sample", menu("Window", "Object Properties..."), {}),
    ("Export-129", "sample", export_dialog("ai"), {}),
    ("rasterport-1000", "sample", export_dialog("bmp"), {}),
    ("rasterport-100", "sample", export_dialog("gif"), {}),
    ("rasterport-3000", "sample", export_dialog("tif"), {}),
    ("cadbridge-2029", "sample", export_dialog("dxf"), {}),
    ("webpage-16385", "sample", export_dialog("htm", cancel=False), {}),
    ("docpress-16385", "sample", export_dialog("pdf", cancel=False), {}),
    ("vectorweb-16385", "sample", export_dialog("svg", cancel=False), {}),
    ("Flash-16385", "sample", export_dialog("swf", cancel=False), {}),
    ("rasterport-17110", "odd-bitmap", [], {}),
    ("presenter-100", "slides", menu("Grids", "Slide Show...\tF12"), {}),
    ("linecaps-200", "sample", menu("Window", "Stroke"), {}),
    ("sheetdeck-1230", "layout", [{"menu": ["Palettes", "Document Layout..."]},
                                  {"dialog": [1150, {"choose": "Custom..."}]}, CANCEL], {}),
    ("brushwork-5340 brushwork-5215", "picture", PAINTBRUSH + [{"dialog": [103, {"menu": "Brush Options..."}]}, CANCEL],
    {}),
    ("brushwork-8200", "picture", selection("Border..."), {}),
    ("brushwork-8201", "picture", selection("Smooth..."), {}),
    ("brushwork-8202", "picture", selection("Expand..."), {}),
    ("brushwork-8203", "picture", selection("Contract..."), {}),
    ("pixelfx-5399", "picture", selection("Feather..."), {}),
    ("iconsmith-dialog", "picture", [{"bitmap-editor": {"in": "@WORK@/button.bmp", "out": "@WORK@/edited.bmp"}}, CANCEL],
    {}),
]
SAMPLE_STRIDE = 5
# A view that only shows the image ends as cancelled whatever the user does.
ENDS_CANCELLED = {"pixelfx-5218"}


def make_inputs():
    """The documents the rows open: the samples, a picture, a bitmap whose
    two resolutions differ (its import asks for one), and a 16 x 16 button
    of 256 colours for the button editor."""
    samples = os.path.dirname(SAMPLE)
    convert = "/usr/bin/convert"
    subprocess.run([convert, "-size", "96x64", "gradient:red-blue", "PNG24:" + path("picture.png")], check=True)
    palette = os.path.join(os.path.dirname(__file__), "..", "..", "modules", "rasterport", "tests", "data", "import",
                           "palette.bmp")
    with open(palette, "rb") as source:
        odd = bytearray(source.read())
    odd[42:46] = (10000).to_bytes(4, "little")
    with open(path("odd.bmp"), "wb") as out:
        out.write(odd)
    subprocess.run([convert, "-size", "252x1", "gradient:black-white", "xc:red", "xc:lime", "xc:blue", "xc:yellow",
                    "+append", "-type", "Palette", path("palette.png")], check=True)
    subprocess.run([convert, "-size", "16x16", "xc:white", "-fill", "none", "-stroke", "black", "-draw",
                    "rectangle 3,3 10,10", "+dither", "-remap", path("palette.png"), "-type", "Palette", "-compress",
                    "none", "BMP3:" + path("button.bmp")], check=True)
    return {"sample": SAMPLE, "layout": os.path.join(samples, "layout.json"),
            "slides": os.path.join(samples, "slides.json"), "picture": path("picture.png"),
            "odd-bitmap": path("odd.bmp")}


def play(row, inputs):
    """Plays one row into its own snapshot folder: the run, the folder and
    the pictures written there beside their item lists."""
    window, source, steps, _ = row
    name = window.replace(" ", "-").replace("/", "-")
    folder = path("shots-" + name)
    script = path(name + ".json")
    with open(script, "w") as out:
        out.write(json.dumps(steps).replace("@WORK@", path("")[:-1]))
    output = path(name + "-out" + (".json" if inputs[source].endswith(".json") else ".png"))
    run = subprocess.run([LUMARO, "--modules", MODULES, "--quiet", "--settings", path("settings-" + name), "--snapshot",
                          folder, "play", inputs[source], script, output], capture_output=True, text=True,
                         timeout=300)
    shown = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".png")
                   and os.path.exists(os.path.join(folder, f[:-4] + ".json"))) if os.path.isdir(folder) else []
    return run, folder, shown


def read_picture(task):
    folder, picture, cut = task
    _, problems = pictures.check_window(folder, picture, [])
    problems += pictures.mojibake_problems(folder, picture)
    kept = [p for p in problems if not any(p.startswith("item %d " % item) for item in cut)]
    return picture, kept


def main():
    everything = "--all" in sys.argv[3:]
    start("all-windows-")
    rows = TABLE if everything else TABLE[::SAMPLE_STRIDE]
    inputs = make_inputs()
    workers = min(4, os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(workers) as runs:
        played = list(runs.map(lambda row: play(row, inputs), rows))
    tasks, owners = [], []
    for row, (run, folder, shown) in zip(rows, played):
        unseen = [w for w in row[0].split() if not any(n.split("-", 1)[1] == w for n in shown)]
        ended = run.returncode == 0 or (row[0] in ENDS_CANCELLED and run.stderr.strip().endswith("was cancelled"))
        check("%s: opens" % row[0], ended and not unseen, (run.stdout + run.stderr).strip()
              or "no picture of " + " ".join(unseen))
        for picture in shown:
            tasks.append((folder, picture, row[3]))
            owners.append(row[0])
    os.environ["OMP_THREAD_LIMIT"] = "1"
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        for owner, (picture, problems) in zip(owners, pool.map(read_picture, tasks)):
            for problem in problems:
                print("%s (%s): %s" % (owner, picture, problem))
            check("%s (%s): read as shown" % (owner, picture), not problems, "%d items" % len(problems))
    for row in rows:
        for item, why in sorted(row[3].items()):
            print("%s: item %d may be missed: %s" % (row[0], item, why))
    print("%d windows, %d pictures" % (sum(len(row[0].split()) for row in rows), len(tasks)))
    finish("all-windows")


if __name__ == "__main__":
    main()
