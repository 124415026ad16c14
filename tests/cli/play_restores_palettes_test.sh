#!/usr/bin/env bash
# Palettes left open come back when lumaro starts: a preferences file
# written here on its own (the host's settings form: "LMPF", format 2, three
# block stores of {code, id, size, bytes}) holds the Comments palette's
# 48-byte window state as open. A play with that settings folder shows the
# palette at once, and its first steps answer the palette no menu step
# opened: New gives the selected object its comment.
# It comes back where and as large as it was saved (40, 60, 300 by 260).
# The same state saved as closed brings nothing back. The URL Attachment
# palette (state 1069) saved open comes back too, before the Comments one.
# usage: play_restores_palettes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

# preferences DIR OPEN [URL_OPEN]: the settings folder with the Comments
# palette's state, and the URL palette's when URL_OPEN is given.
preferences() {
  "$python" - "$@" <<'PY'
import os, struct, sys
folder, shown = sys.argv[1], int(sys.argv[2])
url = [int(sys.argv[3])] if len(sys.argv) > 3 else []
os.makedirs(folder, exist_ok=True)
code = int.from_bytes(b"pceg", "big")
# version 1, two reserved words, left, top, open, activate, width, height, reserved, user word, four extra words
def state(shown):
    return struct.pack("<HHiiiiBBhhHi4i", 1, 0, 0, 0, 40, 60, shown, 1, 300, 260, 0, 0, 0, 0, 0, 0)
assert len(state(1)) == 48
def store(blocks):
    return struct.pack("<I", len(blocks)) + b"".join(struct.pack("<IiI", c, i, len(b)) + b for c, i, b in blocks)
with open(os.path.join(folder, "preferences.lmp"), "wb") as f:
    windows = [(code, 1069, state(u)) for u in url] + [(code, 1070, state(shown))]
    f.write(b"LMPF" + struct.pack("<HH", 2, 0) + store([]) + store(windows) + store([]))
PY
}

echo '[]' >"$work/nothing.json"

# comments DOC: each object's comments as the document keeps them.
comments() { "$python" "$here/object_comments.py" "$1"; }

printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"dialog": [203]}, {"dialog": [301, "kept open"]}, {"dialog": [1]}]' \
  >"$work/new.json"

preferences "$work/open" 1
check open-play 0 '^$' -- env LUMARO_USER_NAME="Ann Lee" LUMARO_USER_INITIALS=AL \
  "$lumaro" --quiet --modules "$modules" --settings "$work/open" --snapshot "$work/shots" play "$sample" "$work/new.json" \
  "$work/out.json"
check comment-kept 0 '^0 Ann Lee\[AL\] \| kept open$
^end$' -- comments "$work/out.json"
# The first window shown is the palette, titled as it is.
check palette-first 0 '^1297 Comments$' -- "$python" -c 'import glob, json, sys
shown = json.load(open(sorted(glob.glob(sys.argv[1] + "/*.json"))[0]))
print(shown["dialog"], shown["title"])' "$work/shots"
# Where it stands at the end of the play, and how large.
check palette-place 0 '^40 60 300 260$' -- "$python" -c 'import glob, json, sys
print(*json.load(open(glob.glob(sys.argv[1] + "/*-1297-end.json")[0]))["place"])' "$work/shots"

# Both left open: the URL palette (100) is shown first, then the Comments one.
preferences "$work/both" 1 1
check both-play 0 '^$' -- "$lumaro" --quiet --modules "$modules" --settings "$work/both" --snapshot "$work/both-shots" \
  play "$sample" "$work/nothing.json" "$work/both.json"
check both-palettes 0 '^100 1297$' -- "$python" -c 'import glob, json, sys
print(*[json.load(open(f))["dialog"] for f in sorted(glob.glob(sys.argv[1] + "/*.json")) if "-end" not in f])' \
  "$work/both-shots"
# The URL palette saved closed stays closed.
preferences "$work/url-closed" 1 0
check url-closed-play 0 '^$' -- "$lumaro" --quiet --modules "$modules" --settings "$work/url-closed" \
  --snapshot "$work/url-closed-shots" play "$sample" "$work/nothing.json" "$work/url-closed.json"
check url-closed-palettes 0 '^1297$' -- "$python" -c 'import glob, json, sys
print(*[json.load(open(f))["dialog"] for f in sorted(glob.glob(sys.argv[1] + "/*.json")) if "-end" not in f])' \
  "$work/url-closed-shots"

preferences "$work/closed" 0
check closed-play 1 'no dialog' -- "$lumaro" --quiet --modules "$modules" --settings "$work/closed" play "$sample" \
  "$work/new.json" "$work/closed.json"
finish
