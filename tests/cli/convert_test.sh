#!/usr/bin/env bash
# lumaro convert on host documents: round trips byte for byte, one-line
# errors naming the JSON path, nothing half-written.
# usage: convert_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
# Host documents need no module.
use_modules

cat > "$work/small.json" <<'JSON'
{"format": "lumaro-document", "version": 1,
 "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [612, 792],
              "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
              "color": {"model": "rgb ", "components": [0, 0, 0, 0], "tint": 65535}},
 "inks": [{"type": "solid", "name": "Red", "color": {"model": "rgb ", "components": [65535, 0, 0, 0], "tint": 65535}}],
 "strokes": [],
 "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 792, 612], "layers": [
   {"name": "Layer 1", "visible": true, "printable": true, "locked": false, "grayed": false, "hasColor": false,
    "whiteFill": false, "protected": false, "restricted": false, "special": false, "shared": false,
    "notEditable": false, "notExportable": false,
    "objects": [{"kind": 4, "bounds": [10, 10, 20, 20], "frame": [10, 10, 20, 20], "fill": 0}]}]}]}
JSON
check convert-small 0 '^$' -- run convert "$work/small.json" "$work/a.json"
check convert-again 0 '^$' -- run convert "$work/a.json" "$work/b.json"
check convert-same-bytes 0 '' -- cmp "$work/a.json" "$work/b.json"
check convert-to 0 '^$' -- run convert "$work/a.json" "$work/e.out" --to json
check convert-to-same-bytes 0 '' -- cmp "$work/a.json" "$work/e.out"
# The samples hold text, styles, rulers and style sheets: they round-trip
# byte for byte.
for name in sample styled-text; do
  check "convert-$name" 0 '^$' -- run convert "$root/samples/$name.json" "$work/$name-1.json"
  check "convert-$name-again" 0 '^$' -- run convert "$work/$name-1.json" "$work/$name-2.json"
  check "convert-$name-same-bytes" 0 '' -- cmp "$work/$name-1.json" "$work/$name-2.json"
  check "convert-$name-as-bundled" 0 '' -- cmp "$root/samples/$name.json" "$work/$name-1.json"
done
sed 's/"fill": 0/"fill": 3/' "$work/small.json" > "$work/bad.json"
check convert-bad-reference 1 '^lumaro: .*bad\.json: /pages/0/layers/0/objects/0/fill: no ink 3 \(the file has 1\)$' -- \
  run convert "$work/bad.json" "$work/c.json"
check convert-bad-left-nothing 1 '' -- test -e "$work/c.json"
cp "$work/a.json" "$work/keep.json"
check convert-bad-keeps-old 1 '^lumaro: ' -- run convert "$work/bad.json" "$work/keep.json"
check convert-old-kept 0 '' -- cmp "$work/a.json" "$work/keep.json"
check convert-no-exporter 2 '^lumaro: .*x\.abc: no module writes \.abc; the extensions written are .*\.json' -- \
  run convert "$work/small.json" "$work/x.abc"
check convert-no-export-file 1 '' -- test -e "$work/x.abc"
touch "$work/picture.svg"
check convert-no-importer 1 '^lumaro: no module imports \.svg$' -- run convert "$work/picture.svg" "$work/x.json"
check convert-missing 1 '^lumaro: .*absent\.json: cannot open' -- run convert "$work/absent.json" "$work/x.json"
check convert-set-on-json 1 '^lumaro: --set is for exporters' -- \
  run convert "$work/small.json" "$work/d.json" --set reso=72

# Damaged text, made from the samples with jq: refused with one line naming
# the JSON path, exit 1, no output (and no crash under the sanitizers).
if command -v jq >/dev/null; then
  text='.pages[2].layers[0].objects[1].content'
  styled='.pages[0].layers[0].objects[0].content'
  while IFS='|' read -r name file edit path; do
    jq "$edit" "$root/samples/$file.json" > "$work/$name.json"
    check "refuses-$name" 1 "^lumaro: .*$name\.json: $path: " -- run convert "$work/$name.json" "$work/$name-out.json"
    check "refuses-$name-left-nothing" 1 '' -- test -e "$work/$name-out.json"
  done <<TABLE
run-past-end|sample|$text.runs += [{"first": 900, "style": 0}]|/pages/2/layers/0/objects/1/content/runs/3/first
style-outside|sample|$text.runs[1].style = 7|/pages/2/layers/0/objects/1/content/runs/1/style
paragraph-format-missing|sample|$text.paragraphs[0].format = 4|/pages/2/layers/0/objects/1/content/paragraphs/0/format
ruler-missing|styled-text|$styled.formats[1].ruler = 5|/pages/0/layers/0/objects/0/content/formats/1/ruler
based-on-cycle|styled-text|.text.characterStyles[0].basedOn = 70000|/text/characterStyles/[01]/basedOn
char-style-unknown|styled-text|$styled.styles[2].charStyle = 404|/pages/0/layers/0/objects/0/content/styles/2/charStyle
paragraph-style-unknown|styled-text|$styled.formats[1].styleId = 9|/pages/0/layers/0/objects/0/content/formats/1/styleId
TABLE
else
  skip refuses-damaged-text "jq is not installed (tools/install-deps.sh lists it)"
fi

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert 0 '^$' -- run convert "$work/a.json" "$work/all.json"
check all-modules-same-drawing 0 '' -- same_drawing "$work/a.json" "$work/all.json"
finish
