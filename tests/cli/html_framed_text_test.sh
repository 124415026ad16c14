#!/usr/bin/env bash
# Text that flows through linked frames, exported as HTML: each paragraph is
# a box of its own at its first line, and a paragraph's lead-in a box of its
# width with the rest of the paragraph beside it, in positioned boxes and in
# table layout. xmllint reads the boxes back; every page passes tidy.
# usage: html_framed_text_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if ! command -v tidy >/dev/null; then
  skip html-framed-text "tidy is not installed"
  exit 0
fi
/usr/bin/python3 - "$sample" "$work/framed.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
page = doc["pages"][2]
text = page["layers"][0]["objects"][0]
content = text["content"]
content["chars"] = "Alpha beta\rGamma"
content["flags"] = 2  # one frame of a story
content["formats"][0].update({"alignment": 0, "dropCap": 30 << 16, "dropCapSize": [1, 2]})
page["layers"] = [page["layers"][0]]
page["layers"][0]["objects"] = [text]
doc["pages"] = [page]
json.dump(doc, open(sys.argv[2], "w"))
PY
use_all_modules
for mode in 1 2; do
  check "framed-export-$mode" 0 '^$' -- run convert "$work/framed.json" "$work/framed$mode.htm" \
    --set iExportMode=$mode --set bSeparatePages=0
  check "framed-tidy-$mode" 0 '' -- tidy -q -e "$work/framed$mode/framed$mode.htm"
  check "framed-xmllint-$mode" 0 '' -- xmllint --html --noout "$work/framed$mode/framed$mode.htm"
done
page=$work/framed2/framed2.htm
# The lead-in "A", the rest of its paragraph, the next paragraph: three boxes.
check framed-boxes 0 '^A\|lpha beta\|Gamma$' -- xmllint --html --xpath \
  'concat(normalize-space(//div[@class="LmObject"][1]), "|", normalize-space(//div[@class="LmObject"][2]), "|",
          normalize-space(//div[@class="LmObject"][3]))' "$page"
# The lead-in at the frame's left edge, 30 pixels wide; the rest 30 pixels
# to the right of it, on the same line.
check framed-lead-in 0 '^left: 72px; top: 72px; width: 30px;
^\|left: 102px; top: 72px;' -- bash -c \
  'for n in 1 2; do xmllint --html --xpath "string(//div[@class=\"LmObject\"][$n]/@style)" "$1" |
     sed "s/^position: absolute; //"; printf "|"; done' _ "$page"
check framed-cells 0 '^3$' -- xmllint --html --xpath 'count(//td[@valign="top"])' "$work/framed1/framed1.htm"
finish
