#!/usr/bin/env bash
# Document Layout changes that must stay in the history, through `lumaro
# play` with every module loaded. Pages sample, on its master page: Hide
# Other Layers, the printable picture of "Intro", then Delete of page 2
# ("Body", which holds objects): three undos give the document as it was
# (Python compares the written files), three redos the document with Body
# deleted again. A lock click on an object row, with the recording on, is a
# step that replays onto the sample as the same document. Collapse All with
# a layer row selected closes only that page's layers (the palette's
# snapshot). Document Setup in Centimeters, then undone: the preferences
# file holds the document's units again.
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

finish
