#!/usr/bin/env bash
# Dialogs and palettes as a user sees them: one play opens the windows of
# the table below (a modal dialog answered with Cancel), the button editor
# opens in another; every picture written is read against its item list
# (dialog_pictures_check.py: Tesseract finds each label's words in its item,
# each shown item holds ink, no text is mis-decoded, and picture buttons
# show their module's bitmaps pixel for pixel; a palette's list written as
# it opens holds the values its list holds at the end).
# usage: dialog_pictures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if ! command -v tesseract >/dev/null; then
  fail dialog-pictures "tesseract is not installed (tools/install-deps.sh installs it)"
  finish
  exit 1
fi
use_all_modules
python=/usr/bin/python3

# The windows: the menu command that opens them, "modal" when it is a
# dialog the user cancels, then the pictures that must read as the window
# (every item list written is read for wrong decodings).
table='
Palettes|Align...||Align-300 Align-300-end
Palettes|Envelope...||Envelope-100 Envelope-100-end
Palettes|Find Text...||Find-1000 Find-999-end Find-1000-end
Grids|&Grids...|modal|Guides-19000
Palettes|Macros...||Macros-400 Macros-400-end
Palettes|ClipArt...||Macros-3846 Macros-3846-end
Palettes|Lumitube Manager...||
Palettes|Extrude...||Extrude-117-end
Palettes|Color Manager||Colors-1000-end Colors-1002-end
Modify|Shadow...|modal|Shadow-11633
Window|Show Brushes||brushwork-7001 brushwork-7001-end
Links|&Type...||fontstyler-2006 fontstyler-2001-end fontstyler-2003-end fontstyler-2005-end fontstyler-2006-end
Palettes|Type Palette||fontstyler-9998 fontstyler-9998-end
Macros|Wizards...|modal|guidedsteps-101
Link Tools|Comments...||linkmarks-1297 linkmarks-1297-end
Palettes|&URL Tag...||linkmarks-100 linkmarks-100-end
Palettes|Blend...||morphsteps-1 morphsteps-1-end
Palettes|Sequences...||sequencer-100 sequencer-100-end
Palettes|Document Layout...||sheetdeck-4999 sheetdeck-4999-end
Grids|Document Setup...|modal|sheetdeck-325
Palettes|Object Specs...||specsheet-350 specsheet-400 specsheet-200 specsheet-100-end specsheet-300-end specsheet-350-end specsheet-400-end specsheet-200-end
Palettes|Object Properties...||userfields-100 userfields-100-end
'
script='[{"select": ["/pages/0/layers/0/objects/0"]}'
windows=()
while IFS='|' read -r menu item modal shown; do
  [ -n "$menu" ] || continue
  script+=", {\"menu\": [\"$menu\", \"$item\"]}"
  [ "$modal" = modal ] && script+=', {"dialog": [2]}'
  for w in $shown; do windows+=(--window "$w"); done
done <<<"$table"
echo "$script]" >"$work/windows.json"
check windows-opened 0 '' -- run --snapshot "$work/shots" play "$sample" "$work/windows.json" "$work/windows-doc.json"

# The button editor, on a 16 x 16 button of 256 colours, cancelled.
/usr/bin/convert -size 252x1 gradient:black-white xc:red xc:lime xc:blue xc:yellow +append -type Palette \
  "$work/palette.png"
/usr/bin/convert -size 16x16 xc:white -fill none -stroke black -draw "rectangle 3,3 10,10" +dither \
  -remap "$work/palette.png" -type Palette -compress none "BMP3:$work/button.bmp"
echo '[{"bitmap-editor": {"in": "'"$work/button.bmp"'", "out": "'"$work/edited.bmp"'"}}, {"dialog": [2]}]' \
  >"$work/editor.json"
check editor-opened 0 '' -- run --snapshot "$work/shots" play "$sample" "$work/editor.json" "$work/editor-doc.json"
windows+=(--window iconsmith-dialog)

shadow=$root/modules/Shadow/tests/data/make_shadow_pictures.py
pictures=()
for p in "6617 6615" "6483 6501" "6484 6500" "6613 6612" "6614 6612"; do
  pictures+=(--picture '.*-Shadow-11633' $p "$shadow")
done
# The Type dialog's picture check boxes as the sample's text shows them:
# plain on, the other faces and the three locks off; the alignments with
# left on; the scaling arrows.
type=$root/modules/fontstyler/tests/data/make_type_pictures.py
for p in "216 1229" "218 1229" "217 1229" "202 1205" "203 1206" "204 1208" "205 1210" "206 1212" "207 1214" \
  "208 1216" "2070 1227" "2071 1226"; do
  pictures+=(--picture '.*-fontstyler-2003-end' $p "$type")
done
for p in "300 1219" "301 1220" "302 1222" "303 1224"; do
  pictures+=(--picture '.*-fontstyler-2005-end' $p "$type")
done
# The Align palette's picture radio buttons: the two saved ones (none, none)
# on, showing their chosen pictures, the others off.
align=$root/modules/Align/tests/data/make_align_pictures.py
for p in "210 238" "211 231" "212 232" "213 233" "218 218" "214 214" "215 215" "216 216" "217 217" \
  "230 238" "233 213" "232 212" "231 211" "238 254" "234 234" "235 235" "236 236" "237 237"; do
  pictures+=(--picture '.*-Align-300-end' $p "$align")
done
check windows-read-as-shown 0 '^[0-9]+ windows, 0 with problems$' -- \
  "$python" "$here/dialog_pictures_check.py" "$work/shots" --opens-as-ends "${pictures[@]}" "${windows[@]}"
finish
