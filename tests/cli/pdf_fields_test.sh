#!/usr/bin/env bash
# Text objects marked as form fields become the PDF form's text fields:
# qpdf reads each field's name, value, flags, alignment and rectangle and
# the form's one shared appearance; pdftotext finds each text once (a
# field's text is not also on the page), and poppler draws the fields'
# values where the host places them.
# usage: pdf_fields_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
for tool in qpdf pdftotext pdftoppm; do
  if ! command -v "$tool" >/dev/null; then
    skip pdf-fields "$tool is not installed"
    exit 0
  fi
done
use_all_modules
python=/usr/bin/python3

check fixture 0 '' -- "$python" "$here/pdf_fields_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/fields.json" "$work/in.json"
check pdf 0 '^$' -- run convert "$work/in.json" "$work/fields.pdf"
check qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/fields.pdf"

# name, value, flags, quadding, rectangle, and whether the widget has a DA
# of its own; then the form's DA. Values other than printable ASCII are
# UTF-16 in the file (qpdf gives every text as "u:" and its UTF-8).
fields() {
  "$python" -c 'import json, subprocess, sys
doc = json.loads(subprocess.run(["qpdf", "--json", "--json-key=acroform", "--json-key=qpdf", sys.argv[1]],
                                capture_output=True, check=True).stdout)
objects = {k[4:]: v.get("value") for k, v in doc["qpdf"][1].items()}
raw = open(sys.argv[1], "rb").read()
for f in doc["acroform"]["fields"]:
    w = objects[f["object"]]
    print(f["fullname"], f["value"], f["fieldflags"], f["quadding"], *w["/Rect"], "/DA" in w)
form = next(v for v in objects.values() if isinstance(v, dict) and "/Fields" in v)
print("form", form["/DA"], form["/NeedAppearances"])' "$1"
}
check fields 0 '^name u:Ada Lovelace 4096 2 50 670 250 700 False$
^pin None 8192 0 50 637 250 652 False$
^notes u:Dear Ada 4096 1 50 500 250 600 False$
^blank None 0 0 50 460 250 480 False$
^town u:Zürich 0 0 50 420 250 440 False$
^Tf-06 u:tab.bed 0 0 50 380 250 400 False$
^form u:/Helv 12 Tf 0 0 1 rg True$' -- fields "$work/fields.pdf"
# Plain ASCII stays 8-bit; the accented and the tabbed values are UTF-16.
check wide-values 0 '^2$' -- bash -c 'qpdf --qdf --object-streams=disable "$1" - | grep -ac "/V <feff"' _ \
  "$work/fields.pdf"

check text-once 0 '^Ada Lovelace 1 Dear Ada 1 Plain words 1$' -- "$python" -c 'import subprocess, sys
t = subprocess.run(["pdftotext", sys.argv[1], "-"], capture_output=True, text=True, check=True).stdout
print(*(f"{w} {t.count(w)}" for w in ("Ada Lovelace", "Dear Ada", "Plain words")))' "$work/fields.pdf"

# poppler's picture: blue text in the right-aligned field's right half and
# about the middle of the centred one.
check poppler 0 '' -- pdftoppm -r 72 -singlefile -png "$work/fields.pdf" "$work/page"
check appearances 0 '^right yes centre yes$' -- "$python" -c 'import sys
import numpy as np
from PIL import Image
im = np.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=int)
def mean_x(top, bottom):
    part = im[top:bottom, 50:250]
    ys, xs = np.nonzero((part[..., 2] > 150) & (part[..., 0] < 120))
    return 50 + xs.mean() if len(xs) > 20 else 0
right, centre = mean_x(100, 130), mean_x(200, 300)
print("right", "yes" if right > 170 else right, "centre", "yes" if 130 < centre < 170 else centre)' "$work/page.png"
finish
