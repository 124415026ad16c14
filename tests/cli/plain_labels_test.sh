#!/usr/bin/env bash
# Play scripts written from what a user sees: menu items by their labels as
# read ("Extrude..." for "E&xtrude...", without the shortcut after a tab) and
# dialog items by the ids that the --snapshot item files list beside each
# dialog's picture. Each command does its work on the document; a missing
# item or menu names what there is, and a bad answer is the action that
# failed.
# usage: plain_labels_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_modules Extrude Envelope morphsteps pathglyph Speller linkmarks
python=/usr/bin/python3
items="$python $here/snapshot_items.py"

# first OWNER_OR_KIND DOC: the kind and owner of the first object of page 0.
first() {
  "$python" -c 'import json, sys
o = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]
print(o["kind"], o.get("owner", "-"))' "$1"
}
# play_shots NAME DOC SCRIPT: a run whose dialogs leave pictures and items in $work/NAME-shots.
play_shots() { run --snapshot "$work/$1-shots" play "$2" "$3" "$work/$1-seen.json"; }

check fixture 0 '' -- "$python" "$here/morphsteps_fixture.py" "$work"
shapes=$work/shapes.json
square='"/pages/0/layers/0/objects/0"'
both="$square, \"/pages/0/layers/0/objects/1\""

# Extrude: its palette, whose Apply asks first and extrudes the selection.
printf '[{"select": [%s]}, {"menu": ["Modify", "Extrude..."]}, {"dialog": [3]}]' "$square" > "$work/extrude.json"
check extrude-by-label 0 'Do you want to extrude\?$' -- run play "$shapes" "$work/extrude.json" "$work/extruded.json"
check extrude-made-an-extrusion 0 '^52 Extr$' -- first "$work/extruded.json"

# Envelope: its palette; the ids come from its items file.
printf '[{"select": [%s]}, {"menu": ["Modify", "Envelope..."]}]' "$square" > "$work/envelope-look.json"
check envelope-snapshot 0 '' -- play_shots envelope "$shapes" "$work/envelope-look.json"
check envelope-items-listed 0 '"kind": "popup"' -- cat "$work"/envelope-shots/*-Envelope-100.json
style=$($items "$work/envelope-shots" 100 --kind popup)
apply=$($items "$work/envelope-shots" 100 --text Apply)
printf '[{"select": [%s]}, {"menu": ["Modify", "Envelope..."]}, {"dialog": [%s, 3]}, {"dialog": [%s]}]' \
  "$square" "$style" "$apply" > "$work/envelope.json"
check envelope-by-ids 0 '' -- run play "$shapes" "$work/envelope.json" "$work/enveloped.json"
check square-before 0 '^4 -$' -- first "$shapes"
check envelope-mapped-the-square 0 '^10 -$' -- first "$work/enveloped.json"
# A bad answer after a good one is reported as itself, not as the menu command.
printf '[{"select": [%s]}, {"menu": ["Modify", "Envelope..."]}, {"dialog": [%s, 3]}, {"dialog": [9999, 1]}]' \
  "$square" "$style" > "$work/envelope-bad.json"
check envelope-bad-answer-is-its-action 1 'action 3 \(dialog\): the user could not do item 9999 of dialog 100' -- \
  run play "$shapes" "$work/envelope-bad.json" "$work/envelope-bad-out.json"

# Blend: its palette; the palette's items name the shapes field and Apply,
# and the reference to an item's tip is no part of its label.
printf '[{"select": [%s]}, {"menu": ["Palettes", "Blend..."]}]' "$both" > "$work/blend-look.json"
check blend-snapshot 0 '' -- play_shots blend "$shapes" "$work/blend-look.json"
check blend-label-without-reference 0 '"text": "Dynamic"' -- cat "$work"/blend-shots/*-morphsteps-1.json
check blend-tip-kept 0 '"tip": "Lets you re-blend by editing with Direct Selection tool"' -- \
  cat "$work"/blend-shots/*-morphsteps-1.json
count=$($items "$work/blend-shots" 1 --after "# of shapes:")
apply=$($items "$work/blend-shots" 1 --text Apply)
printf '[{"select": [%s]}, {"menu": ["Palettes", "Blend..."]}, {"dialog": [%s, 4]}, {"dialog": [%s]}]' \
  "$both" "$count" "$apply" > "$work/blend-by-ids.json"
check blend-by-ids 0 '^$' -- run play "$shapes" "$work/blend-by-ids.json" "$work/blended.json"
check blend-made-a-group 0 '^99 -$' -- first "$work/blended.json"
# A count typed out of the field's range (3 to 999) is refused with the
# range, as --set refuses it, and nothing is blended or written.
for typed in 1 1000; do
  printf '[{"select": [%s]}, {"menu": ["Palettes", "Blend..."]}, {"dialog": [%s, "%s"]}, {"dialog": [%s]}]' \
    "$both" "$count" "$typed" "$apply" > "$work/blend-$typed.json"
  check "blend-refuses-$typed" 1 "item $count \(# of shapes\) of dialog [0-9]+ takes 3 to 999, not $typed" -- \
    run play "$shapes" "$work/blend-$typed.json" "$work/blend-$typed-out.json"
  check "blend-refused-$typed-writes-nothing" 1 '' -- test -e "$work/blend-$typed-out.json"
done

# Bind Text: the sample's title bound to a circle by a click on it.
drawing=$root/modules/pathglyph/tests/data/drawing.json
printf '[{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]},
  {"menu": ["Modify", "Bind Text"]}, {"press": [256, 200]}, {"release": [256, 200]}]' > "$work/bind.json"
check bind-by-label 0 '^$' -- run play "$drawing" "$work/bind.json" "$work/bound.json"
check bind-made-curve-text 0 '^52 LmTe$' -- first "$work/bound.json"

# URL Tag: the palette's field and Assign, by their ids.
printf '[{"select": [%s]}, {"menu": ["Palettes", "URL Tag..."]}]' "$square" > "$work/url-look.json"
check url-snapshot 0 '' -- play_shots url "$shapes" "$work/url-look.json"
field=$($items "$work/url-shots" 100 --kind edit)
assign=$($items "$work/url-shots" 100 --text Assign)
printf '[{"select": [%s]}, {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [%s, "http://a.example/"]}, {"dialog": [%s]}]' \
  "$square" "$field" "$assign" > "$work/url.json"
check url-by-ids 0 '^$' -- run play "$shapes" "$work/url.json" "$work/tagged.json"
# The URL is kept in the module's stream of the document, or in the file itself.
has_url() {
  "$python" -c 'import base64, json, sys
d = json.load(open(sys.argv[1]))
url = b"http://a.example/"
print(int(url in json.dumps(d).encode() or any(url in base64.b64decode(s["data"]) for s in d.get("streams", []))))' "$1"
}
check url-assigned 0 '^1$' -- has_url "$work/tagged.json"
check url-not-in-the-input 0 '^0$' -- has_url "$shapes"

# Speller: a word replaced through the dialog's word field and Replace.
if [ -e "$(dirname "$lumaro")/lumaro.dic" ]; then
  # The Speller keeps the user's dictionary beside the driver, named by the user: one of this test's own.
  export USER=plain-labels-$$
  trap 'rm -rf "$work"; rm -f "$(dirname "$lumaro")/$USER.DIC"' EXIT
  "$python" -c 'import json, sys
d = json.load(open(sys.argv[1]))
body = d["pages"][2]["layers"][0]["objects"][1]["content"]
body["chars"] = "Dear frend, the weather is nice."
body["runs"] = [{"first": 0, "style": 0}]
d["pages"] = [d["pages"][2]]
d["pages"][0]["layers"][0]["objects"] = [d["pages"][0]["layers"][0]["objects"][1]]
json.dump(d, open(sys.argv[2], "w"))' "$sample" "$work/letter.json"
  printf '[{"menu": ["Links", "Spell Check Document..."]}]' > "$work/spell-look.json"
  check spell-snapshot 0 '' -- play_shots spell "$work/letter.json" "$work/spell-look.json"
  word=$($items "$work/spell-shots" 501 --kind combo)
  replace=$($items "$work/spell-shots" 501 --text Replace)
  printf '[{"menu": ["Links", "Spell Check Document..."]}, {"dialog": [%s, "friend,"]}, {"dialog": [%s]}]' \
    "$word" "$replace" > "$work/spell.json"
  check spell-by-ids 0 '' -- run play "$work/letter.json" "$work/spell.json" "$work/spelled.json"
  check spell-replaced 0 'Dear friend, the weather is nice\.' -- cat "$work/spelled.json"
else
  skip speller "no dictionary beside the driver (package wamerican)"
fi

# What is not there is named with what is.
printf '[{"menu": ["Modify", "Extrude"]}]' > "$work/no-item.json"
check missing-item-lists-the-menu 1 'the menu "Modify" has no item "Extrude" \(its items: .*"Extrude\.\.\."' -- \
  run play "$shapes" "$work/no-item.json" "$work/no-item-out.json"
# The host's own items are named with the modules': File's New... to
# Export..., Window's Stroke.
printf '[{"menu": ["File", "Nothing"]}]' > "$work/no-file-item.json"
check missing-item-lists-host-items 1 '"File" has no item "Nothing" \(its items: "New\.\.\.", "Open\.\.\.", "Place\.\.\.", "Export\.\.\."' -- \
  run play "$shapes" "$work/no-file-item.json" "$work/no-file-item-out.json"
printf '[{"menu": ["Window", "Nothing"]}]' > "$work/no-window-item.json"
check missing-item-lists-stroke 1 '"Window" has no item "Nothing" \(its items: "Stroke"' -- \
  run play "$shapes" "$work/no-window-item.json" "$work/no-window-item-out.json"
printf '[{"menu": ["Effects", "Extrude..."]}]' > "$work/no-menu.json"
check missing-menu-lists-the-menus 1 'no host menu "Effects" \(the menus: .*"Modify"' -- \
  run play "$shapes" "$work/no-menu.json" "$work/no-menu-out.json"
check help-names-the-item-files 0 'items \(NN-MODULE-ID\.json' -- run play --help

finish
