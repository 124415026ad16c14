#!/usr/bin/env bash
# The ClipArt palette on the command line, over small volumes written by the
# tests' writer of the volume layouts (whose model of the words says what a
# query must find): a folder stands for a CD-ROM drive, the palette lists the
# volume's items, the category strip scrolls and searches, the search field
# searches as the Search Options say, and the snapshots' drawn texts and
# pictures are read by Python and ImageMagick. Nothing is written into the
# document.
# usage: clipart_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
writer=$root/modules/Macros/tests/data/make_clipart_volumes.py
sample=$root/samples/layout.json
use_all_modules

check volumes-written 0 '^$' -- "$python" "$writer" "$work/vol"

# play NAME SCRIPT [OPTIONS...]: the script played over the sample with the
# volume in drive E:, its snapshots in $work/NAME.
play() {
  local name=$1 script=$2
  shift 2
  printf '%s' "$script" >"$work/$name.json"
  run --settings "$work/settings-$name" --snapshot "$work/$name" "$@" play "$sample" "$work/$name.json" \
    "$work/$name-out.json"
}
# shown NAME: the names the palette's cells and strip drew at the end, on one line.
shown() { tr '\n' '|' <"$(ls "$work/$1"/*-Macros-3846-end.txt)"; echo; }
# names QUERY AND [KIND]: the file names of the items the model finds for a
# query in the words read back from the ndx (or jdx) index, in order, on one line.
names() {
  "$python" - "$writer" "$work/vol" "$1" "$2" "${3:-ndx}" <<'PY'
import importlib.util, sys
from pathlib import Path
spec = importlib.util.spec_from_file_location("writer", sys.argv[1])
w = importlib.util.module_from_spec(spec)
spec.loader.exec_module(w)
kind = sys.argv[5]
folder = Path(sys.argv[2]) / kind
words = w.read_ndx(folder / "clipart.ndx") if kind == "ndx" else w.read_jdx(folder / "clipart.jdx")
names = {at: name.split(b":")[-1].decode() for at, name, _ in w.read_records(folder)}
found = w.model_query(words, sys.argv[3].encode(), int(sys.argv[4]), collated=kind == "ndx")
print("|".join(names[o] for o in found) + "|")
PY
}
open='{"menu": ["Palettes", "ClipArt..."]}'

# The palette opens on the volume of the only CD-ROM drive: the first
# categories in the strip, the volume's items in pointer-file order.
check open-volume 0 '^$' -- play open "[$open]" --drive "E=$work/vol/ndx:cdrom"
check first-categories 0 '^Aircraft\|Animal\|Arrow\|.*ITEM000\.LMV\|ITEM001\.LMV\|ITEM002\.LMV\|' -- shown open

# Holding the scroll button's lower half: a step at once, then after 500 ms,
# then every 200 ms (each move of the held pointer is 100 ms): 43 steps take
# 500 + 41 x 200 ms, so 87 moves bring Transport first. A click just right of
# the button picks it, and its items are listed.
hold=$("$python" -c 'import json; print(json.dumps([[5, 10]] * 89))')
check strip-scrolls-and-searches 0 '^$' -- play transport \
  "[$open, {\"dialog\": [5050, {\"drag\": $hold}]}, {\"dialog\": [5050, {\"at\": [20, 6]}]}]" \
  --drive "E=$work/vol/ndx:cdrom"
check transport-listed 0 "^Transport\|.*$(names 'transport*' 0)\$" -- shown transport

# The scroll button's ends: held on, the strip stops at its last first
# category (45, Tree); its upper half at the first changes nothing.
long=$("$python" -c 'import json; print(json.dumps([[5, 10]] * 130))')
check strip-stops-at-end 0 '^$' -- play ends \
  "[$open, {\"dialog\": [5050, {\"drag\": $long}]}]" --drive "E=$work/vol/ndx:cdrom"
check last-first-category 0 '^Tree\|Weather\|' -- shown ends
check strip-stops-at-start 0 '^$' -- play start "[$open, {\"dialog\": [5050, {\"at\": [5, 2]}]}]" \
  --drive "E=$work/vol/ndx:cdrom"
check first-category-kept 0 '^Aircraft\|Animal\|' -- shown start

# Typed words with the default search type (Starts With): every item of
# either word, each once.
query='{"dialog": [5051, "  Bird   House*  "]}, {"dialog": [5051, {"key": "Return"}]}'
check typed-search 0 '^$' -- play either "[$open, $query]" --drive "E=$work/vol/ndx:cdrom"
check either-word-listed 0 "^Aircraft\|Animal\|Arrow\|Open Library\.\.\.\|$(names 'bird* house*' 0)\$" -- shown either

# Larger cells, and the AND criteria of the Search Options: only the item of both.
options='{"dialog": [5052, {"menu": "Search Options..."}]}, {"dialog": [505, true]}, {"dialog": [1]}'
check and-search 0 '^$' -- play both \
  "[$open, {\"dialog\": [5052, {\"menu\": \"Toggle Cell Size\"}]}, $options, $query]" --drive "E=$work/vol/ndx:cdrom"
check both-words-listed 0 "\|$(names 'bird* house*' 1)\$" -- shown both
check and-found-one 0 '^ITEM000\.LMV\|$' -- names 'bird* house*' 1
size() { identify -format '%w %h' "$(ls "$work/$1"/*-Macros-3846-end.png)"; }
# The palette grows so whole cells fit: the 176 by 136 grid takes 51-pixel
# cells with 40 more pixels across and 19 down, then 153-pixel ones with 102
# more across (the 155-pixel height leaves 2 over, which stays).
check cells-fit 0 '^220 193$' -- size either
check large-cells-fit 0 '^322 193$' -- size both

# A word of no item: the list stays and the user is told.
check nothing-found 0 'Item not found' -- play none \
  "[$open, {\"dialog\": [5051, \"zebra\"]}, {\"dialog\": [5051, {\"key\": \"Return\"}]}, {\"alert\": 1}]" \
  --drive "E=$work/vol/ndx:cdrom"
check list-kept 0 'ITEM000\.LMV\|ITEM001\.LMV' -- shown none

# A picked cell's disc and file name go into the search field; Return in an
# empty field is taken and does nothing.
check pick-cell 0 '^$' -- play pick \
  "[$open, {\"dialog\": [5051, {\"key\": \"Return\"}]}, {\"dialog\": [101, {\"row\": 2}]}]" \
  --drive "E=$work/vol/ndx:cdrom"
field() {
  "$python" -c '
import json, sys
items = json.load(open(sys.argv[1]))["items"]
print([i["text"] for i in items if i["id"] == 5051][0])' "$(ls "$work/$1"/*-Macros-3846-end.json)"
}
check picked-name-shown 0 '^VOL2: ITEM001\.LMV$' -- field pick

# Open Library... takes an index the user chooses, here a word-table one
# anywhere: its words are looked up as typed (Starts With adds no star).
check open-chosen-index 0 '^$' -- play chosen \
  "[$open, {\"dialog\": [5052, {\"menu\": \"Open Library...\"}]}, {\"file\": \"$work/vol/jdx/clipart.jdx\"},
    {\"dialog\": [5051, \"*cat\"]}, {\"dialog\": [5051, {\"key\": \"Return\"}]}]"
check jdx-words-found 0 "\|$(names '*cat' 0 jdx)\$" -- shown chosen
check jdx-cat-is-two 0 '^ITEM005\.LMV\|ITEM006\.LMV\|$' -- names '*cat' 0 jdx
check bad-index-refused 1 'index files are not valid' -- play refused \
  "[$open, {\"dialog\": [5052, {\"menu\": \"Open Library...\"}]}, {\"file\": \"$work/vol/expected.txt\"},
    {\"alert\": 1}]"

# Without a disc the palette shows the (empty) library folder; a click on the
# strip looks for a disc and says there is none.
check no-disc 0 "Can't find clipart CD\\." -- play nodisc "[$open, {\"dialog\": [5050, {\"at\": [60, 6]}]}, {\"alert\": 1}]"
# The palette's menu (5052) is a button as narrow as its arrow: it draws no text.
check library-view 0 '^Click here to find ClipArt\|$' -- shown nodisc
# The second click of a double click is a press as well.
check no-disc-double 0 "Can't find clipart CD\\." -- play nodisc2 \
  "[$open, {\"dialog\": [5050, {\"double-click\": [60, 6]}]}, {\"alert\": 1}]"

# The document leaves every play as it came.
check convert-reference 0 '^$' -- run convert "$sample" "$work/reference.json"
# Cells show their items' previews, scaled to fit and centred: the inside of
# each (away from its edges and its name) matches ImageMagick's resize of the
# same pixels within 2 a channel.
check preview-volume 0 '^$' -- "$python" "$writer" "$work/pvol" --previews
check play-previews 0 '^$' -- play previews "[$open, {\"clock\": 100}]" --drive "E=$work/pvol:cdrom"
# like CELL_CROP IMAGE SIZE REFERENCE_CROP: the largest difference, per channel.
like() {
  convert "$(ls "$work/previews"/*-Macros-3846-end.png)[$1]" \( "$work/pvol/$2" -resize "$3!" -crop "$4" +repage \) \
    -compose difference -composite -format '%[fx:255*maxima.r] %[fx:255*maxima.g] %[fx:255*maxima.b]' info: |
    awk '{ print ($1 <= 2 && $2 <= 2 && $3 <= 2) ? "alike" : "differ " $0 }'
}
check wide-preview-drawn 0 '^alike$' -- like 42x20+6+17 ramp0.ppm 46x24 42x20+2+2
check tall-preview-drawn 0 '^alike$' -- like 20x28+68+6 ramp1.ppm 24x46 20x28+2+2

for name in open transport ends start either both none pick chosen nodisc; do
  check "$name-document-kept" 0 '^same$' -- "$python" -c '
import json, sys
# The same document but for the salts of its layer passwords.
def plain(node):
    if isinstance(node, dict):
        return {k: plain(v) for k, v in node.items() if k != "passwordHash"}
    return [plain(v) for v in node] if isinstance(node, list) else node
a, b = (plain(json.load(open(p))) for p in sys.argv[1:3])
print("same" if a == b else "differs")' "$work/reference.json" "$work/$name-out.json"
done
finish
