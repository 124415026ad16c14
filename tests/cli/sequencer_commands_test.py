#!/usr/bin/python3
"""The Sequences palette's commands as a user gives them through lumaro play,
every module loaded: the buttons (run only when let go where they were
pressed), the palette menu and which of its entries the selection enables,
the set, sequence, Insert Stop, Play Options and Info dialogs, rows dragged
with the copy key or onto the buttons, Duplicate, Delete, the row tips,
Button Mode, the rows' right-click menu. What was made is read from the saved set
file with Python's json; the played document is compared with one given the
same commands by hand.

usage: sequencer_commands_test.py LUMARO MODULE_DIR
"""
import glob
import json
import os
import subprocess
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
from lumaro_script import LUMARO, MODULES, check, finish, start  # noqa: E402

WORK = start("sequencer-commands-")
LIST, MENU = 110, 180

if not all(os.path.exists(os.path.join(MODULES, m + ".LMT")) for m in ("sequencer", "Shadow")):
    print("skip sequencer-commands: the sequencer or Shadow module is not built")
    sys.exit(0)


def play(steps, tag, snapshot=False):
    script, out, snaps = (os.path.join(WORK, tag + s) for s in (".json", "-out.json", "-snap"))
    with open(script, "w") as f:
        json.dump(steps, f)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, tag + "-config"))
    extra = ["--snapshot", snaps] if snapshot else []
    run = subprocess.run([LUMARO, "--modules", MODULES, "play", SHAPES, script, out] + extra, capture_output=True,
                         text=True, env=env)
    return run, out


def palette_picture(tag):
    return Image.open(sorted(glob.glob(os.path.join(WORK, tag + "-snap", "*-sequencer-100-end.png")))[-1]).convert("RGB")


def frames(path):
    with open(path) as f:
        return [(o["kind"], [round(v, 2) for v in o.get("frame", [])])
                for o in json.load(f)["pages"][0]["layers"][0]["objects"]]


def click(item, at=(10, 10)):
    return {"dialog": [item, {"at": list(at)}]}


def menu(entry):
    return {"dialog": [MENU, {"menu": entry}]}


def row(n, x=80, **more):
    return {"dialog": [LIST, dict({"row": n, "x": x}, **more)]}


def named(text):
    return [{"dialog": [110, text]}, {"dialog": [1]}]


SHAPES = os.path.join(WORK, "shapes.json")
subprocess.run(["/usr/bin/python3", os.path.join(HERE, "sequencer_shapes.py"), "make",
                os.path.join(ROOT, "modules", "Shadow", "tests", "data"), SHAPES], check=True)
SELECT = {"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}
def shadow(offset):
    return [{"menu": [1185, "Shadow..."]}, {"dialog": [6512]}, {"dialog": [6542, offset]}, {"dialog": [6529, 10]},
            {"dialog": [6532, 45]}, {"dialog": [3]}, {"dialog": [6476, 255]}, {"dialog": [1]}]


SHADOW, OTHER = shadow(6), shadow(3)
PALETTE = {"menu": ["Commands", "Sequences..."]}
SET_FILE = os.path.join(WORK, "batch.LMA")
COMMENT = "Resized for print"

# A set "Batch" with a sequence "Resize" of two recorded steps A and B, a
# Stop step with its message and Continue (its dialog switched on in its
# row, as a Stop step stops silently without it), B dragged above A with the
# copy key, that copy duplicated to the end: B A B Stop B; Play Options set
# to pause 2 seconds; a comment; the set saved; the sequence played with the
# Stop answered Continue, then once more in Button Mode.
made = ([SELECT, PALETTE, click(120)] + named("Batch") + [click(160)] + named("Resize") + [click(140)] + SHADOW +
        OTHER + [PALETTE, click(150), menu("Insert Stop..."), {"dialog": [120, "Check the page"]}, {"dialog": [1]},
                 row(1, 10), row(2, 28), row(5, 175), {"drag": [100, LIST, 4, 3, "above"], "modifiers": ["ctrl"]},
                 menu("Duplicate"),
                  menu("Play Options..."), {"dialog": [530]}, {"dialog": [550, 2]}, {"dialog": [1]},
                  row(2), menu("Info"), {"dialog": [120, COMMENT]}, {"dialog": [1]},
                  row(1), menu("Save Sequences Set..."), {"file": SET_FILE},
                  row(2), click(170), {"alert": 2},
                  menu("Button Mode"), row(1), {"alert": 2}])
run, out = play(made, "made")
check("road: the run ends well", run.returncode == 0, run.stderr)
with open(SET_FILE) as f:
    saved = json.load(f)
sequence = saved["sequences"][0] if saved.get("sequences") else {}
steps = [(s["owner"], s["action"]) for s in sequence.get("steps", [])]
check("road: the set and its sequence are named", saved.get("name") == "Batch" and sequence.get("name") == "Resize",
      saved.get("name"))
SHAD, STOP = ("Shad", 26408), ("ActP", 26319)
check("road: the copy first, the two steps, the Stop, the copy's copy at the end",
      steps == [SHAD, SHAD, SHAD, STOP, SHAD], steps)
descriptors = [json.dumps(s.get("descriptor")) for s in sequence.get("steps", [])]
check("road: the copies are B's, A is not", len(descriptors) == 5 and descriptors[0] == descriptors[2] ==
      descriptors[4] != descriptors[1], descriptors)
check("road: the comment is saved with the sequence", sequence.get("info") == COMMENT, sequence.get("info"))


def stop_items(step):
    items = {}
    for item in step.get("descriptor", []):
        items[item["key"]] = bytes.fromhex(item["value"])
    return items


stop = stop_items(sequence["steps"][3]) if len(steps) == 5 else {}
check("road: the Stop step holds its message", b"Check the page" in stop.get(28301, stop.get("28301", b"")), stop)
check("road: and offers Continue", stop.get(28302, stop.get("28302")) == b"\x01", stop)
# Recording did A and B, Play and Button Mode B A B B each.
run_hand, hand = play([SELECT] + SHADOW + OTHER + (OTHER + SHADOW + OTHER + OTHER) * 2, "by-hand")
check("road: the played document is the one given the steps by hand", frames(out) == frames(hand),
      (frames(out), frames(hand)))
check("road: the Stop step asked twice, once a playback", run.stderr.count("Check the page") == 2, run.stderr)

# Double clicks: on the Stop step its dialog opens with its values and Ok
# replaces them; on the sequence its name dialog renames it.
edited = os.path.join(WORK, "edited.LMA")
run, _ = play([SELECT, PALETTE, click(120)] + named("Batch") + [click(160)] + named("Resize") + [click(140)] +
              SHADOW + [PALETTE, click(150), menu("Insert Stop..."), {"dialog": [120, "Check the page"]},
                        {"dialog": [1]}, row(1, 10), row(2, 28), row(4, open=True), {"dialog": [120, "Changed"]},
                        {"dialog": [1]}, row(2), row(2, open=True), {"dialog": [110, "Renamed"]}, {"dialog": [1]},
                        row(1), menu("Save Sequences Set..."), {"file": edited}], "double-clicks")
with open(edited) as f:
    sequence = json.load(f)["sequences"][0]
check("double click: the sequence renamed", run.returncode == 0 and sequence["name"] == "Renamed", run.stderr)
check("double click: the Stop step's message replaced",
      b"Changed" in stop_items(sequence["steps"][1]).get(28301, stop_items(sequence["steps"][1]).get("28301", b"")),
      sequence["steps"][1])

# A press let go off the button, or moved off and back, runs nothing: no set
# is made, so the closing asks about none; a press let go in place makes one.
run, _ = play([PALETTE, {"dialog": [120, {"drag": [[10, 10], [40, 10]]}]},
               {"dialog": [120, {"drag": [[10, 10], [40, 10], [10, 10]]}]}, {"quit": True}], "moved-off")
check("buttons: moved off, nothing runs", run.returncode == 0 and "Save changes" not in run.stderr, run.stderr)
run, _ = play([PALETTE, click(120), {"dialog": [1]}, {"quit": True}, {"alert": 2}], "clicked")
check("buttons: let go in place, the set is made", run.returncode == 0 and
      "Save changes to Sequence Set: New Sequence Set" in run.stderr, run.stderr)

# While recording the Record button keeps its latched frame (its top-left
# pixel the frame's white) whatever its own state; stopped, it shows the
# button's own sunken frame like its neighbour Stop.
WHITE, SHADOW_GREY = (255, 255, 255), (128, 128, 128)
RECORD, STOP_BUTTON = (51, 158), (74, 158)
for tag, steps, want in (("latched", [PALETTE, click(140)] + named("Set") + named("Seq"), WHITE),
                         ("unlatched", [PALETTE, click(140)] + named("Set") + named("Seq") + [PALETTE, click(150)],
                          SHADOW_GREY)):
    run, _ = play(steps, tag, snapshot=True)
    picture = palette_picture(tag) if run.returncode == 0 else None
    seen = (picture.getpixel(RECORD), picture.getpixel(STOP_BUTTON)) if picture else None
    check("record button: %s" % tag, seen == (want, SHADOW_GREY), (seen, run.stderr))

# The menu's entries follow the selection: with nothing selected Info,
# Duplicate and Save are greyed (the script cannot choose them).
for entry in ("Info", "Duplicate", "Save Sequences Set..."):
    run, _ = play([PALETTE, click(120), {"dialog": [1]}, {"dialog": [LIST, {"row": 1, "x": 80, "modifiers": ["ctrl"]}]},
                   menu(entry)], "greyed-" + entry[:4])
    check("menu: %s greyed with nothing selected" % entry,
          run.returncode == 1 and 'enabled entry "%s"' % entry in run.stderr, run.stderr)
# Two sets selected: Save is greyed, Duplicate is not and copies both.
two = [PALETTE, click(120)] + named("One") + [click(120)] + named("Two") + [row(1), row(2, modifiers=["shift"])]
run, _ = play(two + [menu("Save Sequences Set...")], "two-save")
check("menu: Save greyed with two sets", run.returncode == 1 and 'enabled entry "Save' in run.stderr, run.stderr)
run, _ = play(two + [menu("Duplicate"), {"quit": True}, {"alert": 2}, {"alert": 2}, {"alert": 2}, {"alert": 2}],
              "two-duplicate")
check("menu: Duplicate copies both sets", run.returncode == 0 and run.stderr.count("Save changes to Sequence Set") == 4,
      run.stderr)
# Duplicate of a set opened on its sequence: the copy lists that sequence
# open too, its row drawn as the source's right of the sets' tree line
# (rows of 18 pixels from y 25, a level's cell 20 pixels wide).
run, _ = play([PALETTE, click(120)] + named("One") + [click(160)] + named("Seq") +
              [row(1, 10), row(1), menu("Duplicate"), {"quit": True}, {"alert": 2}, {"alert": 2}], "duplicate-open",
              snapshot=True)
picture = palette_picture("duplicate-open") if run.returncode == 0 else None


def band(n):
    return list(picture.crop((22, 25 + (n - 1) * 18, 207, 25 + n * 18)).getdata()) if picture else None


check("menu: a duplicated set keeps its open rows", picture is not None and band(4) == band(2) and
      band(4) != band(5), run.stderr)
# Delete after its question: Cancel keeps the set, Ok removes it.
run, _ = play([PALETTE, click(120)] + named("Gone") + [row(1), click(190), {"alert": 2}, {"quit": True},
                                                       {"alert": 2}], "delete-cancelled")
check("trash: Cancel keeps the set", "Save changes to Sequence Set: Gone" in run.stderr, run.stderr)
run, _ = play([PALETTE, click(120)] + named("Gone") + [row(1), click(190), {"alert": 1}, {"quit": True}],
              "deleted")
check("trash: Ok deletes it", run.returncode == 0 and "Are you sure want to delete the selection?" in run.stderr and
      "Save changes" not in run.stderr, run.stderr)

# Rows dragged onto the buttons: two sets onto New Sequences Set are
# duplicated, a set onto New Sequence is refused, a set onto Trash is
# deleted without a question.
run, _ = play(two + [{"drag": [100, LIST, 1, {"item": 120}]}, {"quit": True}] + [{"alert": 2}] * 4, "drop-new-set")
check("drop: two sets onto New Sequences Set are copied",
      run.returncode == 0 and run.stderr.count("Save changes to Sequence Set") == 4, run.stderr)
run, _ = play(two + [{"drag": [100, LIST, 1, {"item": 160}]}, {"quit": True}] + [{"alert": 2}] * 2, "drop-refused")
check("drop: sets onto New Sequence change nothing",
      run.returncode == 0 and run.stderr.count("Save changes to Sequence Set") == 2, run.stderr)
run, _ = play(two + [{"drag": [100, LIST, 1, {"item": 190}]}, {"quit": True}], "drop-trash")
check("drop: sets onto Trash are deleted unasked", run.returncode == 0 and "Save changes" not in run.stderr and
      "Are you sure" not in run.stderr, run.stderr)

# A drag from a row the list does not have, or in a palette not open, is the user's mistake.
run, _ = play([PALETTE, click(120), {"dialog": [1]}, {"drag": [100, LIST, 1, 9, "above"]}], "drag-past")
check("drag: a row past the list", run.returncode == 1 and "row 9 of item 110" in run.stderr, run.stderr)
run, _ = play([{"drag": [100, LIST, 1, 2, "above"]}], "drag-closed")
check("drag: no open palette", run.returncode == 1 and "no open palette 100" in run.stderr, run.stderr)

# Tips: the rightmost 14 pixels and the 16 before them name the columns,
# elsewhere a sequence shows its comment; the tag moves by 10000 between
# columns and by 1 between rows.
tips = [PALETTE, click(120)] + named("Tips") + [click(160)] + named("Shown") + [
    row(1, 10), row(2), menu("Info"), {"dialog": [120, "About it"]}, {"dialog": [1]},
    {"dialog": [LIST, {"help": 1, "x": 200}]}, {"dialog": [LIST, {"help": 1, "x": 185}]},
    {"dialog": [LIST, {"help": 2, "x": 200}]}, {"dialog": [LIST, {"help": 2, "x": 60}]},
    {"dialog": [LIST, {"help": 1, "x": 60}]}]
run, _ = play(tips, "tips")
shown = [line.split(": help on ", 1)[1] for line in run.stderr.splitlines() if ": help on " in line]
check("tips: by column and row", run.returncode == 0 and shown == ['item 110 row 10001: "Enable/Disable Sequence Step"',
                                           'item 110 row 20001: "Show/Hide user interface"',
                                           'item 110 row 10002: "Enable/Disable Sequence Step"',
                                           'item 110 row 2: "About it"'], (shown, run.stderr))

# A right click on a sequence row offers Info, which edits that sequence's
# comment and marks its own set changed although another set is selected:
# the comment is saved with it and the closing asks about it. A set row
# shows no menu.
NOTES_FIRST, NOTES_AGAIN = os.path.join(WORK, "notes.LMA"), os.path.join(WORK, "notes-again.LMA")
context = [PALETTE, click(120)] + named("Notes") + [click(160)] + named("Seq") + [
    row(1), menu("Save Sequences Set..."), {"file": NOTES_FIRST}, click(120)] + named("Other") + [
    row(1, 10), row(3), {"dialog": [LIST, {"row": 2, "context": "Info"}]}, {"dialog": [120, "From the row"]}, {"dialog": [1]}]
run, _ = play(context + [row(1), menu("Save Sequences Set..."), {"file": NOTES_AGAIN}], "context-info")
with open(NOTES_AGAIN) as f:
    noted = json.load(f)
check("row menu: Info stores the comment of the sequence clicked",
      run.returncode == 0 and noted["sequences"][0].get("info") == "From the row", (noted, run.stderr))
run, _ = play(context + [{"quit": True}, {"alert": 2}, {"alert": 2}], "context-closing")
check("row menu: the closing asks about the set holding the sequence",
      run.returncode == 0 and "Save changes to Sequence Set: Notes" in run.stderr, run.stderr)
run, _ = play([PALETTE, click(120)] + named("Notes") + [{"dialog": [LIST, {"row": 1, "context": "Info"}]}],
              "context-set")
check("row menu: none on a set row", run.returncode == 1 and "no pop-up menu from row 1 of item 110" in run.stderr,
      run.stderr)

finish("sequencer commands")
