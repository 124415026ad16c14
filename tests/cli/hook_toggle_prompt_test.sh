#!/usr/bin/env bash
# A dimension tool's click prompt in the view, every module loaded: after
# the pointer moves the prompt stands beside it in the view's picture; while
# a modal dialog is over the view (the tool's options opened again) the host
# toggles the tools' hooks out and the prompt is gone from the view, which
# then shows just the page; once the dialog is closed the view is drawn anew
# and the prompt is back. The pictures are read by Pillow and NumPy against
# the page as `lumaro render` draws it.
# usage: hook_toggle_prompt_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

printf '[{"tool": "Dm01"}, {"move": [100, 100]}]' >"$work/prompt.json"
printf '[{"tool": "Dm01"}, {"move": [100, 100]}, {"tool": "Dm01"}, {"dialog": [2]}]' >"$work/dialog.json"
check render 0 '^$' -- run render "$sample" "$work/page.png"
check prompt-play 0 '^$' -- run --snapshot "$work/prompt" play "$sample" "$work/prompt.json" "$work/prompt-out.json"
check dialog-play 0 '^$' -- run --snapshot "$work/dialog" play "$sample" "$work/dialog.json" "$work/dialog-out.json"

# views FOLDER: for each view picture of the folder, in order, where it
# differs from the page: "none", or the box of the differing pixels.
views() {
  "$python" - "$work/page.png" "$1" <<'PY'
import glob, sys
import numpy as np
from PIL import Image
page = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
for name in sorted(glob.glob(sys.argv[2] + "/*-view.png")):
    view = np.asarray(Image.open(name).convert("RGB")).astype(int)
    assert view.shape == page.shape, (view.shape, page.shape)
    rows, cols = np.nonzero(np.abs(view - page).sum(axis=2) > 96)
    if rows.size == 0:
        print("none")
        continue
    # The prompt's text lies right of and below the pointer, in the dark.
    dark = (view[rows, cols].sum(axis=1) < 3 * 96).sum()
    print("marks", rows.min() >= 100 and cols.min() >= 100 and rows.max() < 140 and cols.max() < 260, dark > 20)
PY
}
check prompt-shown 0 '^marks True True$' -- views "$work/prompt"
# While the dialog is up the view is the page alone; afterwards the prompt.
check prompt-toggled 0 '^none
marks True True$' -- views "$work/dialog"
check two-views 0 '^2$' -- sh -c "ls '$work/dialog' | grep -c -- '-view.png\$'"
finish
