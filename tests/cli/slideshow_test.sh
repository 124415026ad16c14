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
check play-transitions 0 '^$' -- env XDG_CONFIG_HOME="$work/transitions-config" "$lumaro" --quiet --modules "$modules" --screen 1024x768 --snapshot "$work/transition-frames" play "$work/transitions.json" "$work/show.json" "$work/transitions-out.json"
check transition-frames 0 '^4$' -- bash -c "ls '$work/transition-frames' | grep -c -- '-presenter-frame.png$'"
frames_match_render transitions "$work/transitions.json" "$work/transition-frames"

# The host's per-slide setting offers the registered transitions: slide 1
# takes Slides, Left To Right at half the slider, slide 2 Clock clockwise;
# reopening slide 1's options shows what was chosen and Cancel keeps it.
# Played with Anti-Aliased Play Quality, each slide ends as its render.
cat >"$work/options.json" <<'SCRIPT'
[
 {"menu": ["Layout", "Slide Transition/Slides"]},
 {"dialog": [2402, "Left To Right"]},
 {"dialog": [2400, 0.5]},
 {"dialog": [2499]},
 {"key": "F12"},
 {"dialog": [210]},
 {"menu": ["Layout", "Slide Transition/Clock"]},
 {"dialog": [2402, "Clockwise"]},
 {"dialog": [2499]},
 {"dialog": [209]},
 {"menu": ["Layout", "Slide Transition/Slides"]},
 {"dialog": [2]},
 {"key": "F12"},
 {"dialog": [223]},
 {"dialog": [208]},
 {"key": "Right"},
 {"key": "Right"},
 {"key": "Right"},
 {"key": "Right"}
]
SCRIPT
check play-options 0 '^$' -- env XDG_CONFIG_HOME="$work/options-config" "$lumaro" --quiet --modules "$modules" --screen 1024x768 --snapshot "$work/options-frames" play "$slides" "$work/options.json" "$work/options-out.json"
cat >"$work/options_check.py" <<'PY'
import glob, json, sys
pages = json.load(open(sys.argv[1]))["pages"]
# 0.5 on the slider is speed 35; Clock keeps its own speed 10.
assert pages[0]["transition"] == {"kind": 1, "settings": [35, 0, 1]}, pages[0].get("transition")
assert pages[1]["transition"] == {"kind": 18, "settings": [10, 0, 1]}, pages[1].get("transition")
dialogs = sorted(glob.glob(sys.argv[2] + "/*-presenter-103.json"))
assert len(dialogs) == 3, dialogs
first, clock, reopened = (json.load(open(d)) for d in dialogs)
def item(dialog, number):
    return next(i for i in dialog["items"] if i["id"] == number)
assert item(first, 2402)["entries"] == ["Left To Right", "Top Down", "Right To Left", "Bottom Up"]
assert item(clock, 2402)["entries"] == ["Clockwise", "Counter Clockwise"]
assert abs(item(reopened, 2400)["value"] - 0.5) < 1e-9 and item(reopened, 2402)["value"] == 1
PY
check options-stored 0 '' -- python3 "$work/options_check.py" "$work/options-out.json" "$work/options-frames"
check options-frames 0 '^4$' -- bash -c "ls '$work/options-frames' | grep -c -- '-presenter-frame.png$'"
frames_match_render options "$work/options-out.json" "$work/options-frames"
# A transition without directions has its pop-up disabled; one without
# options (Cascade) opens no dialog and takes its own settings.
printf '[{"menu": ["Layout", "Slide Transition/Iris In"]}, {"dialog": [2499]}, {"menu": ["Layout", "Slide Transition/Cascade"]}]' >"$work/no-direction.json"
check play-no-direction 0 '^$' -- run --snapshot "$work/no-direction-frames" play "$slides" "$work/no-direction.json" "$work/no-direction-out.json"
check no-direction-disabled 0 '' -- python3 -c "
import glob, json
dialogs = glob.glob('$work/no-direction-frames/*-103.json')
assert len(dialogs) == 1, dialogs
assert not next(i for i in json.load(open(dialogs[0]))['items'] if i['id'] == 2402)['enabled']
page = json.load(open('$work/no-direction-out.json'))['pages'][0]
assert page['transition'] == {'kind': 4, 'settings': [12, 0, 1]}, page"
printf '[{"menu": ["Layout", "Slide Transition/Fade"]}]' >"$work/unknown.json"
check unknown-transition 1 'no slide transition \"Fade\"' -- run play "$slides" "$work/unknown.json" "$work/unknown-out.json"

# With --snapshot-steps every step of a transition is a frame: slide 1 comes
# at once, then Iris Out into slide 2 and Switcheroo to the left into slide 3, on a 320 x 240 screen,
# each step checked against the effect's own geometry.
python3 - "$slides" "$work/steps.json" <<'PY'
import json, sys
document = json.load(open(sys.argv[1]))
document["pages"][0]["transition"] = {"kind": 0, "settings": [0, 0, 0]}
document["pages"][1]["transition"] = {"kind": 8, "settings": [40, 0, 1]}
document["pages"][2]["transition"] = {"kind": 20, "settings": [90, 0, 1]}
json.dump(document, open(sys.argv[2], "w"))
PY
printf '[{"key": "F12"}, {"dialog": [223]}, {"dialog": [208]}, {"key": "Right"}, {"key": "Right"}]' >"$work/steps-show.json"
check play-steps 0 '^$' -- env XDG_CONFIG_HOME="$work/steps-config" "$lumaro" --quiet --modules "$modules" --screen 320x240 --snapshot "$work/step-frames" --snapshot-steps play "$work/steps.json" "$work/steps-show.json" "$work/steps-out.json"
cat >"$work/steps_check.py" <<'PY'
import glob, sys
import numpy as np
from PIL import Image
frames = [np.asarray(Image.open(f).convert("RGB")).astype(int) for f in sorted(glob.glob(sys.argv[1] + "/*-presenter-frame.png"))]
W, H = 320, 240
ys, xs = np.mgrid[0:H, 0:W]
def expect(frame, model, what):
    bad = int(np.count_nonzero(np.any(frame != model, axis=2)))
    assert bad == 0, f"{what}: {bad} pixels differ"
# Iris Out at speed 40: the rectangle grown by 42 % is 454 x 340, so
# 170 / 40 = 4 steps of 40 along the short side and 227 / 4 = 56 along the long.
old, new = frames[0], frames[5]
for i in range(1, 5):
    inside = ((xs + 0.5 - 160) / (56 * i)) ** 2 + ((ys + 0.5 - 120) / (40 * i)) ** 2 <= 1.0
    expect(frames[i], np.where(inside[..., None], new, old), f"iris step {i}")
# Switcheroo at speed 90: ten steps of 32 pixels; the old screen moves left
# and the new slide follows it in from the right.
old, new = frames[5], frames[-1]
assert len(frames) == 16, len(frames)
for i in range(10):
    shift = (i + 1) * 32
    model = np.zeros_like(old)
    model[:, : W - shift] = old[:, shift:]
    model[:, W - shift :] = new[:, : shift]
    expect(frames[6 + i], model, f"switcheroo step {i}")
PY
check step-frames 0 '' -- /usr/bin/python3 "$work/steps_check.py" "$work/step-frames"
# The preview from the per-slide setting plays the show from the current
# slide with the slide's transition (Iris Out at speed 35 into slide 2, then
# into slide 3); the second advance ends it.
cat >"$work/preview.json" <<'SCRIPT'
[
 {"key": "F12"},
 {"dialog": [223]},
 {"dialog": [210]},
 {"menu": ["Layout", "Slide Transition/Iris Out"]},
 {"dialog": [2400, 0.5]},
 {"dialog": [2499]},
 {"menu": ["Layout", "Slide Transition/Preview"]},
 {"key": "Right"},
 {"key": "Right"}
]
SCRIPT
check play-preview 0 '^$' -- env XDG_CONFIG_HOME="$work/preview-config" "$lumaro" --quiet --modules "$modules" --screen 320x240 --snapshot "$work/preview-frames" --snapshot-steps play "$slides" "$work/preview.json" "$work/preview-out.json"
cat >"$work/preview_check.py" <<'PY'
import glob, sys
import numpy as np
from PIL import Image
pictures = [Image.open(f).convert("RGB") for f in sorted(glob.glob(sys.argv[1] + "/*-presenter-frame.png"))]
# The show's frames; the page drawn again after it is the document's view.
frames = [np.asarray(p).astype(int) for p in pictures if p.size == (320, 240)]
assert len(frames) == 10, len(frames)
ys, xs = np.mgrid[0:240, 0:320]
# Speed 35: the grown rectangle 454 x 340 gives 170 / 35 = 4 steps of 35
# along the short side and 227 / 4 = 56 along the long.
for old, first, new in ((np.zeros_like(frames[0]), 0, frames[4]), (frames[4], 5, frames[9])):
    for i in range(1, 5):
        inside = ((xs + 0.5 - 160) / (56 * i)) ** 2 + ((ys + 0.5 - 120) / (35 * i)) ** 2 <= 1.0
        bad = int(np.count_nonzero(np.any(frames[first + i - 1] != np.where(inside[..., None], new, old), axis=2)))
        assert bad == 0, f"step {i} into frame {first + 4}: {bad} pixels differ"
PY
check preview-frames 0 '' -- /usr/bin/python3 "$work/preview_check.py" "$work/preview-frames"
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
