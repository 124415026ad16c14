#!/usr/bin/env bash
# Document Setup through `lumaro play`, every module loaded: in the pages
# sample, Inches, then "A4" from the size list, margins of 1.0 inch, a
# paper colour and Facing Pages (confirmed), OK. Python reads the document:
# an A4 page of 595 x 842 points, facing pages, 72-point margins and the
# colour; ImageMagick's identify reads the rendered page as 595 x 842 pixels
# at 72 dpi and pdfinfo the PDF's page size. Undo gives the sample's setup
# back. "From Printer" takes the --printer-page paper and is remembered, and
# follows the printer when its paper changes later; a
# sheet document offers seven units, a pages document six; Centimeters
# show the sizes converted as Python converts them. Answering No to the
# confirmation changes nothing; a width beyond the inch field's limit and
# a height with letters keep the last good values.
# usage: layout_document_setup_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
open='{"menu": ["Grids", "Document Setup..."]}'
cat >"$work/setup.json" <<JSON
[$open,
 {"dialog": [410, "Inches"]}, {"dialog": [411, "A4 (8.3 X 11.7)"]},
 {"dialog": [419, 1.0]}, {"dialog": [420, 1.0]}, {"dialog": [417, 1.0]}, {"dialog": [418, 1.0]},
 {"dialog": [512, 16773344]}, {"dialog": [434]}, {"dialog": [1]}, {"alert": 1}]
JSON
check play-setup 0 '^lumaro: [^ ]*setup.json: Changing to a facing page document is permanent. Are you sure\?$' -- run --snapshot "$work/shots" play "$sample" "$work/setup.json" "$work/out.json"
setup='
import json, sys
d = json.load(open(sys.argv[1]))["document"]
c = d["color"]["components"]
print(d["pageSize"], d["facingPages"], d["margins"], [round(v / 257) for v in c[:3]])'
size='
import json, sys
print(json.load(open(sys.argv[1]))["document"]["pageSize"])'
check document-is-a4 0 '^\[595(\.0)?, 842(\.0)?\] 2 \[72(\.0)?, 72(\.0)?, 72(\.0)?, 72(\.0)?\] \[255, 240, 224\]$' \
  -- "$python" -c "$setup" "$work/out.json"
check render-a4 0 '^$' -- run render "$work/out.json" "$work/page.png"
check png-is-a4 0 '^595x842$' -- /usr/bin/identify -format '%wx%h\n' "$work/page.png"
check convert-a4 0 '' -- run convert "$work/out.json" "$work/out.pdf"
check pdf-is-a4 0 '^Page size: +595 x 842 pts' -- /usr/bin/pdfinfo "$work/out.pdf"
units='
import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*-325.json")):
    items = {i["id"]: i for i in json.load(open(path))["items"]}
    print(items[410]["entries"], items[411]["entries"][int(items[411]["value"]) - 1], items[415]["range"],
          items[415]["enabled"])'
check six-units-and-limits 0 "^\['Inches', 'Points', 'Centimeters', 'Picas', 'Pixels', 'Ruler Units'\] US Letter \(8.5 X 11.0\) \[0.1, 455.0\] False$" \
  -- "$python" -c "$units" "$work/shots"

# Centimeters chosen and kept: the dialog opens in them again, its fields
# and labels converted as Python converts them (1 cm = 72 / 2.54 points).
cat >"$work/cm.json" <<JSON
[$open, {"dialog": [410, "Centimeters"]}, {"dialog": [1]}, $open, {"dialog": [2]}]
JSON
check play-cm 0 '^$' -- run --snapshot "$work/cm-shots" play "$sample" "$work/cm.json" "$work/cm-out.json"
cm='
import glob, json, sys
path = sorted(glob.glob(sys.argv[1] + "/*-325.json"))[-1]
items = {i["id"]: i for i in json.load(open(path))["items"]}
cm = 72 / 2.54
width, height = 612 / cm, 792 / cm
label = "US Letter (%.1f X %.1f)" % (width, height)
print(abs(items[415]["value"] - width) < 5e-4, abs(items[416]["value"] - height) < 5e-4,
      items[411]["entries"][0] == label, abs(items[419]["value"] - 36 / cm) < 5e-4, label)'
check cm-conversions 0 '^True True True True US Letter \(21.6 X 27.9\)$' -- "$python" -c "$cm" "$work/cm-shots"

# "From Printer" takes the stand-in printer's paper (--printer-page), and
# the document remembers the choice: it opens on "From Printer" again.
cat >"$work/printer.json" <<JSON
[$open, {"dialog": [411, "From Printer"]}, {"dialog": [1]}, $open, {"dialog": [2]}]
JSON
check play-printer 0 '^$' -- run --printer-page 500x700 --snapshot "$work/printer-shots" \
  play "$sample" "$work/printer.json" "$work/printer-out.json"
check printer-size 0 '^\[500(\.0)?, 700(\.0)?\]$' -- "$python" -c "$size" "$work/printer-out.json"
chosen='
import glob, json, sys
path = sorted(glob.glob(sys.argv[1] + "/*-325.json"))[-1]
items = {i["id"]: i for i in json.load(open(path))["items"]}
print(items[411]["entries"][int(items[411]["value"]) - 1], items[415]["enabled"])'
check printer-remembered 0 '^From Printer False$' -- "$python" -c "$chosen" "$work/printer-shots"

# Other paper chosen for the printer later: the page that follows the
# printer takes the new paper, a page of a listed size keeps its own.
cat >"$work/repaper.json" <<JSON
[$open, {"dialog": [411, "From Printer"]}, {"dialog": [1]}, {"printer": [560, 760]}]
JSON
check play-repaper 0 '^$' -- run --printer-page 500x700 play "$sample" "$work/repaper.json" "$work/repaper-out.json"
check page-follows-printer 0 '^\[560(\.0)?, 760(\.0)?\]$' -- "$python" -c "$size" "$work/repaper-out.json"
echo '[{"printer": [560, 760]}]' >"$work/listed.json"
check play-listed 0 '^$' -- run play "$sample" "$work/listed.json" "$work/listed-out.json"
check listed-size-kept 0 '^\[612(\.0)?, 792(\.0)?\]$' -- "$python" -c "$size" "$work/listed-out.json"

# A sheet document offers seven units, Printer Pages among them.
echo "[$open, {\"dialog\": [2]}]" >"$work/look.json"
check play-sheets 0 '^$' -- run --snapshot "$work/sheet-shots" play "$root/samples/styled-text.json" "$work/look.json" \
  "$work/sheet-out.json"
check seven-units 0 "^\['Inches', 'Points', 'Centimeters', 'Picas', 'Pixels', 'Printer Pages', 'Ruler Units'\]" \
  -- "$python" -c "$units" "$work/sheet-shots"

cat >"$work/undo.json" <<JSON
[$open,
 {"dialog": [410, "Inches"]}, {"dialog": [411, "A4 (8.3 X 11.7)"]}, {"dialog": [434]}, {"dialog": [1]}, {"alert": 1},
 {"menu": ["Edit", "Undo"]}]
JSON
check play-undo 0 '^lumaro: [^ ]*undo.json: Changing to a facing page document is permanent. Are you sure\?$' -- run play "$sample" "$work/undo.json" "$work/undone.json"
same='
import json, sys
a, b = (json.load(open(f))["document"] for f in sys.argv[1:3])
print([k for k in ("pageSize", "facingPages", "margins", "color") if a[k] != b[k]])'
check undo-gives-setup-back 0 '^\[\]$' -- "$python" -c "$same" "$sample" "$work/undone.json"

cat >"$work/no.json" <<JSON
[$open, {"dialog": [434]}, {"dialog": [1]}, {"alert": 2}]
JSON
check play-no 0 '^lumaro: [^ ]*no.json: Changing to a facing page document is permanent. Are you sure\?$' -- run play "$sample" "$work/no.json" "$work/no-out.json"
check no-changes-nothing 0 '^\[\]$' -- "$python" -c "$same" "$sample" "$work/no-out.json"

cat >"$work/typed.json" <<JSON
[$open, {"dialog": [410, "Inches"]}, {"dialog": [411, "Custom"]},
 {"dialog": [415, 9.0]}, {"dialog": [415, 456.0]}, {"dialog": [416, "x12"]}, {"dialog": [1]}]
JSON
check play-typed 0 '' -- run play "$sample" "$work/typed.json" "$work/typed-out.json"
check typed-width-kept 0 '^\[648(\.0)?, 792(\.0)?\]$' -- "$python" -c "$size" "$work/typed-out.json"
finish
