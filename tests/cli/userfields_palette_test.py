#!/usr/bin/python3
"""The Object Properties palette through lumaro play, every module loaded: a
page of rectangles whose property lists are written with struct from the
stored layout; the palette's rows, its in-place editors and their commits.
What the palette shows is read from the snapshot's record of its drawn texts
and items and from its PNG (Pillow, numpy); what was stored is decoded from
the output document with struct.

usage: userfields_palette_test.py LUMARO MODULE_DIR
"""
import base64
import glob
import json
import os
import struct
import subprocess
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from userfields_fixture import record, stored  # noqa: E402
from userfields_read import decode  # noqa: E402

from lumaro_script import LUMARO, MODULES, check, finish, start  # noqa: E402

WORK = start("userfields-palette-")
LIST = 110
OBJ = "/pages/0/layers/0/objects/%d"


def size(value, prompt="How large?"):
    return record(5001, 2, "Size", "##*", "", prompt, value)


def colour(value):
    return record(5002, 3, "Colour", "Red;Green;;Blue;", "", "", value)


def name(value):
    return record(5003, 1, "Name", "", "", "", value)


def shade(value):
    return record(5004, 4, "Shade", "Light;Dark", "", "", value)


def document(lists, path, damaged=()):
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "userfields_fixture.py"), WORK], check=True)
    with open(os.path.join(WORK, "props.json")) as f:
        doc = json.load(f)
    objects = doc["pages"][0]["layers"][0]["objects"]
    template = objects[0]
    made = []
    for i, records in enumerate(lists):
        obj = json.loads(json.dumps(template))
        obj["name"] = "o%d" % i
        obj["bounds"] = obj["frame"] = [100 + 60 * i, 100, 150 + 60 * i, 200]
        block = stored(records)
        # A list cut inside its last record is damaged.
        obj["tagged"][0]["data"] = base64.b64encode(block[:-3] if i in damaged else block).decode()
        made.append(obj)
    doc["pages"][0]["layers"][0]["objects"] = made
    with open(path, "w") as f:
        json.dump(doc, f)


def values(path):
    with open(path) as f:
        doc = json.load(f)
    out = []
    for obj in doc["pages"][0]["layers"][0]["objects"]:
        props = decode(base64.b64decode(obj["tagged"][0]["data"]))
        out.append(dict(props) if props is not None else None)
    return out


def play(doc, steps, tag, extra=()):
    script, out, snaps = (os.path.join(WORK, tag + s) for s in (".json", "-out.json", "-snap"))
    os.makedirs(snaps, exist_ok=True)
    with open(script, "w") as f:
        json.dump(steps, f)
    run = subprocess.run([LUMARO, "--modules", MODULES, "play", doc, script, out, "--snapshot", snaps, *extra],
                         capture_output=True, text=True)
    return run, out, snaps


def end_snapshot(snaps):
    base = sorted(glob.glob(os.path.join(snaps, "*-userfields-100-end.json")))[-1][:-5]
    with open(base + ".json") as f:
        items = {item["id"]: item for item in json.load(f)["items"]}
    with open(base + ".txt") as f:
        texts = f.read().split("\n")
    return items, [t for t in texts if t], np.asarray(Image.open(base + ".png").convert("L"))


def opened(*objects):
    return [{"select": [OBJ % i for i in objects]}, {"menu": ["Window", "Object Properties..."]}]


def click(row, x=150):
    return {"dialog": [LIST, {"row": row, "x": x}]}


def key(item, name):
    return {"dialog": [item, {"key": name}]}


# The road: two objects share Size and Colour; a refused value shows its
# error once, then a whole number is stored on both; the choice of a list
# entry commits at once.
doc = os.path.join(WORK, "doc-doc.json")
document([[size("12"), colour("Green"), name("first only")], [colour("Green"), size("12")], [size("5")]], doc)
run, out, snaps = play(doc, opened(0, 1), "rows")
items, texts, _ = end_snapshot(snaps)
check("rows: the shared properties, in the first object's order", texts == ["Size", "12", "Colour", "Green"],
      repr(texts) + run.stderr)

road = opened(0, 1) + [click(1), {"dialog": [120, "abc"]}, key(120, "Return")]
run, out, snaps = play(doc, road, "refused")
items, texts, _ = end_snapshot(snaps)
check("refused: the row shows the error in place of the value", texts[:2] == ["Size", "#ERROR: Whole number expected"],
      repr(texts) + run.stderr)
check("refused: nothing stored", values(out)[0]["Size"] == "12" and values(out)[1]["Size"] == "12", repr(values(out)))
check("refused: the editor closed", not items[120]["visible"])

road += [click(1), {"dialog": [120, "14"]}, key(120, "Return")]
run, out, snaps = play(doc, road, "stored")
items, texts, _ = end_snapshot(snaps)
stored_values = values(out)
check("stored: both objects have Size 14", [v["Size"] for v in stored_values] == ["14", "14", "5"],
      repr(stored_values) + run.stderr)
check("stored: the error shown once, then the stored value", texts[:2] == ["Size", "14"], repr(texts))

run, out, snaps = play(doc, opened(0, 1) + [click(2)], "popup")
items, texts, png = end_snapshot(snaps)
check("popup: the pop-up is shown on Green", items[130]["visible"] and items[130]["value"] == 2.0, repr(items[130]))
# Inside the value cells (from 105 pixels into the 10-pixel-inset list):
# the first row's value is drawn, the edited row's cell is left blank.
check("popup: the edited row's value cell is blank",
      (png[3:13, 115:220] < 128).any() and not (png[19:29, 115:220] < 128).any())
run, out, snaps = play(doc, opened(0, 1) + [click(2), {"dialog": [130, "Blue"]}], "chosen")
check("popup: a choice commits on both objects", [v.get("Colour") for v in values(out)] == ["Blue", "Blue", None],
      repr(values(out)) + run.stderr)
run, out, snaps = play(doc, opened(0, 1) + [click(2), {"dialog": [130, ""]}], "no-entry")
check("popup: the empty piece is no entry", run.returncode != 0 and "entry" in run.stderr, run.stderr)

run, out, snaps = play(doc, opened(0, 1) + [click(1), {"dialog": [120, "99"]}, key(120, "Escape")], "escape")
items, _, _ = end_snapshot(snaps)
check("escape: nothing stored, the editor closed", values(out)[0]["Size"] == "12" and not items[120]["visible"],
      repr(values(out)))
run, out, snaps = play(doc, opened(0, 1) + [click(1), {"dialog": [120, "99"]}, click(1, 20)], "label-click")
items, _, _ = end_snapshot(snaps)
check("label column: the editor closes without a commit and none opens",
      values(out)[0]["Size"] == "12" and not items[120]["visible"] and not items[130]["visible"], repr(values(out)))

apart = os.path.join(WORK, "apart-doc.json")
document([[size("1")], [name("a")]], apart)
# Resting on a row shows its property's prompt as the tip, an empty prompt
# an empty tip; the hint row has none.
run, out, snaps = play(doc, opened(0, 1) + [{"dialog": [LIST, {"help": 2}]}, {"dialog": [LIST, {"help": 1}]}], "tips")
tips = [line.split(": help on ", 1)[1] for line in run.stderr.splitlines() if ": help on " in line]
check("tips: the prompt of each row asked about", tips == ['item 110 row 2: ""', 'item 110 row 1: "How large?"'],
      repr(tips) + run.stderr)
run, out, snaps = play(apart, opened(0, 1) + [{"dialog": [LIST, {"help": 1}]}], "hint-tip")
check("tips: none over the hint", run.returncode == 0 and ": help on " not in run.stderr, run.stderr)

# Tab moves on to the next row edited as text, wrapping; with one such row
# it reopens that row.
tabs = os.path.join(WORK, "tabs-doc.json")
document([[name("n"), colour("Red"), size("3")]], tabs)
run, out, snaps = play(tabs, opened(0) + [click(3), {"dialog": [120, "4"]}, key(120, "Tab")], "tab")
items, _, _ = end_snapshot(snaps)
check("tab: the last text row commits and the first opens",
      values(out)[0]["Size"] == "4" and items[120]["visible"] and items[120]["text"] == "n", repr(items[120]))
one = os.path.join(WORK, "one-doc.json")
document([[colour("Red"), size("3")]], one)
run, out, snaps = play(one, opened(0) + [click(2), key(120, "Tab")], "tab-one")
items, texts, _ = end_snapshot(snaps)
check("tab: one text row opens again", items[120]["visible"] and items[120]["text"] == "3", repr(items[120]))

# A longer text than a field takes is cut at the field's 255 bytes.
run, out, snaps = play(tabs, opened(0) + [click(1), {"dialog": [120, "x" * 300]}, key(120, "Return")], "long")
check("long text: stored cut at 255 bytes", values(out)[0]["Name"] == "x" * 255,
      str(len(values(out)[0]["Name"])) + run.stderr)

# A new Variable List text joins the entries of every selected object.
shades = os.path.join(WORK, "shades-doc.json")
document([[shade("Light")], [shade("Light")]], shades)
run, out, snaps = play(shades, opened(0, 1) + [click(1), {"dialog": [140, "Pale"]}], "combo")
got = values(out)
check("combo: the new text is the value on both", [v["Shade"] for v in got] == ["Pale", "Pale"], repr(got) + run.stderr)
with open(out) as f:
    blocks = [base64.b64decode(o["tagged"][0]["data"]) for o in json.load(f)["pages"][0]["layers"][0]["objects"]]
check("combo: the entries grew on both", all(b"Light;Dark;Pale\0" in b for b in blocks))

# A prompt that differs on one of three objects keeps the property out;
# objects that share nothing show the hint, centred in the one tall row.
prompts = os.path.join(WORK, "prompts-doc.json")
document([[size("1"), name("a")], [name("a"), size("1")], [size("1", "Other?"), name("a")]], prompts)
run, out, snaps = play(prompts, opened(0, 1, 2), "prompts")
_, texts, _ = end_snapshot(snaps)
check("prompt: the property with another prompt is not listed", texts == ["Name", "a"], repr(texts))
run, out, snaps = play(apart, opened(0, 1), "hint")
items, texts, png = end_snapshot(snaps)
check("hint: one row with the hint", texts == ["Double click to define properties."], repr(texts))
ink = np.argwhere(png < 128)
rows, cols = ink[:, 0], ink[:, 1]
check("hint: centred", len(ink) > 0 and abs((cols.min() + cols.max()) / 2 - png.shape[1] / 2) <= 12 and
      rows.min() > png.shape[0] / 4, "%s %s" % ((cols.min(), cols.max(), rows.min()) if len(ink) else (), png.shape))


def ink_bands(png):
    """The runs of rows that hold dark pixels, as (first, last) pairs."""
    rows = np.flatnonzero((png < 128).any(axis=1))
    bands = []
    for r in rows:
        if bands and r == bands[-1][1] + 1:
            bands[-1][1] = r
        else:
            bands.append([r, r])
    return bands


# Resized, the hint row follows the list's new height and stays centred;
# in the narrow mode a list narrower than the hint breaks it into two
# lines 16 pixels apart.
run, out, snaps = play(apart, opened(0, 1) + [{"resize": [100, 420, 400]}], "resized")
_, texts, png = end_snapshot(snaps)
ink = np.argwhere(png < 128)
check("resize: the palette took the new size", png.shape == (400, 420), repr(png.shape) + run.stderr)
check("resize: the hint centred in the larger list", len(ink) > 0 and
      abs((ink[:, 1].min() + ink[:, 1].max()) / 2 - 210) <= 12 and abs((ink[:, 0].min() + ink[:, 0].max()) / 2 - 200) <= 24,
      repr((ink[:, 0].min(), ink[:, 0].max())) if len(ink) else "no ink")
for mode, lines in (("2", 2), ("0", 1)):
    run, out, snaps = play(apart, opened(0, 1) + [{"resize": [100, 150, 180]}], "narrow-" + mode, ("--host-mode", mode))
    _, texts, png = end_snapshot(snaps)
    bands = ink_bands(png)
    gap = bands[1][0] - bands[0][0] if len(bands) == 2 else None
    check("narrow hint, host mode %s: %d line(s)" % (mode, lines),
          len(bands) == lines and (lines == 1 or gap == 16), repr(bands) + repr(texts) + run.stderr)

# The palette keeps its size across closing and opening it again.
run, out, snaps = play(doc, opened(0, 1) + [{"resize": [100, 380, 260]}, {"close": 100},
                                            {"menu": ["Window", "Object Properties..."]}], "reopened")
_, texts, png = end_snapshot(snaps)
check("placement: the reopened palette has the size it was closed with", png.shape == (260, 380) and
      texts == ["Size", "12", "Colour", "Green"], repr(png.shape) + repr(texts) + run.stderr)

run, out, snaps = play(doc, opened(0, 1) + [{"select": [OBJ % 2]}], "follows")
_, texts, _ = end_snapshot(snaps)
check("selection: the open palette follows it", texts == ["Size", "5"], repr(texts) + run.stderr)
run, out, snaps = play(doc, [{"select": []}, {"menu": ["Window", "Object Properties..."]}], "none")
_, texts, _ = end_snapshot(snaps)
check("no selection: no rows", texts == [], repr(texts))

# The value a row shows is the one the property's owner gives: this
# module for its own, the stored value for an owner that is loaded but does
# not answer (the raster module) or is not loaded at all.
def owned_by(rec, code):
    from userfields_fixture import OWNER
    return rec.replace(struct.pack("<I", OWNER), struct.pack("<I", struct.unpack(">I", code)[0]), 1)


owners = os.path.join(WORK, "owners-doc.json")
document([[size("3"), owned_by(name("raster's"), b"gear"), owned_by(shade("Dark"), b"none")]], owners)
run, out, snaps = play(owners, opened(0), "owners")
_, texts, _ = end_snapshot(snaps)
check("owners: every row shows its value", texts == ["Size", "3", "Name", "raster's", "Shade", "Dark"],
      repr(texts) + run.stderr)

# A damaged list is shown as far as it reads, without editors.
broken = os.path.join(WORK, "broken-doc.json")
document([[size("7"), name("lost")]], broken, damaged=(0,))
run, out, snaps = play(broken, opened(0) + [click(1)], "damaged")
items, texts, _ = end_snapshot(snaps)
check("damaged: shown without an editor", texts == ["Size", "7"] and not items[120]["visible"],
      repr(texts) + repr(items[120]) + run.stderr)

# The commit is recorded as a Modify Property step that replays elsewhere.
steps = os.path.join(WORK, "steps.json")
recorded = [{"record": "start"}] + road[:1] + road[1:] + [{"record": "stop"}]
run, out, snaps = play(doc, recorded, "record", ("--record", steps))
with open(steps) as f:
    modify = [s for s in json.load(f) if s["action"] == 26425]
check("record: one modify step", len(modify) == 1 and
      [base64.b64decode(i["value"]) for i in modify[0]["descriptor"] if i["type"] == "data"] == [b"Size\0", b"14\0"],
      repr(modify) + run.stderr)
run, out, snaps = play(doc, [{"select": [OBJ % 2]}, {"replay": steps}], "replayed")
check("replay: the third object gets Size 14", values(out)[2]["Size"] == "14", repr(values(out)) + run.stderr)

# A modify step played with its dialog: the user picks another property and
# its value, which the step then sets; Boolean and Variable List properties
# get their own editors; the dialog needs exactly one object.
def modify_step(label, value, tag):
    out = os.path.join(WORK, tag + "-step.json")
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "userfields_steps.py"), "modify", out, label, value],
                   check=True)
    return out


def dialog_items(snaps):
    with open(sorted(glob.glob(os.path.join(snaps, "*-userfields-300.json")))[0]) as f:
        return {item["id"]: item for item in json.load(f)["items"]}


step = modify_step("Size", "12", "adjust")
run, out, snaps = play(doc, [{"select": [OBJ % 0]}, {"replay": step}, {"dialog": [310, "Colour"]},
                             {"dialog": [330, "Blue"]}, {"dialog": [1]}], "adjust")
check("modify dialog: the chosen property and value are set", values(out)[0] == {
    "Size": "12", "Colour": "Blue", "Name": "first only"}, repr(values(out)) + run.stderr)
items = dialog_items(snaps)
check("modify dialog: opens on the step's property with its value",
      items[310]["value"] == 1.0 and items[320]["visible"] and items[320]["text"] == "12", repr(items))
run, out, snaps = play(doc, [{"select": [OBJ % 0, OBJ % 1]}, {"replay": step}], "two")
check("modify dialog: refused with two objects", run.returncode == 1 and "answered -1" in run.stderr, run.stderr)
answers = os.path.join(WORK, "answers-doc.json")
document([[record(5005, 5, "Done", "Yes;No", "", "", "No"), shade("Dark")]], answers)
run, out, snaps = play(answers, [{"select": [OBJ % 0]}, {"replay": modify_step("Done", "No", "bool")}], "bool")
items = dialog_items(snaps)
check("modify dialog: a Boolean shows its two answers on its value",
      items[330]["visible"] and items[330]["value"] == 2.0 and not items[320]["visible"], repr(items))
run, out, snaps = play(answers, [{"select": [OBJ % 0]}, {"replay": modify_step("Shade", "Dark", "var")}], "var")
items = dialog_items(snaps)
check("modify dialog: a Variable List shows the combo box with its value",
      items[340]["visible"] and items[340]["text"] == "Dark" and not items[330]["visible"], repr(items))

# The Define Properties dialog, opened by a double click: two new
# properties, the first a whole Number "Size" of 12, the second a Fixed List;
# OK applies them to both objects, keeping what each had besides; the new
# Size is then edited in place. Recorded, the run replays on two other
# objects with the same result.
def records(path):
    """Every object's list as (label, type, format, unit, prompt, value) records."""
    with open(path) as f:
        doc = json.load(f)
    out = []
    for obj in doc["pages"][0]["layers"][0]["objects"]:
        block = base64.b64decode(obj["tagged"][0]["data"]) if obj.get("tagged") else b""
        listed, at = [], 12
        count = struct.unpack_from("<I", block, 8)[0] if block else 0
        for _ in range(count):
            (size,) = struct.unpack_from("<I", block, at)
            body, pos, texts = block[at + 4:at + 4 + size], 20, []
            kind = struct.unpack_from("<I", body, 8)[0]
            for _ in range(5):
                (length,) = struct.unpack_from("<I", body, pos)
                texts.append(body[pos + 4:pos + 3 + length].decode("latin-1"))
                pos += 4 + length
            listed.append((texts[0], kind, texts[1], texts[2], texts[3], texts[4]))
            at += 4 + size
        out.append(listed)
    return out


def define(row=1):
    return {"dialog": [LIST, {"row": row, "open": True, "x": 20}]}


def grid(row):
    return {"dialog": [220, {"row": row, "x": 5}]}


defining = [define(), {"dialog": [330]}, {"dialog": [330]}, grid(1), {"dialog": [260, "Number"]},
            {"dialog": [350, "Whole"]}, {"dialog": [240, "Size"]}, {"dialog": [300, "12"]}, grid(2),
            {"dialog": [260, "Fixed List"]}, {"dialog": [280, "Red;Green;Blue"]}, {"dialog": [1]}]
editing = [click(1), {"dialog": [120, "abc"]}, key(120, "Return"), click(1), {"dialog": [120, "14"]},
           key(120, "Return")]
steps = os.path.join(WORK, "define-steps.json")
run, out, snaps = play(apart, opened(0, 1) + [{"record": "start"}] + defining + editing + [{"record": "stop"}],
                       "define", ("--record", steps))
size_14 = ("Size", 2, "##*", "", "", "14")
listed = ("Label 1", 3, "Red;Green;Blue", "", "", "Red")
got = records(out)
check("define: both objects get the two properties after their own",
      got[0][1:] == [size_14, listed] and got[0][0][0] == "Size" and
      got[1] == [("Name", 1, "", "", "", "a"), size_14, listed], repr(got) + run.stderr)
_, texts, _ = end_snapshot(snaps)
check("define: the palette shows the two rows", texts == ["Size", "14", "Label 1", "Red"], repr(texts))
check("define: the dialog was shown", glob.glob(os.path.join(snaps, "*-userfields-200.png")) != [])
with open(steps) as f:
    recorded_steps = [(s["owner"], s["action"]) for s in json.load(f)]
check("define: recorded as a define step and one modify step",
      recorded_steps == [("CsPr", 26424), ("CsPr", 26425)], repr(recorded_steps))
fresh = os.path.join(WORK, "fresh-doc.json")
document([[], []], fresh)
run, out, snaps = play(fresh, [{"select": [OBJ % 0, OBJ % 1]}, {"replay": steps}], "define-replay")
got = records(out)
check("define: replayed on two other objects", got == [[size_14, listed], [size_14, listed]], repr(got) + run.stderr)

# A recorded define step played with its dialog: the user renames the
# first property, and the step defines the edited list.
shown_step = os.path.join(WORK, "shown-define-step.json")
subprocess.run(["/usr/bin/python3", os.path.join(HERE, "userfields_steps.py"), "define", shown_step, "--shown"],
               check=True)
run, out, snaps = play(fresh, [{"select": [OBJ % 0]}, {"replay": shown_step}, grid(1), {"dialog": [240, "Width"]},
                               {"dialog": [1]}], "define-shown")
got = records(out)
check("define step with its dialog: the edited list is defined",
      got[0] == [("Width", 2, "##*", "", "", "21"), ("Colour", 3, "Red;Green;Blue", "", "", "Green")] and got[1] == [],
      repr(got) + run.stderr)

# The dialog's rules, seen in what OK applies: new labels count the records;
# a named number format empties the value; a type change restores the last
# format of the new type; a list format without the value gives its first
# entry; number unit words become the unit; Delete of the only property
# leaves nothing to apply.
cases = [
    ("labels", [{"dialog": [330]}] * 4, lambda r: [x[0] for x in r] == ["Label 0", "Label 1", "Label 2", "Label 3"]),
    ("format-empties", [{"dialog": [330]}, {"dialog": [260, "Number"]}, {"dialog": [300, "5"]},
                        {"dialog": [350, "Decimal"]}], lambda r: r == [("Label 0", 2, "#*.##*", "", "", "")]),
    ("type-memory", [{"dialog": [330]}, {"dialog": [260, "Variable List"]}, {"dialog": [280, "A;B"]},
                     {"dialog": [260, "String"]}, {"dialog": [260, "Fixed List"]}],
     lambda r: r == [("Label 0", 3, "A;B", "", "", "A")]),
    ("units", [{"dialog": [330]}, {"dialog": [260, "Number"]}, {"dialog": [350, "Whole w/ units"]},
               {"dialog": [300, "12 cm"]}], lambda r: r == [("Label 0", 2, "##* ??*", "cm", "", "12 cm")]),
    ("boolean-three-refused", [{"dialog": [330]}, {"dialog": [260, "Boolean"]}, {"dialog": [280, "Yes;No;Maybe"]}],
     lambda r: r == [("Label 0", 5, "Yes;No", "", "", "Yes")]),
    ("delete", [{"dialog": [330]}, {"dialog": [340]}], lambda r: r == []),
]
for name_, answers, expected in cases:
    run, out, snaps = play(fresh, opened(0) + [define()] + answers + [{"dialog": [1]}], "define-" + name_)
    got = records(out)[0] if run.returncode == 0 else None
    check("define dialog: " + name_, got is not None and expected(got), repr(got) + run.stderr)

# A double click in the value column opens Define Properties on that row,
# not the value's editor: the label typed renames that row's property.
run, out, snaps = play(doc, opened(0, 1) + [{"dialog": [LIST, {"row": 2, "open": True, "x": 150}]}, {"dialog": [240, "Hue"]},
                                            {"dialog": [1]}], "value-double")
items, texts, _ = end_snapshot(snaps)
got = records(out)
check("double click on a value: the row's property is renamed on both objects",
      [[r[0] for r in listed] for listed in got[:2]] == [["Size", "Hue", "Name"], ["Hue", "Size"]] and
      texts == ["Size", "12", "Hue", "Green"] and not items[130]["visible"], repr(got) + repr(texts) + run.stderr)

finish("user fields palette")
