#!/usr/bin/env bash
# A black box given a left-to-right transparency over a red ground goes into
# the PDF through a luminosity soft mask: qpdf finds the state that sets it
# and its group, and poppler and Ghostscript both draw the box fading from
# red to black as the host's own render does (drawn opaque, the box's 20000
# pixels would all be black).
# usage: pdf_soft_mask_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
for tool in qpdf pdftoppm gs; do
  if ! command -v "$tool" >/dev/null; then
    skip pdf-soft-mask "$tool is not installed"
    exit 0
  fi
done
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_transparency_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
printf '[{"select": ["/pages/0/layers/0/objects/1"]}, {"menu": ["Edit", "Directional Transparency"]}]\n' \
  >"$work/give.json"
check play-give 0 '^$' -- run play "$work/in.json" "$work/give.json" "$work/out.json"
check render 0 '^$' -- run render "$work/out.json" "$work/host.png"
check pdf 0 '^$' -- run convert "$work/out.json" "$work/out.pdf"
check qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/out.pdf"
check version 0 '^PDF version: +1\.4$' -- pdfinfo "$work/out.pdf"

# The page's state holds a soft mask read by luminosity whose group is a
# transparency group form; the page's contents set the state once.
check structure 0 '^SM1 Luminosity Form Transparency gs 1$' -- /usr/bin/python3 -c 'import json, re, subprocess, sys
pdf = sys.argv[1]
doc = json.loads(subprocess.run(["qpdf", "--json", "--json-stream-data=none", pdf],
                                capture_output=True, check=True).stdout)
objects = {k.split(":", 1)[1]: v for d in doc["qpdf"][1:] for k, v in d.items() if k.startswith("obj:")}
def dict_of(v):  # a dictionary, direct or through its reference; a stream gives its dictionary
    if isinstance(v, str) and v.endswith(" R"):
        v = objects[v]
        v = v["stream"]["dict"] if "stream" in v else v["value"]
    return v
page = next(dict_of(k) for k, o in objects.items() if o.get("value", {}).get("/Type") == "/Page")
states = dict_of(dict_of(page["/Resources"])["/ExtGState"])
name, state = next((n, dict_of(s)) for n, s in states.items() if "/SMask" in dict_of(s))
mask = dict_of(state["/SMask"])
group = dict_of(mask["/G"])
contents = subprocess.run(["qpdf", "--show-object=" + page["/Contents"].split()[0], "--filtered-stream-data", pdf],
                          capture_output=True, check=True).stdout.decode("latin-1")
print(name[1:], mask["/S"][1:], group["/Subtype"][1:], dict_of(group["/Group"])["/S"][1:], "gs",
      len(re.findall(re.escape(name) + r"\s+gs", contents)))' "$work/out.pdf"

# The box (x 100-300, y 100-200) in poppler's and Ghostscript's pictures
# against the host's render: every pixel within 3 % of the range, and the
# left edge red, the right edge black. The mask is drawn as abutting grey
# bands, so poppler draws without smoothing: smoothed, each seam between two
# bands lets a little of the backdrop through.
close() {  # close PICTURE
  /usr/bin/python3 -c 'import sys
import numpy as np
from PIL import Image
host = np.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=int)[100:200, 100:300]
pdf = np.asarray(Image.open(sys.argv[2]).convert("RGB"), dtype=int)[100:200, 100:300]
worst = int(np.abs(host - pdf).max())
print("left", *pdf[50, 1], "right", *pdf[50, 198], "worst", worst)
sys.exit(0 if worst <= 8 else 1)' "$work/host.png" "$1"
}
check poppler 0 '' -- pdftoppm -r 72 -aaVector no -f 1 -l 1 -singlefile -png "$work/out.pdf" "$work/poppler"
check poppler-fades 0 '^left 2[45][0-9] [0-9] [0-9] right [0-9] 0 0 worst [0-8]$' -- close "$work/poppler.png"
check ghostscript 0 '' -- gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dFirstPage=1 -dLastPage=1 \
  -sOutputFile="$work/gs.png" "$work/out.pdf"
check ghostscript-fades 0 '^left 2[45][0-9] [0-9] [0-9] right [0-9] 0 0 worst [0-8]$' -- close "$work/gs.png"
finish
