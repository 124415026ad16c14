#!/usr/bin/env bash
# The Arrow Manager road on the command line: the stroke window's panel
# opened from the Window menu, a drawn triangle dropped onto the end well,
# made taller by its top handle in the edit box, Mirror ticked, two lines
# selected and Apply; then Classic Arrows' hollow triangle, OK, and Apply to
# a third line. The records in the document say where each arrowhead sits;
# the host's picture, the SVG (rsvg) and the PDF (poppler) of the page match
# a reference that cairo draws on its own from those records, and in the
# PDF's raster each tip lies where its record puts it.
# usage: linecaps_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
for name in linecaps vectorweb docpress; do
  if [ ! -e "$modules/$name.LMT" ]; then
    skip linecaps "the $name module is not built"
    finish
    exit 0
  fi
done
use_modules linecaps vectorweb docpress
python=/usr/bin/python3
dpi=144

check modules-lists-linecaps 0 "^'amgr' +linecaps .*running$" -- run modules
check fixture 0 '' -- "$python" "$here/linecaps_fixture.py" "$work"
object() { printf '"/pages/0/layers/0/objects/%s"' "$1"; }
cat >"$work/arrows.json" <<SCRIPT
[{"menu": ["Window", "Stroke"]},
 {"select": [$(object 0)]},
 {"drop": [162, 0]},
 {"dialog": [160, {"press": [60, 29]}]}, {"dialog": [160, {"move": [60, 19]}]},
 {"dialog": [180]},
 {"select": [$(object 1), $(object 2)]},
 {"wait": 1}, {"dialog": [3]},
 {"wait": 1}, {"dialog": [345]}, {"dialog": [307]}, {"dialog": [314]}, {"dialog": [1]},
 {"select": [$(object 3)]},
 {"wait": 1}, {"dialog": [3]}]
SCRIPT
check road 0 '^$' -- run --snapshot "$work/snap" play "$work/lines.json" "$work/arrows.json" "$work/out.json"

# What the panel and the Classic Arrows dialog draw themselves, read back
# from their snapshots by ImageMagick: the panel as the road leaves it (the
# hollow triangle at 75 % in the end well, Mirror on), the dialog as it
# opens (the untouched pie). Points are the windows' pixels.
rgb() { /usr/bin/convert "$1" -format "%[fx:round(255*p{$2}.r)],%[fx:round(255*p{$2}.g)],%[fx:round(255*p{$2}.b)]" info:; }
panel="$work/snap/03-linecaps-200-end.png"
classic="$work/snap/02-linecaps-750.png"
black='^0,0,0$' white='^255,255,255$' red='^255,0,0$' face='^192,192,192$'
dark='^[0-9]{1,2},[0-9]{1,2},[0-9]{1,2}$' grey='^(1[0-9]{2}),\1,\1$' blue='^([0-9]{1,2}|1[0-9]{2}),([0-9]{1,2}|1[0-9]{2}),255$'
for probe in "bracket-left 3,30 $black" "bracket-right 95,30 $black" "bracket-foot 20,60 $black" \
  "brackets-open-between 50,60 $face" "well-frame 52,14 $black" "end-well-arrowhead 72,20 $dark" \
  "start-well-arrowhead 26,20 $dark" "unselected-well-unringed 9,15 $white" \
  "selected-well-ringed 53,15 ^0,0,[1-9]" "edit-box-handle 149,29 $red" "edit-box-path-guide 109,44 $grey" \
  "edit-box-axis 164,10 $blue" "edit-box-clear 120,20 $white" "button-lit-edge 192,86 $white" \
  "button-shadow 203,97 $black" "button-face 197,91 $face"; do
  set -- $probe
  check "panel-$1" 0 "$3" -- rgb "$panel" "$2"
done
for probe in "pie-handle 214,34 $red" "pie-filled 205,48 $black" "pie-left-clear 180,48 $white"; do
  set -- $probe
  check "classic-$1" 0 "$3" -- rgb "$classic" "$2"
done

# The records: the dropped triangle (40 bytes of picture: its three corners
# and the first again, which closes its outline) at both ends of
# the first two lines, its top dragged 10 pixels up at magnification 0.75
# (13 points), the start its mirror; the hollow triangle at both ends of the
# third, centred, scaling with the pen but keeping its own ink.
records() {
  "$python" -c '
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
for o in doc["pages"][0]["layers"][0]["objects"][1:]:
    heads = doc["strokes"][o["stroke"]].get("arrowheads", {})
    for end in ("start", "end"):
        if end not in heads:
            print(o["frame"][0], end, "none")
            continue
        size, across, along, axis, size_flag, ink = struct.unpack("<IiiiBB", base64.b64decode(heads[end])[:18])
        print(o["frame"][0], end, size, round(across / 65536), round(along / 65536), round(axis / 65536), size_flag, ink)
' "$1"
}
check records 0 '' -- test "$(records "$work/out.json")" = '100.0 start 40 -15 -20 0 0 0
100.0 end 40 -28 -20 0 0 0
140.0 start 40 -15 -20 0 0 0
140.0 end 40 -28 -20 0 0 0
180.0 start 40 -20 -20 0 1 0
180.0 end 40 -20 -20 0 1 0'

# The three pictures of the page against cairo's: at most 0.5 % of the
# pixels differ by more than 10 %.
check reference 0 '' -- "$python" "$here/linecaps_reference.py" "$work/out.json" "$work/reference.png" $dpi
check render 0 '^$' -- run render "$work/out.json" "$work/out.png" --dpi $dpi
check svg 0 '^$' -- run convert "$work/out.json" "$work/out.svg"
check pdf 0 '^$' -- run convert "$work/out.json" "$work/out.pdf"
check svg-raster 0 '' -- rsvg-convert -d 72 -p 72 -z $((dpi / 72)) -b white "$work/out.svg" -o "$work/svg.png"
check pdf-raster 0 '' -- pdftoppm -r $dpi -png -singlefile "$work/out.pdf" "$work/pdf"
pixels=$(identify -format '%[fx:w*h]' "$work/reference.png")
differing() { /usr/bin/compare -metric AE -fuzz 10% "$1" "$work/reference.png" null: 2>&1; }
for picture in out svg pdf; do
  check "$picture-matches-reference" 0 '' -- test "$(differing "$work/$picture.png")" -le $((pixels / 200))
done
check pdf-tips 0 '^ok$' -- "$python" "$here/linecaps_tips.py" "$work/out.json" "$work/pdf.png" $dpi

# The end well dragged out onto the first line while the start well is
# empty: the line takes the end and, at its start, the end mirrored (its
# picture flipped top to bottom). The pair joins the stroke window's list;
# after Classic Arrows replaced the end well, the list's entry let go over
# the edit box brings the pair back, and Apply gives it to the second line.
# A pair is not let go over a well.
cat >"$work/pairs.json" <<SCRIPT
[{"menu": ["Window", "Stroke"]},
 {"select": [$(object 0)]},
 {"drop": [162, 0]},
 {"dialog": [162, {"press": [19, 18]}]}, {"release": [150, 100]},
 {"wait": 1}, {"dialog": [345]}, {"dialog": [307]}, {"dialog": [314]}, {"dialog": [1]},
 {"drop": [160, 1]},
 {"select": [$(object 2)]},
 {"wait": 1}, {"dialog": [3]}]
SCRIPT
check pair-road 0 '^$' -- run play "$work/lines.json" "$work/pairs.json" "$work/pairs-out.json"
check pair-records 0 '' -- test "$(records "$work/pairs-out.json")" = '100.0 start 40 -15 -20 0 0 0
100.0 end 40 -15 -20 0 0 0
140.0 start 40 -15 -20 0 0 0
140.0 end 40 -15 -20 0 0 0
180.0 start none
180.0 end none'
mirrored() {
  "$python" -c '
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
heads = doc["strokes"][doc["pages"][0]["layers"][0]["objects"][1]["stroke"]]["arrowheads"]
def points(end):
    block = base64.b64decode(heads[end])
    flags, count = struct.unpack("<ii", block[24:32])
    return [struct.unpack("<ii", block[32 + 8 * i:40 + 8 * i]) for i in range(count)]
start, end = points("start"), points("end")
top, bottom = min(v for v, _ in end), max(v for v, _ in end)
print("flipped" if sorted(start) == sorted((top + bottom - v, h) for v, h in end) and start != end else "not flipped")
' "$1"
}
check pair-start-is-flipped-end 0 '^flipped$' -- mirrored "$work/pairs-out.json"
check pair-reference 0 '' -- "$python" "$here/linecaps_reference.py" "$work/pairs-out.json" "$work/pairs-reference.png" $dpi
check pair-render 0 '^$' -- run render "$work/pairs-out.json" "$work/pairs.png" --dpi $dpi
check pair-render-matches-reference 0 '' -- test "$(/usr/bin/compare -metric AE -fuzz 10% "$work/pairs.png" \
  "$work/pairs-reference.png" null: 2>&1)" -le $((pixels / 200))
cat >"$work/pair-on-well.json" <<SCRIPT
[{"menu": ["Window", "Stroke"]},
 {"select": [$(object 0)]},
 {"drop": [162, 0]},
 {"dialog": [162, {"press": [19, 18]}]}, {"release": [150, 100]},
 {"drop": [162, 1]}]
SCRIPT
check pair-not-on-a-well 1 'could not do a drop on item 162 that takes the arrowheads' -- \
  run play "$work/lines.json" "$work/pair-on-well.json" "$work/pair-on-well-out.json"

# A stroke whose arrowhead says 2^31 bytes of picture in a 24-byte block:
# one line, nothing drawn.
"$python" - "$work" <<'FIXTURE'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1] + "/lines.json"))
doc["strokes"][0]["arrowheads"] = {"end": base64.b64encode(struct.pack("<IiiiBBHi", 1 << 31, 0, 0, 0, 0, 0, 0, 0)).decode()}
json.dump(doc, open(sys.argv[1] + "/damaged.json", "w"))
FIXTURE
check damaged-arrowhead 1 "^lumaro: .*arrowhead's picture size is not the rest of its block$" -- \
  run render "$work/damaged.json" "$work/damaged.png"
check damaged-not-drawn 0 '' -- test ! -e "$work/damaged.png"

finish
