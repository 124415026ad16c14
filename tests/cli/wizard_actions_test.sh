#!/usr/bin/env bash
# lumaro play with the two wizards' own actions, every module loaded as users
# run them. Document Setup makes a document of three pages of size 7 with
# margins of 36 points and two column guides; Save to Web writes the selected
# paint objects as a numbered JPEG series (read back by Pillow), the
# document as web pages or its current page as one (checked by tidy); bad
# series names, no selection and a cancelled folder write nothing.
# usage: wizard_actions_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/guidedsteps.LMT" ] || ! command -v convert >/dev/null || ! command -v tidy >/dev/null ||
  ! /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  skip wizard_actions "the guidedsteps module, ImageMagick, tidy or Pillow is missing"
  exit 0
fi
use_all_modules
mkdir -p "$work/program"
cp -r "$root/modules/guidedsteps/tests/data/Actions" "$work/program/Wizards"
play() {
  local settings=()
  if [ "$1" = --settings ]; then
    settings=(--settings "$2")
    shift 2
  fi
  timeout 120 "$lumaro" --quiet --modules "$modules" --program-folder "$work/program" "${settings[@]}" play "$@"
}

# Three paint objects of flat colours and a rectangle, one document.
convert -size 20x10 'xc:rgb(200,40,40)' PNG24:"$work/r.png"
convert -size 16x12 'xc:rgb(40,180,60)' PNG24:"$work/g.png"
convert -size 9x7 'xc:rgb(30,50,210)' PNG24:"$work/b.png"
for c in r g b; do run convert "$work/$c.png" "$work/$c.json" || fail "convert $c.png"; done
/usr/bin/python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
doc = json.load(open(f"{work}/r.json"))
objects = doc["pages"][-1]["layers"][0]["objects"]
for c in "gb":
    objects.append(json.load(open(f"{work}/{c}.json"))["pages"][-1]["layers"][0]["objects"][0])
# A rectangle between them: selected, but no paint object.
objects.insert(1, {"kind": 4, "bounds": [0, 0, 30, 30], "frame": [0, 0, 30, 30]})
json.dump(doc, open(f"{work}/three.json", "w"))
PY

# Document Setup: pages, page size 7, margins of half an inch, two columns,
# three pages, the header "Draft" with page numbers.
cat >"$work/docsetup.json" <<'SCRIPT'
[{"menu": [1024, "Wizards..."]}, {"dialog": [100, 1]}, {"dialog": [1]},
 {"dialog": [201]}, {"dialog": [1]},
 {"dialog": [201]}, {"dialog": [300, 8]}, {"dialog": [301, "0.5"]}, {"dialog": [302, "2"]}, {"dialog": [304, "3"]},
 {"dialog": [1]}, {"dialog": [300, "Draft"]}, {"dialog": [301, 0]}, {"dialog": [103]}]
SCRIPT
check docsetup 0 '' -- play --settings "$work/settings" "$work/r.json" "$work/docsetup.json" "$work/setup.json"
# The next run starts from those answers: Next, Next and Finish make the same pages.
cat >"$work/again.json" <<'SCRIPT'
[{"menu": [1024, "Wizards..."]}, {"dialog": [100, 1]}, {"dialog": [1]}, {"dialog": [1]}, {"dialog": [1]},
 {"dialog": [103]}]
SCRIPT
check docsetup-again 0 '' -- play --settings "$work/settings" "$work/g.json" "$work/again.json" "$work/again-out.json"
check docsetup-again-presets 0 '^pages \[729.0, 1032.0\] \[36.0, 36.0, 36.0, 36.0\] 3 Draft 3$' -- /usr/bin/python3 -c "
import json, sys
doc = json.load(open(sys.argv[1]))
d = doc['document']
header = [o['content']['chars'] for l in doc['pages'][2]['layers'] for o in l['objects'] if o.get('name') == 'Header']
print(d['layout'], d['pageSize'], d['margins'], len(doc['pages']), *header)" "$work/again-out.json"
check docsetup-document 0 '^ok$' -- /usr/bin/python3 - "$work/setup.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
d = doc["document"]
assert d["layout"] == "pages", d["layout"]
assert d["pageSize"] == [729, 1032], d["pageSize"]
assert d["margins"] == [36, 36, 36, 36], d["margins"]
assert len(doc["pages"]) == 3, len(doc["pages"])
for page in doc["pages"]:
    sections = [o["sections"]["list"] for l in page["layers"] for o in l["objects"] if o.get("owner") == "LMsc"]
    assert len(sections) == 1 and len(sections[0]) == 1, sections
    (a0, a1, _), (b0, b1, _) = sections[0][0]["columns"]
    # 729 less two margins of 36 and a gap of 18, in two.
    assert abs((a1 - a0) - 319.5) < 0.01 and abs((b1 - b0) - 319.5) < 0.01 and abs(b0 - a1 - 18) < 0.01
print("ok")
PY
# The header tool keeps the record it was handed with each page's header:
# byte for byte the record of the field offsets, page 2 numbered 2.
check header-record 0 '^ok$' -- /usr/bin/python3 - "$work/setup.json" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
want = struct.pack("<256s256s32s32siiBB2xii", b"Draft", b"", b"Arial", b"Arial", 8, 8, 2, 0, 0, 0)
assert len(want) == 596
kept = [base64.b64decode(t["data"]) for l in doc["pages"][1]["layers"] for o in l["objects"]
        for t in o.get("tagged", []) if o.get("name") == "Header"]
assert kept == [want], kept
print("ok")
PY
check header-shown 0 '' -- run convert "$work/setup.json" "$work/setup.pdf"
check header-text 0 '^Draft 1 Draft 2 Draft 3 $' -- bash -c "pdftotext '$work/setup.pdf' - | tr -s '\\n\\f' ' '"

# Drawing sheets with a drawing scale of 2 in feet.
cat >"$work/scale.json" <<'SCRIPT'
[{"menu": [1024, "Wizards..."]}, {"dialog": [100, 1]}, {"dialog": [1]},
 {"dialog": [200]}, {"dialog": [1]}, {"dialog": [200]}, {"dialog": [1]},
 {"dialog": [201]}, {"dialog": [304, "2"]}, {"dialog": [103]}]
SCRIPT
check scale 0 '' -- play "$work/r.json" "$work/scale.json" "$work/scale-out.json"
check scale-document 0 '^sheets \[\{"name": "ft", "origin": \[0.0, 0.0\], "scale": \[2.0, 1.0\]\}\]$' -- /usr/bin/python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))['document']
print(d['layout'], json.dumps(d['drawingScales']))" "$work/scale-out.json"

# Save to Web: the four selected objects as the series "web"; the rectangle
# takes no number.
select='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1", "/pages/0/layers/0/objects/2",
 "/pages/0/layers/0/objects/3"]}'
series() {  # NAME FOLDER-ANSWER...
  local name=$1
  shift
  printf '[%s, {"menu": [1024, "Wizards..."]}, {"dialog": [100, 2]}, {"dialog": [1]},' "$select"
  printf ' {"dialog": [1]}, {"dialog": [202]}, {"dialog": [1]}, {"dialog": [200]}, {"dialog": [300, "%s"]}, {"dialog": [103]}' "$name"
  local answer
  for answer in "$@"; do printf ', %s' "$answer"; done
  printf ']\n'
}
mkdir -p "$work/web" "$work/pct" "$work/bad"
series web "{\"file\": \"$work/web\"}" >"$work/web.json"
check series 0 '' -- play "$work/three.json" "$work/web.json" "$work/web-out.json"
check series-files 0 '^web1.jpg web2.jpg web3.jpg $' -- bash -c "cd '$work/web' && printf '%s ' *"
check series-pictures 0 '^ok$' -- /usr/bin/python3 - "$work/web" <<'PY'
import sys
from PIL import Image
want = [((20, 10), (200, 40, 40)), ((16, 12), (40, 180, 60)), ((9, 7), (30, 50, 210))]
for i, (size, colour) in enumerate(want, 1):
    image = Image.open(f"{sys.argv[1]}/web{i}.jpg")
    assert image.format == "JPEG" and image.size == size, (i, image.format, image.size)
    worst = max(abs(a - b) for pixel in image.convert("RGB").getdata() for a, b in zip(pixel, colour))
    assert worst <= 3, (i, worst)
print("ok")
PY
# The first image's Export Preview sets the series' settings: quality 30
# for all three; its Cancel ends the series with no file and no message.
mkdir -p "$work/q30" "$work/none"
series web "{\"file\": \"$work/q30\"}" '{"dialog": [140, "30"]}' '{"dialog": [1]}' >"$work/q30.json"
check series-preview 0 '' -- play "$work/three.json" "$work/q30.json" "$work/q30-out.json"
check series-preview-coarser 0 '^coarser coarser coarser $' -- bash -c "for i in 1 2 3; do
  [ \$(identify -format %Q '$work/q30/web'\$i.jpg) -lt \$(identify -format %Q '$work/web/web'\$i.jpg) ] && printf 'coarser '; done"
series web "{\"file\": \"$work/none\"}" '{"dialog": [2]}' >"$work/none.json"
check series-preview-cancel 0 '^$' -- play "$work/three.json" "$work/none.json" "$work/none-out.json"
check series-preview-cancel-no-files 0 '^$' -- ls -A "$work/none"
# A CMYK paint object goes as RGB, as the host draws it: the JPEG matches
# lumaro render of the object within 3 levels.
convert -size 8x6 'xc:rgb(200,40,40)' -colorspace CMYK "$work/cmyk.tif"
run convert "$work/cmyk.tif" "$work/cmyk.json" || fail "convert cmyk.tif"
run render "$work/cmyk.json" "$work/cmyk-page.png" --dpi 72 || fail "render cmyk.json"
mkdir -p "$work/cmyk"
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": [1024, "Wizards..."]}, {"dialog": [100, 2]},
 {"dialog": [1]}, {"dialog": [1]}, {"dialog": [202]}, {"dialog": [1]}, {"dialog": [200]}, {"dialog": [300, "c"]},
 {"dialog": [103]}, {"file": "%s/cmyk"}]\n' "$work" >"$work/cmyk-web.json"
check cmyk 0 '' -- play "$work/cmyk.json" "$work/cmyk-web.json" "$work/cmyk-out.json"
check cmyk-matches-render 0 '^ok$' -- /usr/bin/python3 - "$work/cmyk/c1.jpg" "$work/cmyk-page.png" <<'PY'
import sys
from PIL import Image, ImageChops
jpeg = Image.open(sys.argv[1])
assert jpeg.format == "JPEG" and jpeg.mode == "RGB" and jpeg.size == (8, 6), (jpeg.format, jpeg.mode, jpeg.size)
drawn = Image.open(sys.argv[2]).convert("RGB").crop((0, 0, 8, 6))
worst = max(high for _, high in ImageChops.difference(jpeg, drawn).getextrema())
assert worst <= 3, worst
print("ok")
PY
# Running it again replaces the series.
check series-again 0 '' -- play "$work/three.json" "$work/web.json" "$work/web-out.json"
check series-again-files 0 '^web1.jpg web2.jpg web3.jpg $' -- bash -c "cd '$work/web' && printf '%s ' *"
series '50%s%n' "{\"file\": \"$work/pct\"}" >"$work/pct.json"
check percent 0 '' -- play "$work/three.json" "$work/pct.json" "$work/pct-out.json"
check percent-files 0 '^50%s%n1.jpg 50%s%n2.jpg 50%s%n3.jpg $' -- bash -c "cd '$work/pct' && printf '%s ' *"
# A name with a separator, "..", or 300 characters is refused with the
# alert of an empty name; nothing is written anywhere.
refused='Could not save the image series because no name was specified.'
for name in '../up' 'a/b' '..' "$(head -c 300 /dev/zero | tr '\0' x)"; do
  series "$name" "{\"file\": \"$work/bad\"}" '{"alert": 1}' >"$work/bad.json"
  check "bad-name-${#name}" 0 '' -- play "$work/three.json" "$work/bad.json" "$work/bad-out.json"
done
check bad-names-write-nothing 0 '^$' -- bash -c "ls -A '$work/bad'; find '$work' -maxdepth 1 -name 'up*'"
# A file of the series that cannot be written (a folder is in its place)
# stops the series with one line; the file before it stays, none after it
# is written.
rm -rf "$work/web"/* && mkdir "$work/web/web2.jpg"
check series-stops 0 '^lumaro: .*Could not save the image web2.jpg: [a-z].* \(error -?[0-9]+\)\.$' -- \
  play "$work/three.json" "$work/web.json" "$work/stop-out.json"
check series-stops-files 0 '^web1.jpg web2.jpg $' -- bash -c "cd '$work/web' && printf '%s ' * && test -d web2.jpg"
rmdir "$work/web/web2.jpg"
# One file each: the user names every one.
mkdir -p "$work/each"
printf '[%s, {"menu": [1024, "Wizards..."]}, {"dialog": [100, 2]}, {"dialog": [1]}, {"dialog": [1]},
 {"dialog": [202]}, {"dialog": [1]}, {"dialog": [201]}, {"dialog": [103]},
 {"file": "%s/each/a.jpg"}, {"file": "%s/each/b.jpg"}, {"file": "%s/each/c.jpg"}]\n' \
  "$select" "$work" "$work" "$work" >"$work/each.json"
check each 0 '' -- play "$work/three.json" "$work/each.json" "$work/each-out.json"
check each-files 0 '^a.jpg:20x10 b.jpg:16x12 c.jpg:9x7 $' -- bash -c "cd '$work/each' && for f in *; do printf '%s:%s ' \$f \$(identify -format '%wx%h' \$f); done"
# A cancelled folder dialog exports nothing.
series web >"$work/cancel.json"
rm -rf "$work/web"/*
check cancelled-folder 0 '' -- play "$work/three.json" "$work/cancel.json" "$work/cancel-out.json"
check cancelled-writes-nothing 0 '^$' -- ls -A "$work/web"
# Without the raster module's JPEG writer: one line, nothing exported.
use_modules guidedsteps
series web >"$work/nojpeg.json"
check no-jpeg-writer 0 'Could not save the images because the JPEG export is not available.$' -- \
  play "$work/three.json" "$work/nojpeg.json" "$work/nojpeg-out.json"
check no-jpeg-writes-nothing 0 '^$' -- ls -A "$work/web"
use_all_modules
# No selection, from File > Save To Web...: the alert says so and the page
# stays (its branches can still be chosen).
cat >"$work/none.json" <<'SCRIPT'
[{"menu": [1024, "Save To Web..."]}, {"dialog": [1]}, {"dialog": [202]}, {"dialog": [1]}, {"alert": 1},
 {"dialog": [201]}, {"dialog": [2]}]
SCRIPT
check no-selection 0 '^lumaro: .*: No objects are selected in the Lumaro document\. Before you choose Save to Web, select the objects you want to save as web images\. You can click Cancel and select objects in your document now\.$' -- \
  play "$work/three.json" "$work/none.json" "$work/none-out.json"

# The web page through the HTML export.
cat >"$work/page.json" <<SCRIPT
[{"menu": [1024, "Wizards..."]}, {"dialog": [100, 2]}, {"dialog": [1]},
 {"dialog": [1]}, {"dialog": [200]}, {"dialog": [1]}, {"dialog": [103]},
 {"file": "$work/html/page.htm"}]
SCRIPT
mkdir -p "$work/html"
check page 0 '' -- play "$sample" "$work/page.json" "$work/page-out.json"
check page-tidy 0 '^ok$' -- bash -c "
  set -e; n=0
  for f in \$(find '$work/html' -name '*.htm'); do tidy -q -e \"\$f\" 2>&1 | grep -q 'Error:' && exit 1; n=\$((n+1)); done
  test \$n -gt 0
  for src in \$(grep -rhoE 'src=\"[^\"]+\"' '$work/html' | sed 's/src=\"//; s/\"\$//; s|^\\./||' | sort -u); do
    find '$work/html' -path \"*\$src\" | grep -q . || exit 1
  done
  echo ok"
# The current page alone: one page at the chosen name, with its images, and
# not the document's pages beside it.
sed 's/\[200\]/[201]/; s|html/page.htm|one/page.htm|' "$work/page.json" >"$work/one.json"
mkdir -p "$work/one"
check current-page 0 '' -- play "$sample" "$work/one.json" "$work/one-out.json"
check current-page-files 0 '^page.htm page_res$' -- bash -c "cd '$work/one' && echo \$(ls)"
check current-page-tidy 0 '^ok$' -- bash -c "
  set -e
  if tidy -q -e '$work/one/page.htm' 2>&1 | grep -q 'Error:'; then exit 1; fi
  n=0
  for src in \$(grep -oE 'src=\"[^\"]+\"' '$work/one/page.htm' | sed 's/src=\"//; s/\"\$//' | sort -u); do
    test -s '$work/one/'\"\$src\"; n=\$((n+1))
  done
  test \$n -gt 0
  echo ok"
finish
