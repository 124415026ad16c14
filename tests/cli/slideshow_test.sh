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
# frames_match_render NAME DOCUMENT FRAMES: frame n is slide n's render.
frames_match_render() {
  local n=0 frame differing
  for frame in "$3"/*-presenter-frame.png; do
    n=$((n + 1))
    run render "$2" "$work/$1-page$n.png" --page "$n" --dpi 72 >/dev/null 2>&1
    convert -size 1024x768 xc:black "$work/$1-page$n.png" -gravity center -composite "$work/$1-expected$n.png"
    differing=$(compare -metric AE -fuzz 1% "$work/$1-expected$n.png" "$frame" null: 2>&1)
    check "$1-frame-$n-matches-render" 0 '' -- test "${differing%% *}" -le $((pixels / 1000))
  done
}
frames_match_render default "$slides" "$frames"

# Slides with their own transitions (Dissolve; Checkers at speed 0; a number
# without an effect; Venetian Blinds with speed and direction out of range)
# still leave each whole slide on the screen.
python3 - "$slides" "$work/transitions.json" <<'PY'
import json, sys
document = json.load(open(sys.argv[1]))
chosen = [[5, 10, 0, 1], [7, 0, 3, 1], [25, 10, 0, 1], [2, 150, 0, 9]]
for page, (kind, speed, delay, direction) in zip(document["pages"], chosen):
    page["transition"] = {"kind": kind, "settings": [speed, delay, direction]}
json.dump(document, open(sys.argv[2], "w"))
PY
# With every module loaded, as users play shows.
use_all_modules
# The panel's answers toggle the stored show settings: a fresh store, as the
# first show had.
check play-transitions 0 '^$' -- env XDG_CONFIG_HOME="$work/transitions-config" "$lumaro" --modules "$modules" --screen 1024x768 --snapshot "$work/transition-frames" play "$work/transitions.json" "$work/show.json" "$work/transitions-out.json"
check transition-frames 0 '^4$' -- bash -c "ls '$work/transition-frames' | grep -c -- '-presenter-frame.png$'"
frames_match_render transitions "$work/transitions.json" "$work/transition-frames"
use_modules presenter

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
