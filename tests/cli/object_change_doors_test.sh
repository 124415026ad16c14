#!/usr/bin/env bash
# What the host tells objects' owners as the user changes the page, every
# module loaded: View > Refresh has each plug-in object drawn again by its
# owner, which takes a macro instance's bounds (and its group's) anew; Arrange > Cut
# Along Top Object is refused while a selected object is tied to another (a
# smart line's end, the path a curve text runs along), and done for a free
# one; a blend step moved together with its keys splits the blend there
# and one undo joins it again, while a blend moved whole stays one.
# Documents are read back by Python.
# usage: object_change_doors_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3

# --- View > Refresh: a placed macro instance whose stored bounds are stale.
cp "$root/tests/cli/data/define-macro.json" "$work/define.json"
check define-macro 0 'Enter macro name\.$' -- run --settings "$work/settings" play "$sample" "$work/define.json" "$work/defined.json"
echo '[{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 1}]}, {"press": [300, 200]}, {"release": [300, 200]}]' \
  >"$work/place.json"
check place-macro 0 '^$' -- run --settings "$work/settings" play "$work/defined.json" "$work/place.json" "$work/placed.json"
# The instance kept in a group whose stored bounds are stale, as a file
# saved before its macro changed holds them.
"$python" - "$work/placed.json" "$work/stale.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
instance = objects.pop()
assert instance["owner"] == "MACO", instance
stale = [1.0, 1.0, 2.0, 2.0]
objects.append({"kind": 99, "frame": stale, "bounds": stale, "members": [instance]})
json.dump(doc, open(sys.argv[2], "w"))
PY
group_bounds() { "$python" -c '
import json, sys
group = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][-1]
print(group["bounds"], group["bounds"] == group["members"][0]["bounds"])' "$1"; }
check convert-stale 0 '^$' -- run convert "$work/stale.json" "$work/stale-again.json"
check stale-bounds-kept 0 '^\[1\.0, 1\.0, 2\.0, 2\.0\] False$' -- group_bounds "$work/stale-again.json"
echo '[{"menu": ["View", "Refresh"]}]' >"$work/refresh.json"
check view-refresh 0 '^$' -- run play "$work/stale.json" "$work/refresh.json" "$work/refreshed.json"
check refresh-remakes-bounds 0 '^\[200\.0, 300\.0, [0-9.]+, [0-9.]+\] True$' -- group_bounds "$work/refreshed.json"

# --- Cut Along Top Object and links. Boxes A and B joined by a smart line,
# a free box C; a bar laid over A, then over C.
"$python" "$root/modules/connector/tests/data/two_boxes.py" "$sample" "$work/boxes.json" A:100:100 B:100:400 C:400:100
echo '[{"tool": "OLn2"}, {"press": [195, 150]}, {"move": [300, 150]}, {"release": [405, 150]}]' >"$work/connect.json"
check connect-boxes 0 '^$' -- run play "$work/boxes.json" "$work/connect.json" "$work/joined.json"
# add_bar IN OUT TOP LEFT: a bar 20 wide and 140 high over the box there.
add_bar() { "$python" - "$@" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
top, left = float(sys.argv[3]), float(sys.argv[4])
bar = [top - 20, left + 40, top + 120, left + 60]
objects.append({"kind": 4, "frame": bar, "bounds": bar, "fill": 0, "flags": ["closed"], "name": "bar"})
print(len(objects) - 1)
json.dump(doc, open(sys.argv[2], "w"))
PY
}
index() { "$python" -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(next(i for i, o in enumerate(objects) if o.get("name") == sys.argv[2]))' "$1" "$2"; }
count() { "$python" -c '
import json, sys
print(len(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]))' "$1"; }
cut_script() { printf '[{"select": ["/pages/0/layers/0/objects/%s", "/pages/0/layers/0/objects/%s"]}, {"menu": ["Arrange", "Cut Along Top Object"]}]' "$1" "$2"; }
bar=$(add_bar "$work/joined.json" "$work/bar-over-a.json" 100 100)
cut_script "$(index "$work/joined.json" A)" "$bar" >"$work/cut-a.json"
check cut-linked-refused 1 'a selected object is linked to another' -- \
  run play "$work/bar-over-a.json" "$work/cut-a.json" "$work/cut-a-out.json"
bar=$(add_bar "$work/joined.json" "$work/bar-over-c.json" 400 100)
cut_script "$(index "$work/joined.json" C)" "$bar" >"$work/cut-c.json"
check cut-free-box 0 '^$' -- run play "$work/bar-over-c.json" "$work/cut-c.json" "$work/cut-c-out.json"
check free-box-in-pieces 0 '' -- test "$(count "$work/cut-c-out.json")" -gt "$(count "$work/bar-over-c.json")"
# The circle a curve text runs along, under a bar.
bound=$root/modules/pathglyph/tests/data/bound.json
bar=$(add_bar "$bound" "$work/bar-over-path.json" 200 220)
cut_script 1 "$bar" >"$work/cut-path.json"
check cut-text-path-refused 1 'a selected object is linked to another' -- \
  run play "$work/bar-over-path.json" "$work/cut-path.json" "$work/cut-path-out.json"
# With a smart line in the document too, whose module finds the path free:
# the curve text's answer still holds.
"$python" - "$work/bar-over-path.json" "$work/path-and-boxes.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for left in 100.0, 400.0:
    box = [500.0, left, 600.0, left + 100]
    doc["pages"][0]["layers"][0]["objects"].append({"kind": 4, "frame": box, "bounds": box, "fill": 0, "flags": ["closed"]})
json.dump(doc, open(sys.argv[2], "w"))
PY
printf '[%s, %s]' '{"tool": "OLn2"}, {"press": [195, 550]}, {"move": [300, 550]}, {"release": [405, 550]}' \
  "$(cut_script 1 "$bar" | sed 's/^\[//; s/\]$//')" >"$work/line-then-cut.json"
check cut-text-path-beside-line-refused 1 'a selected object is linked to another' -- \
  run play "$work/path-and-boxes.json" "$work/line-then-cut.json" "$work/line-cut-out.json"

# --- A blend step moved with its keys: the blend of a square and a circle in
# four steps, then the square, the second step and the circle moved down
# (the other steps follow their keys); moving the whole group splits nothing.
"$python" "$here/morphsteps_fixture.py" "$work" >/dev/null
check convert-shapes 0 '^$' -- run convert "$work/shapes.json" "$work/canon.json"
group=/pages/0/layers/0/objects/0/members
moved="{\"select\": [\"$group/0\", \"$group/2\", \"$group/5\"]}, {\"transform\": {\"move\": [0, 50]}}"
blend=$("$python" -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1])))[1:-1])' "$work/blend.json")
echo "[$blend, $moved]" >"$work/split.json"
echo "[$blend, $moved, {\"undo\": 1}]" >"$work/split-undo.json"
echo "[$blend, {\"select\": [\"/pages/0/layers/0/objects/0\"]}, {\"transform\": {\"move\": [0, 50]}}]" >"$work/whole.json"
# pairs DOC: each blend pair's keys (indices among the group's members) and
# the steps' tops.
pairs() { "$python" - "$1" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
group = doc["pages"][0]["layers"][0]["objects"][0]
ids = [m["id"] for m in group["members"]]
out = []
for a in doc.get("attachments", []):
    data = base64.b64decode(a.get("data", ""))
    if a["owner"] == "BLND" and len(data) == 28:
        at = [ids.index(m) for m in a["members"]]
        out.append("%d-%d" % (min(at), max(at)))
print(" ".join(sorted(out)), "|", " ".join("%g" % m["frame"][0] for m in group["members"]))
PY
}
check play-blend-move-steps 0 '^$' -- run play "$work/canon.json" "$work/split.json" "$work/split-out.json"
check blend-split-at-step 0 '^0-2 2-5 \| 150 150 150 150 150 150$' -- pairs "$work/split-out.json"
check play-blend-move-undo 0 '^$' -- run play "$work/canon.json" "$work/split-undo.json" "$work/split-undone.json"
check undo-joins-blend 0 '^0-5 \| 100 100 100 100 100 100$' -- pairs "$work/split-undone.json"
check play-blend-move-whole 0 '^$' -- run play "$work/canon.json" "$work/whole.json" "$work/whole-out.json"
check whole-blend-stays-one 0 '^0-5 \| 150 150 150 150 150 150$' -- pairs "$work/whole-out.json"
finish
