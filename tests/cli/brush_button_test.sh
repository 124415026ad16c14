#!/usr/bin/env bash
# The brush button of a painting tool's option bar: the Paintbrush paints
# with the brush, so its button shows the brush pop-up, whose cell 5 picks
# the 25-pixel brush a click then paints (ImageMagick trims the dab); the
# Pencil and the Bucket paint with no brush and their option bars have no
# such button.
# usage: brush_button_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

/usr/bin/convert -size 300x120 xc:white PNG24:"$work/white.png"
edit='{"edit": "/pages/0/layers/0/objects/0"}'
while IFS='|' read -r tool options rc pattern; do
  echo "[$edit, {\"tool\": \"$tool\"}$options, {\"brush-button\": true}, {\"dialog\": [80, {\"cell\": 5}]},
    {\"press\": [150, 60]}, {\"release\": [150, 60]}]" >"$work/$tool.json"
  check "$tool-button" "$rc" "$pattern" -- run play "$work/white.png" "$work/$tool.json" "$work/$tool.png"
done <<'CASES'
pbrs|, {"dialog": [1]}|0|^$
penc||1|paints with no brush: its option bar has no brush button
buck|, {"dialog": [1]}|1|paints with no brush: its option bar has no brush button
CASES
check pbrs-dab-of-brush-5 0 '^25 25$' -- /usr/bin/convert "$work/pbrs.png" -trim -format '%w %h' info:
finish
