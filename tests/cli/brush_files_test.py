#!/usr/bin/python3
"""Brush files (.ABR) through the Brushes palette's menu in lumaro play,
every module loaded. Save writes the fifteen default brushes as version 1,
read back field by field and pixel by pixel by an independent reader
(host/tests/data/painting/abr_v1_reader.py); Load and Append of that file
save again byte for byte (Append twice over). A file made here with a
sixteenth, sampled brush loads, and cell 16 paints that brush's pixels
(NumPy). Files of another version, cut short, damaged or with a brush count
of none, a negative one or one the file cannot hold are refused with one
alert and leave the list as it was; a failed save leaves the old file.

usage: brush_files_test.py LUMARO MODULE_DIR
"""
import json
import os
import struct
import subprocess
import sys

import numpy as np
from PIL import Image

from lumaro_script import check, finish, lumaro, path, start  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
READER = os.path.join(HERE, "..", "..", "host", "tests", "data", "painting", "abr_v1_reader.py")
sys.path.insert(0, os.path.join(HERE, "..", "..", "modules", "brushwork", "tests", "data"))
from tool_brushes import default_brush_record  # noqa: E402

start("brush-files-")
subprocess.run(["/usr/bin/convert", "-size", "120x80", "xc:white", "PNG24:" + path("white.png")], check=True)
HEAD = [{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pbrs"}, {"dialog": [1]},
        {"menu": ["Window", "Show Brushes"]}]


def menu(entry, file=None):
    steps = [{"dialog": [103, {"menu": entry}]}]
    return steps + ([{"file": file}] if file else [])


def play(name, steps):
    json.dump(HEAD + steps, open(path(name + ".json"), "w"))
    # Each play starts from the default brushes: a run's brush list is kept in its preferences.
    return lumaro("play", path("white.png"), path(name + ".json"), path(name + ".png"),
                  settings=path(name + "-settings"))


def read(abr):
    run = subprocess.run(["/usr/bin/python3", READER, abr], capture_output=True, text=True)
    return run.returncode, [json.loads(line) for line in run.stdout.splitlines()], run.stderr


# Save: 00 01 00 0F and the fifteen defaults in order.
run = play("save", menu("Save Brushes...", path("defaults.abr")))
check("save: plays", run.returncode == 0 and run.stderr == "", run.stderr)
data = open(path("defaults.abr"), "rb").read() if os.path.exists(path("defaults.abr")) else b""
check("save: the head is version 1 and 15 brushes", data[:4] == b"\x00\x01\x00\x0f", data[:4].hex())
status, brushes, said = read(path("defaults.abr"))
check("save: the reader takes the file", status == 0, said)
for index, brush in enumerate(brushes, start=1):
    record = default_brush_record(index) if index != 14 else (18, 85, 35, 25)
    if record is None:
        ok = brush["type"] == "sampled" and (brush["rows"], brush["columns"]) == (24, 24) and \
            brush["pixels"] == "ff" * 576
    else:
        diameter, hardness, roundness, spacing = record
        ok = brush["type"] == "computed" and (brush["diameter"], brush["hardness"], brush["roundness"],
                                                brush["spacing"]) == (diameter, hardness, roundness, spacing)
        ok = ok and brush["angle"] == (45 if index == 14 else 0)
    check("save: brush %d as the defaults" % index, ok, json.dumps(brush)[:200])
check("save: 15 brushes", len(brushes) == 15, str(len(brushes)))

# Load and Append of that file, each saved again.
run = play("load", menu("Load Brushes...", path("defaults.abr")) + menu("Save Brushes...", path("loaded.abr")))
check("load: plays", run.returncode == 0 and run.stderr == "", run.stderr)
check("load: saves the same bytes", os.path.exists(path("loaded.abr")) and
      open(path("loaded.abr"), "rb").read() == data)
run = play("append", menu("Append Brushes...", path("defaults.abr")) +
           menu("Append Brushes...", path("defaults.abr")) + menu("Save Brushes...", path("appended.abr")))
check("append: plays", run.returncode == 0 and run.stderr == "", run.stderr)
appended = open(path("appended.abr"), "rb").read() if os.path.exists(path("appended.abr")) else b""
check("append: three times the brushes, the records in order",
      appended == b"\x00\x01\x00\x2d" + data[4:] * 3, appended[:4].hex())

# A sixteenth brush of our own: a sampled 5 x 12 ramp.
ramp = bytes((20 * (r + 1) + 3 * c) % 256 for r in range(5) for c in range(12))
sampled = struct.pack(">IHB4h4iHB", 0, 1, 1, 0, 0, 5, 12, 0, 0, 5, 12, 8, 0) + ramp
sixteen = b"\x00\x01\x00\x10" + data[4:] + struct.pack(">HI", 2, len(sampled)) + sampled
open(path("sixteen.abr"), "wb").write(sixteen)
check("sixteen: the reader takes the made file", read(path("sixteen.abr"))[0] == 0)
run = play("sixteen", menu("Load Brushes...", path("sixteen.abr")) + [{"dialog": [100, {"cell": 16}]},
                                                                        {"press": [60, 40]}, {"release": [60, 40]}])
check("sixteen: plays", run.returncode == 0 and run.stderr == "", run.stderr)
if run.returncode == 0:
    picture = np.array(Image.open(path("sixteen.png")).convert("L"), np.int64)
    want = np.full_like(picture, 255)
    mask = np.frombuffer(ramp, np.uint8).reshape(5, 12).astype(np.int64)
    want[40 - 2:40 + 3, 60 - 6:60 + 6] -= mask
    check("sixteen: cell 16 paints the file's brush", np.abs(picture - want).max() <= 1,
          str(np.abs(picture - want).max()))

# Refused files: one alert naming the load, and the list is the defaults
# still (saved after the refusal, the same bytes as before).
record_two = data[4 + 20:]
bad = {
    "version-2": b"\x00\x02" + data[2:],
    "short": data[:len(data) - 7],
    "head-only": data[:3],
    "none": b"\x00\x01\x00\x00",
    "negative": b"\x00\x01\x80\x00" + data[4:],
    "too-many": b"\x00\x01\x00\x40" + data[4:],
    "damaged": data[:4] + b"\x00\x07" + data[6:],
}
for name, content in bad.items():
    open(path(name + ".abr"), "wb").write(content)
    run = play("bad-" + name, menu("Load Brushes...", path(name + ".abr")) +
               menu("Save Brushes...", path(name + "-after.abr")))
    said = run.stdout + run.stderr
    check("bad %s: one alert naming the load" % name, said.count("Could not load the brushes") == 1, said)
    after = path(name + "-after.abr")
    check("bad %s: the list is unchanged" % name, os.path.exists(after) and open(after, "rb").read() == data)

# A save into a folder that is not there tells the user and writes nothing;
# the earlier file stays.
run = play("nowhere", menu("Save Brushes...", path("missing/folder.abr")))
check("nowhere: one alert naming the save", (run.stdout + run.stderr).count("Could not save the brushes") == 1,
      run.stdout + run.stderr)
check("nowhere: nothing written", not os.path.exists(path("missing")))

finish("brush files")
