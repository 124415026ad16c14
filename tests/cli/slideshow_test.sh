#!/usr/bin/env bash
# lumaro play with the slide show: F12 opens the Slide Show panel, the panel's
# answers start the show, and the keys and clock steps after them move it on.
# Every frame the player shows is a snapshot; played with Anti-Aliased Play
# Quality (as `lumaro render` draws), each matches `lumaro render` of its
# slide, centred on black on a 1024 x 768 screen, within 0.1 % of the pixels
# differing by more than 1 %. The document is written unchanged.
# usage: slideshow_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/presenter.LMT" ] || ! command -v compare >/dev/null; then
  skip slideshow "the presenter module or ImageMagick is missing"
  exit 0
fi
use_modules presenter
slides=$root/samples/slides.json
frames=$work/frames
cat >"$work/show.json" <<'SCRIPT'
[
 {"key": "F12"},
 {"dialog": [206]},
 {"dialog": [223]},
 {"dialog": [208]},
 {"clock": 500},
 {"key": "Right"},
 {"key": "Home"},
 {"key": "Space"},
 {"clock": 1000}
]
SCRIPT
check play-show 0 '^$' -- run --screen 1024x768 --snapshot "$frames" play "$slides" "$work/show.json" "$work/out.json"
check document-unchanged 0 '^$' -- run convert "$slides" "$work/same.json"
check document-unchanged-bytes 0 '' -- cmp "$work/same.json" "$work/out.json"
# Advance every 0 seconds moves on at the first tick, Home does nothing, and
# the tick after the last slide ends the show: four frames, one a slide.
check four-frames 0 '^4$' -- bash -c "ls '$frames' | grep -c -- '-presenter-frame.png$'"
pixels=$((1024 * 768))
n=0
for frame in "$frames"/*-presenter-frame.png; do
  n=$((n + 1))
  run render "$slides" "$work/page$n.png" --page "$n" --dpi 72 >/dev/null 2>&1
  convert -size 1024x768 xc:black "$work/page$n.png" -gravity center -composite "$work/expected$n.png"
  differing=$(compare -metric AE -fuzz 1% "$work/expected$n.png" "$frame" null: 2>&1)
  check "frame-$n-matches-render" 0 '' -- test "${differing%% *}" -le $((pixels / 1000))
done

# A script that stops the show at once (Escape), and a bad screen size.
printf '[{"key": "F12"}, {"dialog": [208]}, {"key": "Escape"}]' >"$work/escape.json"
check play-escape 0 '^$' -- run --screen 1024x768 play "$slides" "$work/escape.json" "$work/escape-out.json"
check bad-screen 2 'screen needs a size' -- run --screen 10x10 play "$slides" "$work/escape.json" "$work/x.json"
check bad-screen-left-nothing 1 '' -- test -e "$work/x.json"

# The command is not offered outside a slide document.
printf '[{"key": "F12"}, {"dialog": [208]}]' >"$work/sheet.json"
check not-in-a-drawing 1 'no dialog took the answers' -- run play "$sample" "$work/sheet.json" "$work/sheet-out.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-play-escape 0 '^$' -- run --screen 1024x768 play "$slides" "$work/escape.json" "$work/all-escape-out.json"
check all-modules-same-drawing 0 '' -- same_drawing "$work/escape-out.json" "$work/all-escape-out.json"
finish
