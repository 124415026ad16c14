#!/usr/bin/env bash
# Hiding the palettes: with every module loaded and double-byte text on, a
# played script shows the text ruler (Ctrl+Alt+T: the Type palette docked
# over the document) and the vertical text ruler (Ctrl+Alt+W), opens the
# Find palette, and chooses View > Hide Palettes: no palette is left on the
# screen (none is pictured at the end) and the view takes the panes' bands
# back but for the document's rulers. Tab outside text (or View > Show
# Palettes) brings back exactly what was shown: both panes docked as before
# and the Find palette; with only the Type palette shown, only it. Python
# reads the document window's items and the pictures from the snapshot
# folder.
# usage: type_hide_palettes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
doc=$root/modules/fontstyler/tests/data/ruler-letter.json
text=/pages/0/layers/0/objects/0

panes='{"edit": "'$text'", "range": [0, 5]}, {"key": "T", "modifiers": ["control", "alt"]}'
both="$panes"', {"key": "W", "modifiers": ["control", "alt"]}'
find='{"select": ["'$text'"]}, {"menu": ["Palettes", "Find Text..."]}'
hide='{"menu": ["View", "Hide Palettes"]}'
play() {
  local name=$1
  shift
  printf '[%s]' "$1" >"$work/$name.json"
  shift
  check "$name-play" 0 '^$' -- run "$@" --snapshot "$work/$name" play "$doc" "$work/$name.json" "$work/$name-out.json"
}
# The window's bands and which palettes are pictured at the end.
window() {
  "$python" - "$1" <<'PY'
import glob, json, sys
layout = json.load(open(sys.argv[1] + "/host-document-window.json"))
items = layout["items"]
print("rulers", layout["rulers"], "top band", items["8"]["height"], "view from", items["1"]["top"],
      "side band", items["7"]["width"])
for name, pattern in (("type palette", "fontstyler-9998"), ("vertical ruler", "fontstyler-3003"), ("find", "Find-*")):
    print(name, "shown" if glob.glob("%s/*-%s-end.png" % (sys.argv[1], pattern)) else "hidden")
PY
}

play hidden "$both, $find, $hide" --double-byte-text
check hidden-window 0 '^rulers 16 top band 16 view from 16 side band 16$
^type palette hidden$
^vertical ruler hidden$
^find hidden$' -- window "$work/hidden"

play back "$both, $find, $hide, {\"key\": \"Tab\"}" --double-byte-text
check back-window 0 '^rulers 16 top band 52 view from 52 side band 32$
^type palette shown$
^vertical ruler shown$
^find shown$' -- window "$work/back"

play palette-only "$panes, $hide, {\"menu\": [\"View\", \"Show Palettes\"]}"
check palette-only-window 0 '^rulers 16 top band 52 view from 52 side band 16$
^type palette shown$
^vertical ruler hidden$
^find hidden$' -- window "$work/palette-only"

# Shown palettes cannot be shown again.
printf '[%s]' "$panes, {\"menu\": [\"View\", \"Show Palettes\"]}" >"$work/again.json"
check show-twice 1 'no enabled item "Show Palettes": the palettes are shown already' -- \
  run play "$doc" "$work/again.json" "$work/again-out.json"
finish
