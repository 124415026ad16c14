#!/usr/bin/env bash
# EPS files on the command line: files made by Ghostscript, epstool and
# ps2epsi become documents that hold one EPSF object of the file's bounding
# box, which a second conversion keeps byte for byte and the host draws as
# a frame with a cross; files whose layout lies are refused.
# usage: epsf_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python_calls

if [ ! -e "$all_modules/postframe.LMT" ]; then
  skip epsf "the build has no postframe module"
  finish
  exit
fi
use_modules postframe rasterport
sh "$root/modules/postframe/tests/data/make_fixtures.sh" "$work"
# The file types are "*.eps;*.txt": ps2epsi's file goes by that extension.
mv "$work/shapes.epsi" "$work/shapes-epsi.eps"

# The EPSF objects of a document as "count kind width height digest" (the
# digest of the first one's stored data).
object_of() {
  py - "$1" <<'PY'
import hashlib, json, sys
doc = json.load(open(sys.argv[1]))
found = [o for p in doc["pages"] for l in p["layers"] for o in l["objects"] if o.get("owner") == "EGIN"]
o = found[0]
f = o["frame"]
print(len(found), o["kind"], round(f[3] - f[1]), round(f[2] - f[0]), hashlib.sha256(o["plugin"].encode()).hexdigest())
PY
}

for file in shapes.eps shapes-dos.eps shapes-epsi.eps; do
  name=${file%.*}-${file##*.}
  check "convert-$name" 0 '' -- run convert "$work/$file" "$work/$name.json"
  read -r llx lly urx ury < <(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$work/$file" 2>&1 |
    awk '/^%%BoundingBox:/ {print $2, $3, $4, $5}')
  read -r count kind width height data < <(object_of "$work/$name.json")
  check "$name-one-object" 0 '^1 52$' -- echo "$count $kind"
  check "$name-bounds" 0 "^$((urx - llx)) $((ury - lly))\$" -- echo "$width $height"
  check "$name-copy" 0 '' -- run convert "$work/$name.json" "$work/$name-copy.json"
  read -r _ _ _ _ copied < <(object_of "$work/$name-copy.json")
  check "$name-kept" 0 '^same$' -- bash -c "[ '$data' = '$copied' ] && echo same || echo differs"
done
# A header whose bounding box is "(atend)" takes the one the trailer gives,
# as DSC says (not a 0 x 0 object).
printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: (atend)\n%%%%EndComments\n%s\n%%%%Trailer\n%%%%BoundingBox: 10 20 110 70\n%%%%EOF\n' \
  'newpath 10 20 moveto 110 20 lineto 110 70 lineto closepath fill showpage' >"$work/atend.eps"
check convert-atend 0 '' -- run convert "$work/atend.eps" "$work/atend.json"
check atend-bounds 0 '^1 52 100 50 ' -- object_of "$work/atend.json"

# The dialog's answer on the command line: a reference keeps no PostScript.
check convert-reference 0 '' -- run convert "$work/shapes.eps" "$work/reference.json" --set 306=1
size=$(py -c 'import json, sys; d = json.load(open(sys.argv[1]));
print([o["pluginSize"] for p in d["pages"] for l in p["layers"] for o in l["objects"] if o.get("owner") == "EGIN"][0])' \
  "$work/reference.json")
check reference-small 0 '^[0-9]{3}$' -- echo "$size"

# The host's picture: the frame, its diagonals and its caption in the page's
# top left.
check render 0 '' -- run render "$work/shapes-eps.json" "$work/page.png"
pixels=$(py - "$work/page.png" "$width" "$height" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("L")
w, h = int(sys.argv[2]), int(sys.argv[3])
scale = image.width / 612.0
def dark(x, y):
    return any(image.getpixel((int(x * scale) + dx, int(y * scale) + dy)) < 128 for dx in (-1, 0, 1) for dy in (-1, 0, 1))
marks = [dark(w / 2, 0.5), dark(0.5, h / 2), dark(w / 2, h / 2), dark(w / 4, h / 4)]
# The caption (the file's name: Ghostscript writes no %%Title) runs along the
# top edge, above the diagonals.
caption = any(dark(x, y) for x in range(25, 46, 2) for y in range(4, 11))
print("drawn" if all(marks) else "missing %s" % marks, "blank" if not dark(w / 2, h / 4) else "filled",
      "captioned" if caption else "uncaptioned")
PY
)
check render-frame 0 '^drawn blank captioned$' -- echo "$pixels"

# Files with a preview show it in the object's frame: the TIFF or the
# metafile behind epstool's DOS header and ps2epsi's hex lines, each as
# Pillow reads it or ImageMagick draws it.
check convert-shapes-wmf 0 '' -- run convert "$work/shapes-wmf.eps" "$work/shapes-wmf-eps.json"
for name in shapes-epsi shapes-dos shapes-wmf; do
  check "render-$name" 0 '' -- run render "$work/$name-eps.json" "$work/$name.png"
  check "preview-$name" 0 '^([0-9]|[1-9][0-9]|1[0-9][0-9]|200) [0-9]+x[0-9]+$' \
    -- py "$root/modules/postframe/tests/preview_pixels.py" "$work/$name-eps.json" "$work/$name.png" \
    "$work/$name.eps"
done

# Previews that claim more than their file holds are left out: the object
# is made and drawn as its crossed frame. An EPSI preview of a million lines
# with a few hex digits, one of an odd count of digits, and a TIFF preview
# of 60000 x 60000 pixels.
py - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
head = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n"
body = "%%EndComments\nnewpath 0 0 moveto 40 0 lineto 40 30 lineto closepath fill\nshowpage\n"
open(work + "/tall-epsi.eps", "w").write(head + "%%BeginPreview: 40 1000000 8 1000000\n% ffff\n%%EndPreview\n" + body)
open(work + "/odd-epsi.eps", "w").write(head + "%%BeginPreview: 4 2 8 2\n% fffffffff\n% 0000000\n%%EndPreview\n" + body)
# A TIFF of one strip of a few bytes that says it is 60000 pixels square.
entries = [(256, 4, 60000), (257, 4, 60000), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, 8 + 2 + 9 * 12 + 4),
           (277, 3, 1), (278, 4, 60000), (279, 4, 16)]
ifd = struct.pack("<H", len(entries)) + b"".join(struct.pack("<HHII", tag, kind, 1, value) for tag, kind, value in entries)
tiff = b"II*\x00" + struct.pack("<I", 8) + ifd + struct.pack("<I", 0) + bytes(16)
postscript = (head + body).encode()
dos = struct.pack("<7IH", 0xC6D3D0C5, 30, len(postscript), 0, 0, 30 + len(postscript), len(tiff), 0xFFFF)
open(work + "/huge-tiff.eps", "wb").write(dos + postscript + tiff)
PY
# The mode of the stored preview block: -1 is none.
preview_mode() {
  py - "$1" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
o = [o for p in doc["pages"] for l in p["layers"] for o in l["objects"] if o.get("owner") == "EGIN"][0]
record = base64.b64decode(o["plugin"])
at = struct.unpack_from("<I", record, 140)[0]
print(struct.unpack_from("<i", record, at + 4)[0])
PY
}
for name in tall-epsi odd-epsi huge-tiff; do
  check "convert-$name" 0 '' -- run convert "$work/$name.eps" "$work/$name.json"
  read -r count kind _ < <(object_of "$work/$name.json")
  check "$name-one-object" 0 '^1 52$' -- echo "$count $kind"
  check "render-$name" 0 '' -- run render "$work/$name.json" "$work/$name.png"
done
check tall-epsi-no-preview 0 '^-1$' -- preview_mode "$work/tall-epsi.json"
check huge-tiff-no-preview 0 '^-1$' -- preview_mode "$work/huge-tiff.json"
# Nine digits and seven: the lone digit takes the line end as its low digit.
check odd-epsi-preview 0 '^2$' -- preview_mode "$work/odd-epsi.json"

# PostScript output: the embedded object's own PostScript placed in its
# frame, as Ghostscript renders the file itself there.
check render-ps 0 '' -- run render "$work/shapes-eps.json" "$work/page.ps"
check render-ps-one-object 0 '^1$' -- grep -c ' ex$' "$work/page.ps"
check render-ps-reproduces 0 '^([0-9]|[1-9][0-9]|1[0-9][0-9]|200)$' \
  -- py "$here/postscript_pixels.py" page "$work/page.ps" "$work/shapes.eps" 0 0

# An object turned and slanted by its matrix prints its PostScript turned
# and slanted as it is drawn: 30 degrees about the page's top left with a
# slant, then moved into the page.
matrix="0.866 0.5 0 -0.4 0.966 0 150 80 1"
py - "$work/shapes-eps.json" "$work/turned.json" "$matrix" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for p in doc["pages"]:
    for l in p["layers"]:
        for o in l["objects"]:
            if o.get("owner") == "EGIN":
                o["transform"] = [float(v) for v in sys.argv[3].split()]
json.dump(doc, open(sys.argv[2], "w"))
PY
read -r a b _ c d _ e f _ <<<"$matrix"
check render-turned-ps 0 '' -- run render "$work/turned.json" "$work/turned.ps"
check render-turned-reproduces 0 '^([0-9]|[1-9][0-9]|1[0-9][0-9]|200)$' \
  -- py "$here/postscript_pixels.py" page "$work/turned.ps" "$work/shapes.eps" 0 0 $a $b $c $d $e $f

# A reference whose file is gone is left out of the output, and the user
# told so, both in a print and in an EPS export.
cp "$work/shapes.eps" "$work/gone.eps"
check convert-gone 0 '' -- run convert "$work/gone.eps" "$work/gone.json" --set 306=1
rm "$work/gone.eps"
check render-gone 0 "gone-page\.ps: The EPS file 'gone\.eps' could not be read; its object was left out of the output\.$" \
  -- run render "$work/gone.json" "$work/gone-page.ps"
check render-gone-left-out 0 '^0$' -- bash -c "grep -c 'Ghostscript' '$work/gone-page.ps' || true"
check export-gone 0 "gone-out\.eps: The EPS file 'gone\.eps' could not be read; its object was left out of the output\.$" \
  -- run convert "$work/gone.json" "$work/gone-out.eps"

# Plates: an EPS file that names its process colours prints on each plate
# what belongs there, and the plates printed over each other give the
# composite; one that names only black prints on the black plate alone.
# The drawing of the fixtures as it was written, with setrgbcolor and
# setgray, the operators a plate's prologue separates.
drawing=$root/modules/postframe/tests/data/drawing.ps
for colours in "Cyan Magenta Yellow Black:process" "Black:black"; do
  { printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 30 60 211 193\n%%%%DocumentProcessColors: %s\n' "${colours%%:*}"
    sed 1,3d "$drawing"; } >"$work/${colours##*:}.eps"
done
for name in process black; do
  check "convert-$name" 0 '' -- run convert "$work/$name.eps" "$work/$name.json"
  check "render-$name-composite" 0 '' -- run render "$work/$name.json" "$work/$name.ps"
  check "render-$name-plates" 0 '' -- run render "$work/$name.json" "$work/$name-plate.ps" --separations
done
check plates-sum 0 '^([0-9]|[1-9][0-9]|[1-2][0-9][0-9]|300)$' \
  -- py "$here/postscript_pixels.py" plates "$work/process.ps" \
  "$work/process-plate-Cyan.ps" "$work/process-plate-Magenta.ps" "$work/process-plate-Yellow.ps" \
  "$work/process-plate-Black.ps"
# The same drawing in Level 2 colour spaces: colours set by setcolor are
# separated by the space last set, whatever a plate's painting left.
{ printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 30 60 211 193\n%%%%DocumentProcessColors: Cyan Magenta Yellow Black\n'
  printf '%%%%EndComments\n/DeviceRGB setcolorspace\n'
  sed -e 1,3d -e 's/setrgbcolor/setcolor/' -e 's|0 setgray|[/DeviceCMYK] setcolorspace 0 0 0 1 setcolor|' "$drawing"; } \
  >"$work/spaces.eps"
# Images, grey, RGB and CMYK, in the operators' forms and as a dictionary:
# each plate gets its ink's share of them.
{ printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 40 60 550 430\n%%%%DocumentProcessColors: Cyan Magenta Yellow Black\n'
  sed 1,3d "$root/modules/postframe/tests/data/images.ps"; } >"$work/images.eps"
for name in spaces images; do
  check "convert-$name" 0 '' -- run convert "$work/$name.eps" "$work/$name.json"
  check "render-$name-composite" 0 '' -- run render "$work/$name.json" "$work/$name.ps"
  check "render-$name-plates" 0 '' -- run render "$work/$name.json" "$work/$name-plate.ps" --separations
  check "$name-plates-sum" 0 '^([0-9]|[1-9][0-9]|[1-2][0-9][0-9]|300)$' \
    -- py "$here/postscript_pixels.py" plates "$work/$name.ps" \
    "$work/$name-plate-Cyan.ps" "$work/$name-plate-Magenta.ps" "$work/$name-plate-Yellow.ps" \
    "$work/$name-plate-Black.ps"
done
# Custom colours get a plate each, named after them: the tint where the
# colour is painted, white elsewhere (under black, too); the process plates
# carry none of them.
check convert-custom 0 '' -- run convert "$root/modules/postframe/tests/data/custom_colours.eps" "$work/custom.json"
check render-custom-plates 0 '' -- run render "$work/custom.json" "$work/custom-plate.ps" --separations
# At the two halves of a Sea image (full and half tint), Gold, the black bar
# over it, Sea and the bar over that.
for plate in "Gold:255 255 0 255 255 255" "Sea:0 128 255 255 127 255" "Black:255 255 255 0 255 0" \
  "Yellow:255 255 255 255 255 255"; do
  check "custom-plate-${plate%%:*}" 0 "^${plate#*:}$" -- py "$here/postscript_pixels.py" grey \
    "$work/custom-plate-${plate%%:*}.ps" 100,30 250,30 100,80 100,180 250,80 250,180
done
check custom-plate-named 0 '^\(Sea\) 4' -- grep -a '^(Sea) 4' "$work/custom-plate-Sea.ps"
# Overprinted black leaves the cyan under it on the cyan plate (a box, a
# line, text); black that does not overprint takes it out.
check convert-overprint 0 '' -- run convert "$root/modules/postframe/tests/data/overprint.eps" "$work/overprint.json"
check render-overprint-plates 0 '' -- run render "$work/overprint.json" "$work/overprint-plate.ps" --separations
# At the overprinted box, line, text and mask, and the box that knocks out.
for plate in "Cyan:0 0 0 0 255" "Black:0 0 0 0 0"; do
  check "overprint-plate-${plate%%:*}" 0 "^${plate#*:}$" -- py "$here/postscript_pixels.py" grey \
    "$work/overprint-plate-${plate%%:*}.ps" 70,130 200,130 27,40 170,40 240,30
done
check black-only-cyan-empty 0 '^0$' -- bash -c "grep -c 'lmepssave save' '$work/black-plate-Cyan.ps' || true"
check black-only-black-plate 0 '^\(Black\) 0' -- grep -a '^(Black) 0' "$work/black-plate-Black.ps"

# EPS export goes to the host's writer: the page with its EPSF object,
# which Ghostscript renders as it renders the embedded file there.
check export 0 '' -- run convert "$work/shapes-eps.json" "$work/out.eps"
check export-dsc 0 '^DSC EPSF' -- epstool --dump "$work/out.eps"
check export-no-preview 0 '^%!PS-Adobe-3.0 EPSF-3.0$' -- head -1 "$work/out.eps"
check export-reproduces 0 '^([0-9]|[1-9][0-9]|1[0-9][0-9]|200)$' \
  -- py "$here/postscript_pixels.py" page "$work/out.eps" "$work/shapes.eps" 0 0

# An EPS export while the host records becomes one file-export step with
# the writer's settings under their keys (its flag B set: no values A and
# B); the step played in a new run writes the same file again.
printf '[{"record": "start"}, {"menu": ["File", "Export..."]}, {"file": "%s"}, {"record": "stop"}]' \
  "$work/recorded.eps" >"$work/record.json"
check record-export 0 '^$' -- run play "$work/shapes-eps.json" "$work/record.json" "$work/record-out.json" \
  --record "$work/steps.json"
check recorded-step 0 '^1 mfil 26054 26924 36614=36621 36612=36629 36613=36625 36611=36618 36610=300 36605,36604$' \
  -- py -c 'import json, sys
steps = json.load(open(sys.argv[1]))
items = {i["key"]: i["value"] for i in steps[0]["descriptor"]}
flags = [k for k in (36605, 36615, 36616, 36604) if k in items and items[k] is not False]
print(len(steps), steps[0]["owner"], steps[0]["action"], items[36501],
      *(f"{k}={items[k]}" for k in (36614, 36612, 36613, 36611, 36610)), ",".join(map(str, flags)))' "$work/steps.json"
mv "$work/recorded.eps" "$work/first.eps"
printf '[{"replay": "%s"}]' "$work/steps.json" >"$work/replay.json"
check replay-export 0 '^$' -- run play "$work/shapes-eps.json" "$work/replay.json" "$work/replay-out.json"
check replay-same-file 0 '' -- bash -c "diff <(grep -av '^%%CreationDate' '$work/first.eps') \
  <(grep -av '^%%CreationDate' '$work/recorded.eps')"

# The same step with the writer's flag F set asks for a preview: a TIFF of
# the bounding box behind a DOS EPS header, the page as lumaro render draws it.
py - "$work/steps.json" "$work/steps-preview.json" <<'PY'
import json, sys
steps = json.load(open(sys.argv[1]))
for item in steps[0]["descriptor"]:
    if item["key"] == 36608:
        item["value"] = True
json.dump(steps, open(sys.argv[2], "w"))
PY
printf '[{"replay": "%s"}]' "$work/steps-preview.json" >"$work/replay-preview.json"
check replay-preview 0 '^$' -- run play "$work/shapes-eps.json" "$work/replay-preview.json" "$work/preview-out.json"
check preview-dos-tiff 0 $'^DSC EPSF DOSEPS\ndoseps: ps=30 [0-9]+ +wmf=0 0 +tiff=[0-9]+ [0-9]+$\n^preview type TIFF$' \
  -- epstool --dump "$work/recorded.eps"
# The sections where epstool finds them (its extraction stops at the
# embedded file's own page comments): the PostScript is the file without
# the preview, the TIFF an RGB picture of the bounding box.
read -r ps_at ps_length tiff_at tiff_length < <(epstool --dump "$work/recorded.eps" 2>/dev/null |
  sed -n 's/^doseps: ps=\([0-9]*\) \([0-9]*\) .*tiff=\([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p')
section() { tail -c +$(($2 + 1)) "$1" | head -c "$3"; }
check preview-postscript-same 0 '' -- bash -c "diff <(grep -av '^%%CreationDate' '$work/first.eps') \
  <($(declare -f section); section '$work/recorded.eps' $ps_at $ps_length | grep -av '^%%CreationDate')"
section "$work/recorded.eps" "$tiff_at" "$tiff_length" >"$work/preview.tif"
read -r left bottom right top < <(grep -a -m1 '^%%BoundingBox:' "$work/first.eps" | cut -d' ' -f2-)
check preview-tiff-box 0 $"^  Image Width: $((right - left)) Image Length: $((top - bottom))\$"$'\n^  Bits/Sample: 8$\n^  Samples/Pixel: 3$' \
  -- tiffinfo "$work/preview.tif"
check render-page 0 '' -- run render "$work/shapes-eps.json" "$work/page72.png"
convert "$work/page72.png" -crop "$((right - left))x$((top - bottom))+$left+$(($(identify -format %h "$work/page72.png") - top))" +repage "$work/page-box.png"
check preview-not-blank 0 '^0\.[0-9]+$' -- convert "$work/preview.tif" -colorspace gray -format '%[fx:mean]\n' info:
check preview-is-page 0 '^0$' -- bash -c "compare -metric AE -fuzz 25% '$work/preview.tif' '$work/page-box.png' null: 2>&1; echo"

# A DOS header that points past the end of the file is refused; nothing is written.
py - "$work/shapes.eps" "$work/lying.eps" <<'PY'
import struct, sys
body = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(struct.pack("<7IH", 0xC6D3D0C5, 32, len(body) * 2, 0, 0, 0, 0, 0xFFFF) + body)
PY
check lying 1 'lying\.eps: not recognised by its importer$' -- run convert "$work/lying.eps" "$work/lying.json"
check lying-no-output 0 '^absent$' -- bash -c "[ -e '$work/lying.json' ] && echo present || echo absent"
printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%Title: no box\n%%%%EndComments\n' >"$work/nobox.eps"
check no-box 1 'nobox\.eps: not recognised by its importer$' -- run convert "$work/nobox.eps" "$work/nobox.json"

# With every module loaded, as users run it.
use_all_modules
# EPS goes to postframe before the Import module's kit row.
check all-modules-reference 0 '^$' -- run convert "$work/shapes.eps" "$work/all-reference.json" --set 306=1
check all-modules-epsf-object 0 '"owner": "EGIN"' -- cat "$work/all-reference.json"
# Custom colours printed as process colours: no plate of their own, their
# CMYK shares on the process plates (the Sea image at full and half tint,
# Gold, the black bar over it, Sea at half tint and the bar over that).
check render-custom-as-process 0 '' -- run render "$work/custom.json" "$work/process-plate.ps" --separations \
  --custom-as-process
check custom-as-process-no-spot-plates 0 '^absent$' -- bash -c \
  "[ -e '$work/process-plate-Sea.ps' ] || [ -e '$work/process-plate-Gold.ps' ] && echo present || echo absent"
for plate in "Cyan:0 128 255 255 12[78] 255" "Magenta:255 255 204 255 255 255" "Yellow:179 217 0 255 217 255" \
  "Black:255 255 255 0 255 0"; do
  check "process-plate-${plate%%:*}" 0 "^${plate#*:}$" -- py "$here/postscript_pixels.py" grey \
    "$work/process-plate-${plate%%:*}.ps" 100,30 250,30 100,80 100,180 250,80 250,180
done
check custom-as-process-usage 2 'custom-as-process goes with --separations' -- \
  run render "$work/custom.json" "$work/lone.ps" --custom-as-process

# The fonts an EPSF object's PostScript needs and does not carry are named
# in the page's header; Ghostscript still prints the page.
printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 200 40\n%%%%DocumentFonts: DejaVuSans-Bold Unheard-Of\n%%%%EndComments\n/DejaVuSans-Bold findfont 20 scalefont setfont 5 10 moveto (Lumaro) show\n' \
  >"$work/fonts.eps"
check convert-fonts 0 '' -- run convert "$work/fonts.eps" "$work/fonts.json"
check render-fonts 0 '' -- run render "$work/fonts.json" "$work/fonts.ps"
check fonts-needed 0 '^%%DocumentNeededResources: font DejaVuSans-Bold$' -- \
  bash -c "sed -n '1,/^%%EndComments/p' '$work/fonts.ps' | grep -a '^%%DocumentNeededResources'"
check fonts-page-prints 0 '^%%HiResBoundingBox' -- gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$work/fonts.ps"

# A page shown as boxes: the EPS with a preview (its fill made red here) as
# its frame in black with no preview inside, or as its box in its red fill;
# another variant shows nothing.
check boxes-document 0 '' -- py -c 'import json, sys
doc = json.load(open(sys.argv[1]))
doc["inks"].append({"type": "solid", "name": "Red",
                    "color": {"model": "rgb ", "components": [65535, 0, 0, 0], "tint": 65535}})
[o for p in doc["pages"] for l in p["layers"] for o in l["objects"]][0]["fill"] = len(doc["inks"]) - 1
json.dump(doc, open(sys.argv[2], "w"))' "$work/shapes-dos-eps.json" "$work/boxes.json"
for kind in 4,2 4,9 4,5; do
  check "render-boxes-$kind" 0 '' -- run render "$work/boxes.json" "$work/boxes-$kind.png" --render-kind "$kind"
done
check boxes-shown 0 '^framed filled blank$' -- py - "$work" <<'PY'
import json, sys
import numpy as np
from PIL import Image
work = sys.argv[1]
doc = json.load(open(work + "/boxes.json"))
top, left, bottom, right = [o for p in doc["pages"] for l in p["layers"] for o in l["objects"]][0]["frame"]
def read(kind):
    rgb = np.asarray(Image.open("%s/boxes-%s.png" % (work, kind)).convert("RGB"), dtype=int)
    t, l, b, r = int(round(top)), int(round(left)), int(round(bottom)), int(round(right))
    inside = rgb[t + 3:b - 3, l + 3:r - 3].reshape(-1, 3)
    edge = np.concatenate([rgb[t, l:r], rgb[b - 1, l:r], rgb[t:b, l], rgb[t:b, r - 1]])
    return inside, edge
white = lambda pixels: (pixels > 250).all()
inside, edge = read("4,2")
framed = (edge.max(axis=1) < 128).mean() > 0.9 and white(inside)
inside, edge = read("4,9")
filled = (inside == [255, 0, 0]).all()
inside, edge = read("4,5")
blank = white(inside) and white(edge)
print("framed" if framed else "unframed", "filled" if filled else "unfilled", "blank" if blank else "drawn")
PY
check render-kind-usage 2 'render-kind needs a kind and a variant' -- \
  run render "$work/boxes.json" "$work/lone.png" --render-kind 4
finish
