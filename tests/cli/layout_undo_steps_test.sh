#!/usr/bin/env bash
# Document Layout edits in the history, the recording, the palette and the
# preferences, through `lumaro` with every module loaded. Pages sample, on its master page: Hide
# Other Layers, the printable picture of "Intro", then Delete of page 2
# ("Body", which holds objects): three undos give the document as it was
# (Python compares the written files), three redos the document with Body
# deleted again. A lock click on an object row, with the recording on, is a
# step that replays onto the sample as the same document. Collapse All with
# a layer row selected closes only that page's layers (the palette's
# snapshot, ImageMagick). A DXF imported at a centimetre scale: the layout
# preferences in the preferences file hold centimetres.
# usage: layout_undo_steps_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
# The pages sample on its master page, as the Delete command leaves it.
"$python" -c '
import json, sys
f = json.load(open(sys.argv[1]))
f["document"]["currentPage"] = 0
f["document"]["currentLayer"] = len(f["pages"][0]["layers"]) - 1
json.dump(f, open(sys.argv[2], "w"))' "$root/samples/layout.json" "$work/master.json"
sample=$work/master.json
echo '[]' >"$work/nothing.json"
check play-original 0 '^$' -- run play "$sample" "$work/nothing.json" "$work/original.json"

# Rows on the master page: 1 Master, 2 Intro, 3 Body, 4 End.
printable=218
edits='{"menu": ["Palettes", "Document Layout..."]},
 {"menu": ["Layout", "Hide Other Layers"]},
 {"dialog": [100, {"row": 2, "x": '$printable'}]}'
delete='{"menu": ["Layout", "Delete..."]}, {"dialog": [314, 2]}, {"dialog": [315, 2]}, {"dialog": [1]}'
echo "[$edits]" >"$work/edits.json"
echo "[$edits, $delete]" >"$work/delete.json"
echo "[$edits, $delete, {\"undo\": 3}]" >"$work/undo.json"
echo "[$edits, $delete, {\"undo\": 3}, {\"redo\": 3}]" >"$work/redo.json"
check play-edits 0 '^$' -- run play "$sample" "$work/edits.json" "$work/edited.json"
check play-delete 0 '^$' -- run play "$sample" "$work/delete.json" "$work/deleted.json"
check play-undo 0 '^$' -- run play "$sample" "$work/undo.json" "$work/undone.json"
check play-redo 0 '^$' -- run play "$sample" "$work/redo.json" "$work/redone.json"
# Password hashes are salted anew at every write; the blocks and streams
# hold the palette's own view (which rows are open), not the drawing.
same='
import json, sys
def document(path):
    f = json.load(open(path))
    f.pop("blocks", None)
    f.pop("streams", None)
    for page in f["pages"]:
        for layer in page["layers"]:
            layer.pop("passwordHash", None)
    return f
a, b = document(sys.argv[1]), document(sys.argv[2])
print("same" if a == b else "differ", [p["name"] for p in b["pages"]],
      sum(len(l.get("objects", [])) for p in b["pages"] for l in p["layers"]))'
check two-edits-change-it 0 "^differ \['Master', 'Intro', 'Body', 'End'\] 9$" \
  -- "$python" -c "$same" "$work/original.json" "$work/edited.json"
check body-deleted 0 "^differ \['Master', 'Intro', 'End'\] 8$" -- "$python" -c "$same" "$work/original.json" "$work/deleted.json"
check three-undos-give-the-original 0 "^same \['Master', 'Intro', 'Body', 'End'\] 9$" \
  -- "$python" -c "$same" "$work/original.json" "$work/undone.json"
check three-redos-delete-again 0 "^same \['Master', 'Intro', 'End'\] 8$" \
  -- "$python" -c "$same" "$work/deleted.json" "$work/redone.json"

# Rows with Intro and its layer "Text A" opened: 1 Master, 2 Intro, 3 Guides,
# 4 Notes A, 5 Text A, 6 its rectangle, 7 Intro's master row, 8 Body, 9 End.
layout=$root/samples/layout.json
lock=202
opened='{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]}, {"dialog": [100, {"row": 5, "x": 15}]}'
cat >"$work/record.json" <<JSON
[$opened, {"record": "start"},
 {"dialog": [100, {"row": 6}]},
 {"dialog": [100, {"row": 6, "x": $printable}]},
 {"dialog": [100, {"row": 6, "x": $lock}]},
 {"record": "stop"}]
JSON
check play-record 0 '^$' -- run play "$layout" "$work/record.json" "$work/clicked.json" --record "$work/steps.json"
steps='
import base64, json, struct, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], struct.unpack("<i", base64.b64decode(step["data"]))[0] if step["action"] > 2 else "")'
check lock-and-printable-recorded 0 '^HSel 1 
HSel 4 0
HSel 3 1$' -- "$python" -c "$steps" "$work/steps.json"
flags='
import json, sys
print([o.get("flags") for o in json.load(open(sys.argv[1]))["pages"][1]["layers"][2]["objects"]])'
check rectangle-locked-not-printed 0 "^\[\['locked', 'noPrint'\]\]$" -- "$python" -c "$flags" "$work/clicked.json"
echo '[{"replay": "'"$work/steps.json"'"}]' >"$work/replay.json"
check play-replay 0 '^$' -- run play "$layout" "$work/replay.json" "$work/replayed.json"
check replayed-same-document 0 '^same ' -- "$python" -c "$same" "$work/clicked.json" "$work/replayed.json"

# Collapse All with the layer row "Text A" selected closes Intro's layers
# only: the palette looks as it does with Intro opened and Text A selected.
printf '[%s, {"dialog": [100, {"row": 5}]}, {"dialog": [101, {"menu": "Collapse All"}]}]' "$opened" >"$work/collapse.json"
printf '[{"menu": ["Palettes", "Document Layout..."]}, {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"row": 5}]}, {"dialog": [101, {"menu": ""}]}]' >"$work/intro-open.json"
check play-collapse 0 '^$' -- run --snapshot "$work/collapsed" play "$layout" "$work/collapse.json" "$work/c.json"
check play-intro-open 0 '^$' -- run --snapshot "$work/intro" play "$layout" "$work/intro-open.json" "$work/i.json"
check only-the-layers-collapsed 0 '^0' -- /usr/bin/compare -metric AE "$work"/collapsed/*-sheetdeck-4999-end.png \
  "$work"/intro/*-sheetdeck-4999-end.png null:

# A DXF imported at a centimetre scale makes the document measure in
# centimetres; the layout preferences (words 5 and 6) follow: 3, 3.
if /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  "$python" -c '
import ezdxf, sys
drawing = ezdxf.new("R2000")
drawing.header["$INSUNITS"] = 0  # no units named: the import says nothing of them
drawing.modelspace().add_line((0, 0), (10, 5))
drawing.saveas(sys.argv[1])' "$work/line.dxf"
  mkdir -p "$work/settings"
  check import-in-centimetres 0 '^$' -- run --settings "$work/settings" convert "$work/line.dxf" "$work/line.json" \
    --set 2030:35=2
  check layout-units-follow 0 '^[-0-9]+ [-0-9]+ [-0-9]+ [-0-9]+ [-0-9]+ 3 3 ' \
    -- "$python" "$here/prefs_block.py" "$work/settings/preferences.lmp" LayD 1 7
else
  skip layout-units-follow "python3-ezdxf is not installed"
fi
finish
